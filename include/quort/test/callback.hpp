#ifndef QUORT_TEST_CALLBACK_HPP
#define QUORT_TEST_CALLBACK_HPP

#include <quort/test/detail/callback_impl.hpp>
#include <quort/test/detail/shared_holder.hpp>

#include <type_traits>
#include <utility>

namespace quort {
namespace unit_test {

// A copyable nullary callback. Copies share one implementation object, which
// is deleted with the last copy (the shared count is thread-safe).
template <typename R = ut_detail::unused>
class callback0 {
public:
    callback0() = default;

    // From anything callable: a function (by name, reference or pointer), a
    // lambda, a functor. The callback keeps a copy, called through every copy
    // of the callback; a null function pointer makes an empty callback.
    template <typename F,
              typename = typename std::enable_if<!std::is_same<typename std::decay<F>::type, callback0>::value>::type>
    callback0(F&& f) : callback0(adopt(), make_impl(std::forward<F>(f)))
    {}

    callback0(callback0 const& other);
    callback0& operator=(callback0 const& other);
    ~callback0();

    R operator()() const { return m_impl->invoke(); }

    explicit operator bool() const { return static_cast<bool>(m_impl); }

private:
    struct adopt {};

    // Takes ownership of impl, which is deleted if making the holder fails.
    callback0(adopt, ut_detail::callback0_impl<R>* impl);

    template <typename F>
    static ut_detail::callback0_impl<R>* make_impl(F&& f)
    {
        using functor = typename std::decay<F>::type;
        // Only a pointer object can be null; a function's name never is.
        if constexpr (std::is_pointer<typename std::remove_reference<F>::type>::value) {
            if (!f)
                return nullptr;
        }
        return new ut_detail::callback0_impl_t<R, functor>(std::forward<F>(f));
    }

    detail::shared_holder<ut_detail::callback0_impl<R>> m_impl;
};

// Defined outside the class so that the library's instances below carry them:
// test files then instantiate no shared holder of their own.
template <typename R>
callback0<R>::callback0(adopt, ut_detail::callback0_impl<R>* impl)
    : m_impl(impl ? detail::shared_holder<ut_detail::callback0_impl<R>>(impl)
                  : detail::shared_holder<ut_detail::callback0_impl<R>>())
{}
template <typename R>
callback0<R>::callback0(callback0 const& other) = default;
template <typename R>
callback0<R>& callback0<R>::operator=(callback0 const& other) = default;
template <typename R>
callback0<R>::~callback0() = default;

extern template class callback0<ut_detail::unused>;
extern template class callback0<int>;

} // namespace unit_test
} // namespace quort

#endif
