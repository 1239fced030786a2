// Ids follow registration order within each kind, and the registry deletes
// every unit at exit, a derived suite through its own destructor.
#include <quort/test/framework.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <cstdio>

using namespace quort::unit_test;

namespace {

void body() {}

struct announcing_suite : test_suite {
    announcing_suite() : test_suite("derived") {}
    ~announcing_suite() override { std::printf("derived suite destroyed\n"); }
};

} // namespace

test_suite* init_unit_test_suite(int, char*[])
{
    test_suite* first = new test_suite("first");
    test_case* tc = new test_case("case", callback0<ut_detail::unused>(&body));
    test_suite* derived = new announcing_suite;
    first->add(tc);
    first->add(derived);

    std::printf("%s 0x%X, %s 0x%X, %s 0x%X\n", first->name.c_str(), first->id, tc->name.c_str(), tc->id,
                derived->name.c_str(), derived->id);
    return first;
}
