// A program that builds its own tree, chosen by its first argument:
//   null      - no tree at all
//   violation - "before", "access violation", "after"
//   timeout   - "before", "spins" (time limit 1 s), "after"
//   overflow  - "before", "stack overflow", "after"
//   shuffled  - six cases in a suite, each checking that it runs at the
//               place the random order gives it
#include "../../support/deliberate_faults.hpp"

#include <quort/test/unit_test.hpp>

#include <cstdlib>
#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

using namespace quort::unit_test;

namespace {

// Volatile, so that the compiler cannot see that the checks always pass.
bool volatile s_false = false;

void before() { QUORT_CHECK(!s_false); }

void after() { QUORT_CHECK(!s_false); }

test_case* make_case(char const* name, void (*body)()) { return new test_case(name, callback0<ut_detail::unused>(body)); }

test_suite* between(char const* name, void (*body)(), unsigned timeout)
{
    test_suite* master = new test_suite("Tree");
    master->add(make_case("before", &before));
    master->add(make_case(name, body), 0, timeout);
    master->add(make_case("after", &after));
    return master;
}

// The order the run must take: the stored order, or with a seed the shuffle
// of the children over the C generator, with one draw per child after the
// first. The master suite has a single child, so it draws nothing.
unsigned const s_case_count = 6;
unsigned s_next_place = 0;
bool s_order_changed = false;

std::vector<unsigned> run_order(unsigned seed)
{
    std::vector<unsigned> order(s_case_count);
    std::iota(order.begin(), order.end(), 0u);
    if (seed != 0) {
        std::srand(seed);
        for (unsigned i = 1; i < s_case_count; ++i)
            std::swap(order[i], order[static_cast<unsigned>(std::rand()) % (i + 1)]);
    }
    return order;
}

struct runs_in_place {
    unsigned m_place;

    void operator()() const
    {
        QUORT_CHECK_EQUAL(s_next_place, m_place);
        ++s_next_place;
        QUORT_CHECK(runtime_config::random_seed() == 0 || s_order_changed);
    }
};

test_suite* shuffled()
{
    std::vector<unsigned> const order = run_order(runtime_config::random_seed());
    std::vector<unsigned> place(s_case_count);
    for (unsigned i = 0; i < s_case_count; ++i) {
        place[order[i]] = i;
        s_order_changed = s_order_changed || order[i] != i;
    }

    test_suite* suite = new test_suite("shuffled");
    char const* const names[s_case_count] = {"one", "two", "three", "four", "five", "six"};
    for (unsigned i = 0; i < s_case_count; ++i)
        suite->add(new test_case(names[i], callback0<ut_detail::unused>(runs_in_place{place[i]})));

    test_suite* master = new test_suite("Tree");
    master->add(suite);
    return master;
}

} // namespace

test_suite* init_unit_test_suite(int argc, char* argv[])
{
    char const* const mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "violation") == 0)
        return between("access violation", &quort_tests::write_through_null, 0);
    if (std::strcmp(mode, "timeout") == 0)
        return between("spins", &quort_tests::spin_forever, 1);
    if (std::strcmp(mode, "overflow") == 0)
        return between("stack overflow", &quort_tests::overflow_stack, 0);
    if (std::strcmp(mode, "shuffled") == 0)
        return shuffled();
    return nullptr;
}
