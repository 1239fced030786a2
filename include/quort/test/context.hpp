#ifndef QUORT_TEST_CONTEXT_HPP
#define QUORT_TEST_CONTEXT_HPP

// Messages that a failure carries from the scope around it:
//
//   QUORT_INFO("row " << i);              // until the end of the block
//   QUORT_CONTEXT("parsing " << name) {   // for the statement or block after it
//       QUORT_CHECK(parse(name));
//   }
//
// Every warning, error and fatal error entry made on the same thread while
// they hold shows them, outermost first. A message is composed only when an
// entry shows it: a passing check inside any number of contexts costs what
// it costs outside them.
#include <quort/test/wrap_stringstream.hpp>

namespace quort {
namespace unit_test {
namespace ut_detail {

// One context of the calling thread: how to compose its message, and the
// context around it.
class context_frame {
public:
    using compose_fn = void (*)(context_frame const& self, wrap_stringstream& out);

    explicit context_frame(compose_fn how) : m_compose(how) {}

    void compose(wrap_stringstream& out) const { m_compose(*this, out); }
    context_frame const* outer() const { return m_outer; }

protected:
    compose_fn m_compose;
    context_frame const* m_outer = nullptr;
};

// The innermost context of the calling thread; null when none holds. Plain
// thread-local storage, without the guard thread_local would add to every
// context entered.
extern __thread context_frame const* innermost_context;

// The running test case's own context, shown before the scopes' until the
// case has ended, its fixture's teardown included. The frame must outlive
// the case; called on the thread running it.
void set_case_context(context_frame const* frame);

// A context that holds while the object lives; F writes its message.
template <typename F>
class scoped_context final : public context_frame {
public:
    explicit scoped_context(F const& message) : context_frame(&compose_message), m_message(message)
    {
        m_outer = innermost_context;
        innermost_context = this;
    }
    ~scoped_context() { innermost_context = m_outer; }

    scoped_context(scoped_context const&) = delete;
    scoped_context& operator=(scoped_context const&) = delete;

private:
    static void compose_message(context_frame const& self, wrap_stringstream& out)
    {
        static_cast<scoped_context const&>(self).m_message(out);
    }

    F m_message;
};

// The macros name no type: the lambda's is deduced.
template <typename F>
scoped_context(F const&) -> scoped_context<F>;

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#define QUORT_CTX_CAT_I_(a, b) a##b
#define QUORT_CTX_CAT_(a, b) QUORT_CTX_CAT_I_(a, b)

#define QUORT_CTX_SCOPE_(name, M)                                                                                      \
    ::quort::unit_test::ut_detail::scoped_context const name(                                                          \
        [&](::quort::wrap_stringstream& quort_context_out_) { quort_context_out_ << M; })

// QUORT_INFO(message): holds until the end of the enclosing block.
#define QUORT_INFO(M) QUORT_CTX_SCOPE_(QUORT_CTX_CAT_(quort_info_, __LINE__), M)

// QUORT_CONTEXT(message) statement: holds for the statement (or block) after it.
#define QUORT_CONTEXT(M)                                                                                               \
    if (QUORT_CTX_SCOPE_(QUORT_CTX_CAT_(quort_context_, __LINE__), M); false) {                                        \
    } else

#endif
