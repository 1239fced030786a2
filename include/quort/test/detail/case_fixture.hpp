#ifndef QUORT_TEST_DETAIL_CASE_FIXTURE_HPP
#define QUORT_TEST_DETAIL_CASE_FIXTURE_HPP

#include <quort/test/detail/fixture_slot.hpp>

#include <type_traits>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Something the body of the running test case built and the unit test
// monitor destroys once the body has ended, however it ended: a fatal signal
// leaves the body by a long jump, which runs no destructor, so a fixture
// lives outside the body's frames and is torn down in a monitored call of
// its own. Deleting it frees its storage only.
class deferred_teardown {
public:
    deferred_teardown() = default;
    deferred_teardown(deferred_teardown const&) = delete;
    deferred_teardown& operator=(deferred_teardown const&) = delete;
    virtual ~deferred_teardown() = default;

    virtual void tear_down() = 0;
};

// Hands t, and its ownership, to the unit test monitor for the test case now
// running; outside one, deletes t and throws a logic error.
void defer_teardown(deferred_teardown* t);

// A test case built on a fixture, torn down by the unit test monitor.
template <typename Case>
class case_slot final : public deferred_teardown {
public:
    case_slot() : m_slot() {}
    Case& build() { return m_slot.build(); }
    void tear_down() override { m_slot.destroy(); }

private:
    fixture_slot<Case> m_slot;
};

// The fixture of a registered case that names none.
struct nil_fixture {};

// Builds the test case of a registered body and hands it to run: the case's
// class derives from its fixture, so the body reaches the fixture's members
// by name. A case with nothing to destroy lives on the stack.
template <typename Case, typename Run>
void run_case(Run const& run)
{
    if constexpr (std::is_trivially_destructible<Case>::value) {
        Case test;
        run(test);
    } else {
        auto* const slot = new case_slot<Case>;
        defer_teardown(slot);
        run(slot->build());
    }
}

struct call_test_body {
    template <typename Case>
    void operator()(Case& test) const
    {
        test.quort_test_body();
    }
};

// The body of a registered test case.
template <typename Case>
struct case_body {
    void operator()() const { run_case<Case>(call_test_body()); }
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
