#include "text/color_output.hpp"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace {

using namespace quort::unit_test;
using namespace quort::unit_test::ut_detail;

// Puts the decision of a fresh run back after each test.
class color_output_test : public ::testing::Test {
protected:
    void TearDown() override { init_color_output(co_no); }
};

TEST_F(color_output_test, yes_colours_both_standard_streams_and_nothing_else)
{
    init_color_output(co_yes);
    std::ostringstream other;
    EXPECT_TRUE(is_colored(std::cout));
    EXPECT_TRUE(is_colored(std::cerr));
    EXPECT_TRUE(is_colored(std::clog));
    EXPECT_FALSE(is_colored(other));
}

TEST_F(color_output_test, no_colours_nothing)
{
    init_color_output(co_no);
    EXPECT_FALSE(is_colored(std::cout));
    EXPECT_FALSE(is_colored(std::cerr));
}

TEST_F(color_output_test, a_coloured_text_is_wrapped_and_a_plain_one_left_alone)
{
    init_color_output(co_yes);
    std::ostringstream other;
    write_colored(other, text_color::failure, "error");
    EXPECT_EQ(other.str(), "error");

    // std::clog writes to standard error unbuffered; catch it in a buffer.
    std::stringbuf caught;
    std::streambuf* const previous = std::clog.rdbuf(&caught);
    write_colored(std::clog, text_color::failure, "error");
    write_colored(std::clog, text_color::warning, "warning");
    write_colored(std::clog, text_color::success, "ok");
    std::clog.rdbuf(previous);
    EXPECT_EQ(caught.str(), "\033[1;31merror\033[0m\033[1;33mwarning\033[0m\033[1;32mok\033[0m");
}

TEST_F(color_output_test, auto_colours_no_stream_that_is_no_terminal)
{
    // Under CTest neither stream is a terminal; whole-program runs through a
    // pseudo-terminal cover the other side.
    if (isatty(1) || isatty(2))
        GTEST_SKIP() << "a standard stream is a terminal";
    init_color_output(co_auto);
    EXPECT_FALSE(is_colored(std::cout));
    EXPECT_FALSE(is_colored(std::cerr));
}

} // namespace
