// The smallest kind of test program: define test_main and check things in it.
// Link with quort::test_exec_monitor, which supplies main.
#include <quort/test/test_exec_monitor.hpp>

#include <string>
#include <vector>

int test_main(int, char*[])
{
    std::vector<int> numbers{1, 2, 3};

    QUORT_CHECK(!numbers.empty());
    QUORT_CHECK_EQUAL(numbers.size(), 3u);
    QUORT_CHECK_CLOSE(0.1 + 0.2, 0.3, 0.0001);

    std::string const greeting = "hello";
    QUORT_REQUIRE_EQUAL(greeting.size(), 5u);
    QUORT_CHECK_THROW(numbers.at(10), std::out_of_range);

    return 0;
}
