// What a passed check does to the log, whether the log writes it or not: it
// finishes an entry left open, its location is the one a later value or
// checkpoint without a location of its own takes, and a log whose level
// changes in the middle of a test case writes the passes from then on.
#include <quort/test/framework.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/unit_test_log.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <stdexcept>
#include <vector>

using namespace quort::unit_test;

namespace {

bool is_odd(int n) { return n % 2 == 1; }

// A pass of every kind.
void every_kind()
{
    int const one = 1;
    std::vector<int> const v = {1, 2};
    QUORT_CHECK(one == 1);
    QUORT_WARN(one == 1);
    QUORT_REQUIRE(one == 1);
    QUORT_CHECK_MESSAGE(one == 1, "one is " << one);
    QUORT_CHECK_EQUAL(one, 1);
    QUORT_CHECK_CLOSE(1.0, 1.25, 30.0);
    QUORT_CHECK_SMALL(0.125, 0.5);
    QUORT_CHECK_PREDICATE(is_odd, (one));
    QUORT_CHECK_EQUAL_COLLECTIONS(v.begin(), v.end(), v.begin(), v.end());
    QUORT_CHECK_BITWISE_EQUAL(one, 1);
    QUORT_CHECK_THROW(throw std::runtime_error("x"), std::runtime_error);
    QUORT_CHECK_NO_THROW((void)one);
}

// The level goes to success and back to the default in the middle of the
// body; the last case, so that no later one depends on it.
void level_changes()
{
    QUORT_CHECK(true);
    unit_test_log.set_threshold_level(ll_success);
    QUORT_CHECK(2 > 1);
    QUORT_CHECK_MESSAGE(true, "shown");
    unit_test_log.set_threshold_level(ll_error);
    QUORT_CHECK(3 > 2);
}

// An entry that test code leaves open is finished by the next check.
void entry_left_open()
{
    unit_test_log << log::begin() << log::file("left.cpp") << log::line(7) << ll_error << "left open";
    QUORT_CHECK(true);
}

// A value streamed without a location of its own takes the last check's.
void value_after_pass()
{
    QUORT_CHECK(true);
    unit_test_log << ll_error << "after the pass" << log::end();
}

// So does a checkpoint, which the report of the exception shows.
void checkpoint_after_pass()
{
    QUORT_CHECK(true);
    unit_test_log << log::checkpoint("after the pass");
    throw std::runtime_error("thrown");
}

} // namespace

test_suite* init_unit_test_suite(int, char*[])
{
    test_suite* master = new test_suite("Passes");
    master->add(new test_case("every_kind", &every_kind));
    master->add(new test_case("entry_left_open", &entry_left_open));
    master->add(new test_case("value_after_pass", &value_after_pass));
    master->add(new test_case("checkpoint_after_pass", &checkpoint_after_pass));
    master->add(new test_case("level_changes", &level_changes));
    return master;
}
