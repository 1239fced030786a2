// Test trees that push the library to its limits: argv[1] picks one.
//   output          a passing and a failing case, for runs whose standard
//                   output is full or closed
//   cases <n>       n empty cases
//   depth <n>       a case that fails, then two chains of n nested suites
//                   ending in a case; the second chain depends on the failed
//                   case and is skipped whole; the walks over them get a
//                   call stack of 1 MiB only, which recursion per level
//                   would overflow
//   long_name       one case whose name is one mebibyte long
//   exceptions      exceptions whose what() is null, a case that calls
//                   std::terminate, then a case that passes
#include <quort/test/framework.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

#include <sys/resource.h>

using namespace quort::unit_test;

namespace {

class null_what : public std::exception {
public:
    char const* what() const noexcept override { return nullptr; }
};

class null_runtime_error_what : public std::runtime_error {
public:
    null_runtime_error_what() : std::runtime_error("never shown") {}
    char const* what() const noexcept override { return nullptr; }
};

void empty() {}
void passes() { QUORT_CHECK(2 + 2 == 4); }
void fails() { QUORT_CHECK(1 + 1 == 3); }
void throws_null_what() { throw null_what(); }
void throws_null_runtime_error_what() { throw null_runtime_error_what(); }
void terminates() { std::terminate(); }

test_case* make_case(char const* name, void (*body)())
{
    return new test_case(name, callback0<ut_detail::unused>(body));
}

test_suite* chain(char const* prefix, unsigned long depth, char const* leaf_name)
{
    test_suite* const top = new test_suite(std::string(prefix) + " 1");
    test_suite* parent = top;
    for (unsigned long level = 2; level <= depth; ++level) {
        test_suite* const child = new test_suite(std::string(prefix) + " " + std::to_string(level));
        parent->add(child);
        parent = child;
    }
    parent->add(make_case(leaf_name, &passes));
    return top;
}

} // namespace

test_suite* init_unit_test_suite(int argc, char* argv[])
{
    if (argc < 2)
        return nullptr;
    std::string const mode = argv[1];
    unsigned long const n = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 0;

    test_suite* const master = new test_suite("Hostile");
    if (mode == "output") {
        master->add(make_case("passes", &passes));
        master->add(make_case("fails", &fails));
    } else if (mode == "cases") {
        for (unsigned long i = 0; i < n; ++i)
            master->add(make_case("empty", &empty));
    } else if (mode == "depth") {
        rlimit stack;
        getrlimit(RLIMIT_STACK, &stack);
        if (stack.rlim_cur == RLIM_INFINITY || stack.rlim_cur > 1024 * 1024) {
            stack.rlim_cur = 1024 * 1024;
            setrlimit(RLIMIT_STACK, &stack);
        }
        test_case* const failing = make_case("fails", &fails);
        master->add(failing);
        master->add(chain("run", n, "deepest"));
        test_suite* const skipped = chain("skipped", n, "never runs");
        skipped->depends_on(failing);
        master->add(skipped);
    } else if (mode == "long_name") {
        std::string name;
        for (int i = 0; i < 65536; ++i)
            name += "0123456789abcdef";
        master->add(new test_case(name, callback0<ut_detail::unused>(&passes)));
    } else if (mode == "exceptions") {
        master->add(make_case("null what", &throws_null_what));
        master->add(make_case("null runtime_error what", &throws_null_runtime_error_what));
        master->add(make_case("terminate", &terminates));
        master->add(make_case("after", &passes));
    }
    return master;
}
