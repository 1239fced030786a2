// A whole run written by the test log: unit frame, an error entry, an
// exception with its checkpoint, a skipped case and, on request, a fatal
// signal that aborts the run.
#include <quort/test/framework.hpp>
#include <quort/test/unit_test_log.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <csignal>
#include <cstring>
#include <stdexcept>

using namespace quort::unit_test;

namespace {

void writes_an_error()
{
    unit_test_log << log::begin() << log::file("a.cpp") << log::line(12) << ll_error << "v" << log::end();
}

void throws_after_a_checkpoint()
{
    unit_test_log << log::begin() << log::file("b\\c.cpp") << log::line(3) << log::checkpoint("before throw");
    throw std::runtime_error("boom <&>");
}

void never_runs() {}

void crashes() { std::raise(SIGSEGV); }

} // namespace

test_suite* init_unit_test_suite(int argc, char* argv[])
{
    test_suite* master = new test_suite("Test Program");
    master->add(new test_case("t", callback0<ut_detail::unused>(&writes_an_error)));
    test_case* throws = new test_case("throws", callback0<ut_detail::unused>(&throws_after_a_checkpoint));
    master->add(throws);
    test_case* skipped = new test_case("skipped", callback0<ut_detail::unused>(&never_runs));
    skipped->depends_on(throws);
    master->add(skipped);
    if (argc > 1 && std::strcmp(argv[1], "crash") == 0) {
        master->add(new test_case("crash", callback0<ut_detail::unused>(&crashes)));
        master->add(new test_case("after crash", callback0<ut_detail::unused>(&never_runs)));
    }
    return master;
}
