// The forms of callable a callback is made from, each called through two
// copies of one callback.
#include <quort/test/callback.hpp>

#include <gtest/gtest.h>

#include <functional>

using namespace quort::unit_test;

namespace {

// Shared by the callables below, so the test sets it back to zero before each form.
int s_calls = 0;

void count_call() { ++s_calls; }

int seven() { return 7; }

// State of its own: every copy of the callback reaches this one instance,
// so the count goes on from call to call.
struct counting_functor {
    // Starts at zero in each new functor, so the total shows whether two callbacks share one
    // instance.
    int m_calls = 0;
    void operator()() { s_calls = ++m_calls; }
};

void (&count_call_reference)() = count_call;

// Holds a factory and not a finished callback, so the callable is built only when the test asks
// for it.
struct callable_form {
    char const* name;
    std::function<callback0<ut_detail::unused>()> make;
};

callable_form const s_forms[] = {
    {"function name", [] { return callback0<ut_detail::unused>(count_call); }},
    {"function reference", [] { return callback0<ut_detail::unused>(count_call_reference); }},
    {"function pointer", [] { return callback0<ut_detail::unused>(&count_call); }},
    {"lambda", [] { return callback0<ut_detail::unused>([] { ++s_calls; }); }},
    {"lambda with a capture",
     [] {
         // Captures a pointer although the counter is reachable without one, to give the lambda
         // something to store.
         int* const calls = &s_calls;
         return callback0<ut_detail::unused>([calls] { ++*calls; });
     }},
    {"mutable lambda", [] { return callback0<ut_detail::unused>([n = 0]() mutable { s_calls = ++n; }); }},
    {"functor with state", [] { return callback0<ut_detail::unused>(counting_functor()); }},
    {"lvalue functor with state",
     [] {
         // This local is gone when the factory returns, before the callback is called, so the
         // callback cannot rely on the original.
         counting_functor functor;
         return callback0<ut_detail::unused>(functor);
     }},
};

} // namespace

// The second callback is a copy of the first, and each is called once. Forms that add to the
// counter reach 2 in any case. Those with state of their own assign it, so they reach 2 only if
// both callbacks use one instance; with separate state the second call would write 1 again.
TEST(callback0, every_form_of_callable_is_called_through_each_copy)
{
    for (callable_form const& form : s_forms) {
        SCOPED_TRACE(form.name);
        s_calls = 0;
        callback0<ut_detail::unused> const first = form.make();
        callback0<ut_detail::unused> const second(first);
        ASSERT_TRUE(static_cast<bool>(first));
        first();
        second();
        EXPECT_EQ(s_calls, 2);
    }
}

TEST(callback0, a_result_comes_back_from_a_function_name)
{
    callback0<int> const cb(seven);
    EXPECT_EQ(cb(), 7);
    EXPECT_EQ(callback0<int>(&seven)(), 7);
}

TEST(callback0, a_null_function_pointer_makes_an_empty_callback)
{
    // A typed pointer, so that the constructor is given a function pointer that is null and not a
    // bare nullptr.
    void (*const no_function)() = nullptr;
    EXPECT_FALSE(static_cast<bool>(callback0<ut_detail::unused>(no_function)));
    EXPECT_FALSE(static_cast<bool>(callback0<ut_detail::unused>()));
    EXPECT_TRUE(static_cast<bool>(callback0<ut_detail::unused>(&count_call)));
}
