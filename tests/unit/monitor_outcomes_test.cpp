/*
 * Checks what execution_monitor::execute makes of the ways a callback can end. A normal return
 * passes the result through, execution_aborted becomes 0, an execution_exception passes unchanged,
 * and other C++ exceptions are turned into an execution_exception with a code and a prefixed text.
 * The translation is tested with a table of throwers, run through failure_of, which hands back the
 * code and message. The last test covers the length limit of the text and how long it stays valid.
 */
#include <quort/test/execution_monitor.hpp>

#include "../support/monitor_fixture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <exception>
#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace {

using quort::execution_exception;
using quort::execution_monitor;
using quort::unit_test::callback0;
using quort::unit_test::const_string;
using namespace quort_tests::monitored;

// Return values

TEST_F(execution_monitor_test, returns_the_callback_result)
{
    // The second and third arguments differ between the two calls and must make no difference to
    // the result.
    execution_monitor monitor;
    EXPECT_EQ(42, monitor.execute([] { return 42; }, true, 0));
    EXPECT_EQ(-7, monitor.execute([] { return -7; }, false, 3));
}

TEST_F(execution_monitor_test, execution_aborted_ends_quietly_with_zero)
{
    execution_monitor monitor;
    // The return type is spelled out because a lambda that just throws would be deduced as
    // returning void, and the monitor needs an int callback.
    EXPECT_EQ(0, monitor.execute([]() -> int { throw quort::execution_aborted(); }, true, 0));
}

TEST_F(execution_monitor_test, execution_exception_comes_out_unchanged)
{
    // Static, so that the text still exists after the callback has been unwound, and so that the
    // lambda can use it without a capture.
    static char const own_text[] = "raised by a nested monitor";
    execution_monitor monitor;
    try {
        monitor.execute([]() -> int { throw execution_exception(execution_exception::ec_fatal_error, own_text); }, true,
                        0);
        FAIL() << "nothing thrown";
    } catch (execution_exception const& ex) {
        EXPECT_EQ(execution_exception::ec_fatal_error, ex.code());
        // Compares addresses, not characters: the exception must still refer to the original text
        // and not to a copy in a buffer of the monitor.
        EXPECT_EQ(own_text, ex.what().begin());
        EXPECT_EQ(std::strlen(own_text), ex.what().size());
    }
}

TEST_F(execution_monitor_test, invocation_wrapper_runs_in_place_of_the_callback)
{
    // The wrapper receives the callback and decides itself whether and how to call it. Its return
    // value becomes the result of execute: the callback gives 5, the wrapper adds 100, and 105
    // comes out.
    struct adding_wrapper : execution_monitor::invocation_wrapper {
        int invoke(callback0<int> const& F) override { return F() + 100; }
    };
    struct wrapped_monitor : execution_monitor {
        wrapped_monitor() { m_invocation_wrapper.reset(new adding_wrapper); }
    };
    wrapped_monitor monitor;
    EXPECT_EQ(105, monitor.execute([] { return 5; }, true, 0));
}

// Exception translation

struct my_runtime_error : std::runtime_error {
    my_runtime_error() : std::runtime_error("derived runtime") {}
};

// Derives from out_of_range, which is itself a logic_error, so the expected prefix
// std::out_of_range shows that the closest known base is named and not a more general one.
struct my_out_of_range : std::out_of_range {
    my_out_of_range() : std::out_of_range("derived range") {}
};

// Has no standard base closer than std::exception, so it gets that prefix, with the text of its
// own what().
struct my_exception : std::exception {
    char const* what() const noexcept override { return "derived exception"; }
};

// A null what() must be treated as an empty text, leaving the bare prefix "std::exception: ".
struct silent_exception : std::exception {
    char const* what() const noexcept override { return nullptr; }
};

// Shares no base with the standard exceptions, so no text can be taken from it and it is reported
// as "unknown type", like a thrown int.
struct unrelated {};

