/*
 * Checks the text made from a caught exception: the name of the thrown type as a programmer would
 * write it, then a colon and the message where there is one. Exceptions reach thrown_text as
 * std::exception_ptr, either made straight from a value or caught through a base class first.
 */
#include <quort/test/test_tools.hpp>

#include <gtest/gtest.h>

#include <exception>
#include <ios>
#include <stdexcept>
#include <string>
#include <string_view>

using namespace quort::test_tools::tt_detail;

namespace thrown_texts {

struct own_error : std::runtime_error {
    own_error() : std::runtime_error("own") {}
};

// It has no message to offer, so the expected text is the type name alone, template arguments
// included.
template <typename T>
struct holder {};

} // namespace thrown_texts

namespace {

// The pointer is made from the static type E, so the caller's argument type is the type that must
// be named.
template <typename E>
std::string text_of_thrown(E const& e)
{
    return thrown_text(std::make_exception_ptr(e));
}

} // namespace

TEST(thrown_text, names_the_thrown_type_as_written)
{
    EXPECT_EQ(text_of_thrown(std::out_of_range("far")), "std::out_of_range: far");
    EXPECT_EQ(text_of_thrown(thrown_texts::own_error()), "thrown_texts::own_error: own");
    EXPECT_EQ(text_of_thrown(42), "int");
    EXPECT_EQ(text_of_thrown(std::string("x")), "std::string");
    EXPECT_EQ(text_of_thrown(std::wstring(L"x")), "std::wstring");
    EXPECT_EQ(text_of_thrown(std::string_view("x")), "std::string_view");
    EXPECT_EQ(text_of_thrown(thrown_texts::holder<std::string>()), "thrown_texts::holder<std::string>");
    EXPECT_EQ(text_of_thrown(thrown_texts::holder<thrown_texts::holder<int>>()),
              "thrown_texts::holder<thrown_texts::holder<int>>");
    EXPECT_EQ(text_of_thrown(static_cast<char const*>("text")), "char const*: text");
    // A null pointer is a legal thing to throw; it must be described without being read as a
    // string.
    EXPECT_EQ(text_of_thrown(static_cast<char const*>(nullptr)), "char const*: null string");
}

TEST(thrown_text, leaves_out_inline_namespaces_and_abi_tags)
{
    std::string const failure = text_of_thrown(std::ios_base::failure("broke"));
    // The message of this exception varies with the standard library, so the comparison stops at
    // the first ": ".
    EXPECT_EQ(failure.substr(0, failure.find(": ")), "std::ios_base::failure");
}

TEST(thrown_text, names_the_object_s_own_type_through_a_base)
{
    std::exception_ptr thrown;
    try {
        throw thrown_texts::own_error();
    } catch (std::exception const&) {
        // The handler sees a std::exception reference, but the pointer refers to the object that
        // was thrown, an own_error.
        thrown = std::current_exception();
    }
    EXPECT_EQ(thrown_text(thrown), "thrown_texts::own_error: own");
}
