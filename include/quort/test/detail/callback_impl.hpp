/*
 * Erases a functor's type behind a virtual call, so that code knowing only the result type R can
 * invoke and delete it.
 */
#ifndef QUORT_TEST_DETAIL_CALLBACK_IMPL_HPP
#define QUORT_TEST_DETAIL_CALLBACK_IMPL_HPP

#include <type_traits>
#include <utility>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The result type of callbacks whose body returns nothing.
struct unused {};

template <typename R>
class callback0_impl {
public:
    virtual ~callback0_impl() = default;
    virtual R invoke() = 0;
};

template <typename R, typename F>
class callback0_impl_t : public callback0_impl<R> {
public:
    // G is deduced apart from F, so an lvalue is copied into m_functor and an rvalue moved.
    template <typename G>
    explicit callback0_impl_t(G&& f) : m_functor(std::forward<G>(f))
    {}

    R invoke() override
    {
        // With R unused, whatever the functor returns is dropped; otherwise its result must
        // convert to R.
        if constexpr (std::is_same<R, unused>::value) {
            m_functor();
            return unused();
        } else {
            return m_functor();
        }
    }

private:
    F m_functor;
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