// One row of the table. The name also becomes part of the generated test name, so it must be
// unique and consist of letters, digits and underscores.
struct translation_case {
    char const* name;
    std::function<void()> thrower;
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a parameter; without it
// the row would be shown as raw bytes.
void PrintTo(translation_case const& c, std::ostream* os) { *os << c.name; }

class execution_monitor_translation : public ::testing::TestWithParam<translation_case> {};

TEST_P(execution_monitor_translation, gives_code_205_and_the_prefixed_text)
{
    translation_case const& c = GetParam();
    // The thrower returns nothing, so it is wrapped to fit the int callback. The return after it
    // is there for the compiler: each row of the table throws.
    failure const f = failure_of([&c]() -> int {
        c.thrower();
        return 0;
    });
    EXPECT_EQ(execution_exception::ec_cpp_exception, f.code);
    EXPECT_EQ(c.message, f.message);
}

// Where the library chooses the wording of what(), the expected text is built by calling what() on
// a fresh object, so the rows do not depend on one library's phrases. The string with an embedded
// NUL is cut there, giving "ab". In the last row the prefix "std::runtime_error: " takes 20 of the
// 511 characters, so 491 of the 600 x's remain.
INSTANTIATE_TEST_SUITE_P(
    every_row, execution_monitor_translation,
    ::testing::Values(
        translation_case{"c_string", [] { throw "boom"; }, "C string: boom"},
        translation_case{"null_c_string", [] { throw static_cast<char const*>(nullptr); }, "C string: "},
        translation_case{"std_string", [] { throw std::string("text"); }, "std::string: text"},
        translation_case{"std_string_with_nul", [] { throw std::string("ab\0cd", 5); }, "std::string: ab"},
        translation_case{"bad_alloc", [] { throw std::bad_alloc(); },
                         std::string("std::bad_alloc: ") + std::bad_alloc().what()},
        translation_case{"bad_cast", [] { throw std::bad_cast(); },
                         std::string("std::bad_cast: ") + std::bad_cast().what()},
        translation_case{"bad_typeid", [] { throw std::bad_typeid(); },
                         std::string("std::bad_typeid: ") + std::bad_typeid().what()},
        translation_case{"bad_exception", [] { throw std::bad_exception(); },
                         std::string("std::bad_exception: ") + std::bad_exception().what()},
        translation_case{"domain_error", [] { throw std::domain_error("d"); }, "std::domain_error: d"},
        translation_case{"invalid_argument", [] { throw std::invalid_argument("i"); }, "std::invalid_argument: i"},
        translation_case{"length_error", [] { throw std::length_error("l"); }, "std::length_error: l"},
        translation_case{"out_of_range", [] { throw std::out_of_range("o"); }, "std::out_of_range: o"},
        translation_case{"range_error", [] { throw std::range_error("r"); }, "std::range_error: r"},
        translation_case{"overflow_error", [] { throw std::overflow_error("ov"); }, "std::overflow_error: ov"},
        translation_case{"underflow_error", [] { throw std::underflow_error("u"); }, "std::underflow_error: u"},
        translation_case{"logic_error", [] { throw std::logic_error("lg"); }, "std::logic_error: lg"},
        translation_case{"runtime_error", [] { throw std::runtime_error("rt"); }, "std::runtime_error: rt"},
        translation_case{"exception", [] { throw std::exception(); },
                         std::string("std::exception: ") + std::exception().what()},
        translation_case{"derived_runtime_error", [] { throw my_runtime_error(); },
                         "std::runtime_error: derived runtime"},
        translation_case{"derived_out_of_range", [] { throw my_out_of_range(); }, "std::out_of_range: derived range"},
        translation_case{"derived_exception", [] { throw my_exception(); }, "std::exception: derived exception"},
        translation_case{"null_what", [] { throw silent_exception(); }, "std::exception: "},
        translation_case{"int", [] { throw 3; }, "unknown type"},
        translation_case{"unrelated_class", [] { throw unrelated(); }, "unknown type"},
        translation_case{"long_text", [] { throw std::runtime_error(std::string(600, 'x')); },
                         "std::runtime_error: " + std::string(511 - 20, 'x')}),
    [](::testing::TestParamInfo<translation_case> const& param_info) { return std::string(param_info.param.name); });

TEST(execution_monitor_message, is_cut_to_511_characters_and_reuses_one_buffer)
{
    std::string const long_text(600, 'y');
    // The prefix "C string: " has 10 characters, which leaves room for 501 of the 600 y's.
    failure const cut = failure_of([&long_text]() -> int { throw long_text.c_str(); });
    EXPECT_EQ("C string: " + std::string(511 - 10, 'y'), cut.message);

    // The longest text that fits: 10 characters of prefix and 501 of text make exactly 511, and
    // nothing is cut.
    std::string const fits(511 - 10, 'z');
    failure const whole = failure_of([&fits]() -> int { throw fits.c_str(); });
    EXPECT_EQ("C string: " + fits, whole.message);

    // The same monitor is used for both failures, because the point is what the second one does to
    // the text of the first.
    execution_monitor monitor;
    const_string first;
    try {
        monitor.execute([]() -> int { throw std::runtime_error("first"); }, true, 0);
    } catch (execution_exception const& ex) {
        // Keeps the view and not a copy of the characters, so it goes on pointing at the buffer
        // after the exception is gone.
        first = ex.what();
    }
    try {
        monitor.execute([]() -> int { throw 1; }, true, 0);
    } catch (execution_exception const& ex) {
        EXPECT_EQ(first.begin(), ex.what().begin());
    }
    // The kept view now reads the second message, so a caller that needs a text beyond the next
    // failure has to copy it first. The string is built from begin() up to the terminating NUL,
    // since the view still has the length of "first", 5, and would give a shortened text.
    EXPECT_EQ("unknown type", std::string(first.begin()));
}

} // namespace
