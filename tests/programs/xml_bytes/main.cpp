// Bytes that are not UTF-8, in a test case's name and in a message: the XML
// log and the XML report show each as a visible \xhh escape, so both stay
// well-formed, while valid UTF-8 and the special characters are written as
// ever.
#include <quort/test/framework.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <string>

using namespace quort::unit_test;

namespace {

void logs_bytes()
{
    // A stray continuation byte, a lead byte followed by ASCII, a byte that
    // starts nothing.
    std::string const message = "stray \x80, cut \xc3\x28, never \xff; caf\xc3\xa9 <&>";
    QUORT_MESSAGE(message);
    QUORT_CHECK(!message.empty());
}

} // namespace

test_suite* init_unit_test_suite(int, char*[])
{
    test_suite* master = new test_suite("XML bytes");
    master->add(new test_case("not UTF-8 \xfe", callback0<ut_detail::unused>(&logs_bytes)));
    return master;
}
