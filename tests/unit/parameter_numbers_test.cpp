/*
 * Checks how numbers are read from option values and by lexical_cast. Seeds are strict: a value
 * that is not wholly an unsigned 32-bit number makes init throw. The memory leak number is read
 * leniently and wraps to 32 bits. Two further tests look at lexical_cast directly, for its error
 * and for the range of characters it reads.
 */
#include <quort/test/unit_test_parameters.hpp>

#include "config/usage_error.hpp"

#include "../support/runtime_config_fixture.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using namespace quort::unit_test;
namespace rc = quort::unit_test::runtime_config;

using quort_tests::runtime_config_test;
using ut_detail::usage_error;
using strings = std::vector<std::string>;

struct seed_case {
    char const* value;
    unsigned int expected;
};

class seeds : public runtime_config_test, public ::testing::WithParamInterface<seed_case> {};

TEST_P(seeds, whole_unsigned_numbers_are_accepted)
{
    init({"prog", std::string("--random=") + GetParam().value});
    EXPECT_EQ(rc::random_seed(), GetParam().expected) << GetParam().value;
}

// A seed option without a value gives 0, and the last row is the largest value that fits.
INSTANTIATE_TEST_SUITE_P(values, seeds,
                         ::testing::Values(seed_case{"42", 42u}, seed_case{"", 0u}, seed_case{"0", 0u},
                                           seed_case{"4294967295", std::numeric_limits<unsigned int>::max()}));

class bad_seeds : public runtime_config_test, public ::testing::WithParamInterface<char const*> {};

TEST_P(bad_seeds, make_init_throw)
{
    try {
        init({"prog", std::string("--random=") + GetParam()});
        // Reached only when init accepts the value. The test then fails with that value in its
        // message.
        ADD_FAILURE() << GetParam() << " was taken";
    } catch (usage_error const& e) {
        EXPECT_EQ(std::string(e.what()),
                  std::string("--random=\"") + GetParam() + "\" is not a whole number from 0 to 4294967295");
    }
}

// 4294967296 is one more than the largest seed. Spaces before, after or inside the digits are
// refused too, as is a lone sign.
INSTANTIATE_TEST_SUITE_P(values, bad_seeds,
                         ::testing::Values(" 42", "42 ", "42x", "x42", "4 2", "x", "-", "+", " ", "4294967296",
                                           "99999999999999999999", "-1"));

TEST_F(runtime_config_test, a_bad_seed_keeps_the_settings_read_before_it)
{
    // Sets the defaults first, so a log level that is still ll_invalid afterwards shows that the
    // second init never got to it.
    init({"prog"});
    EXPECT_THROW(init({"prog", "--show_progress=yes", "--run_test=case_a", "--random=7x", "--log_level=error"}),
                 usage_error);
    EXPECT_TRUE(rc::show_progress());
    EXPECT_EQ(rc::test_to_run(), "case_a");
    EXPECT_EQ(rc::log_level(), ll_invalid);
    // The options read before the error are gone from argv, and so is the bad seed itself. The log
    // level, not yet read, is still there.
    EXPECT_EQ(remaining(), (strings{"prog", "--log_level=error"}));
}

TEST(bad_lexical_cast, names_both_types_and_says_why)
{
    try {
        quort::lexical_cast<unsigned int>(const_string("abc"));
        FAIL() << "no exception";
    } catch (std::bad_cast const& e) {
        EXPECT_STREQ(e.what(), "bad lexical cast: source type value could not be interpreted as target");
        auto const& cast = dynamic_cast<quort::bad_lexical_cast const&>(e);
        EXPECT_EQ(cast.source_type(), typeid(const_string));
        EXPECT_EQ(cast.target_type(), typeid(unsigned int));
    }
    EXPECT_THROW(quort::lexical_cast<unsigned int>(const_string()), quort::bad_lexical_cast);
}

TEST(lexical_cast, reads_only_the_given_range)
{
    char const text[] = "12345";
    // The range ends after "123" with no terminator there, so a reader that relied on one would
    // run on and give 12345.
    EXPECT_EQ(quort::lexical_cast<unsigned int>(const_string(text, text + 3)), 123u);
}

struct leak_case {
    char const* value;
    long expected;
};

class memory_leaks : public runtime_config_test, public ::testing::WithParamInterface<leak_case> {};

TEST_P(memory_leaks, are_read_as_signed_32_bit_numbers)
{
    init({"prog", std::string("--detect_memory_leak=") + GetParam().value});
    EXPECT_EQ(rc::detect_memory_leak(), GetParam().expected) << GetParam().value;
}

// An empty value gives 1 and a lone minus 0. Numbers wrap at 32 bits: 2147483648 becomes the
// lowest value, and 4294967306, which is 2^32 + 10, becomes 10. For "1a" the result is 1 * 10 +
// ('a' - '0') = 10 + 49 = 59. The lowest value is written as a subtraction because 2147483648 does
// not fit a 32-bit long.
INSTANTIATE_TEST_SUITE_P(values, memory_leaks,
                         ::testing::Values(leak_case{"-5", -5}, leak_case{"12", 12}, leak_case{"", 1},
                                           leak_case{"0", 0}, leak_case{"-", 0}, leak_case{"2147483647", 2147483647},
                                           leak_case{"2147483648", -2147483647L - 1}, leak_case{"4294967306", 10},
                                           leak_case{"1a", 59}));

} // namespace
