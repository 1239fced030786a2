// Contexts of a failure: nested, in a loop, across a throw caught in the
// body, on two threads; what a passed check and a message show (none); and
// what an exception or a fatal signal that ends a case shows: the contexts
// of its checkpoint, or of the body's start. The master suite is named after the program:
// "contexts".
#include <quort/test/unit_test.hpp>

#include "../../support/deliberate_faults.hpp"

#include <stdexcept>
#include <thread>

namespace data = quort::unit_test::data;

namespace {

void throw_bad_row() { throw std::runtime_error("bad row"); }

} // namespace

QUORT_AUTO_TEST_CASE(nested)
{
    QUORT_INFO("reading "
               << "config.ini");
    QUORT_CONTEXT("section " << 2)
    {
        QUORT_INFO("key timeout");
        QUORT_CHECK(1 == 1);
        QUORT_MESSAGE("parsed");
        QUORT_WARN(2 < 1);
        QUORT_CHECK_EQUAL(3, 4);
    }
    QUORT_REQUIRE(false);
}

QUORT_AUTO_TEST_CASE(loop)
{
    for (int row = 0; row < 4; ++row)
        QUORT_CONTEXT("row " << row) QUORT_CHECK(row % 2 == 0);
    QUORT_CHECK(false);
}

QUORT_AUTO_TEST_CASE(across_a_throw)
{
    QUORT_CONTEXT("loading") { QUORT_CHECK_THROW(throw_bad_row(), std::runtime_error); }
    try {
        QUORT_INFO("inside the try");
        throw_bad_row();
    } catch (std::exception const&) {
    }
    QUORT_CHECK(false);
}

QUORT_DATA_TEST_CASE(ends_in_sample, data::values(5), n)
{
    QUORT_INFO("deep");
    if (n == 5)
        throw_bad_row();
}

QUORT_AUTO_TEST_CASE(ends_by_exception)
{
    QUORT_INFO("opening "
               << "db");
    QUORT_CHECKPOINT("connected");
    QUORT_INFO("querying");
    throw_bad_row();
}

QUORT_AUTO_TEST_CASE(two_threads)
{
    QUORT_INFO("main thread");
    std::thread worker([] {
        QUORT_INFO("worker thread");
        QUORT_CHECK(false);
    });
    worker.join();
    QUORT_CHECK(false);
}

// Runs alone: the fatal signal ends the run.
QUORT_DATA_TEST_CASE(signal_in_sample, data::values(7), n)
{
    QUORT_INFO("about to fault");
    QUORT_CHECKPOINT("faulting " << n);
    quort_tests::write_through_null();
}
