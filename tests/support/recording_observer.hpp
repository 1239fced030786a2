/*
 * Turns observer callbacks into text lines, in the order they arrive, for a test to compare as one
 * list. The callbacks format their arguments and go through one helper, which puts the optional
 * tag in front and appends to the public vector.
 */
#ifndef QUORT_TESTS_SUPPORT_RECORDING_OBSERVER_HPP
#define QUORT_TESTS_SUPPORT_RECORDING_OBSERVER_HPP

#include <quort/test/execution_monitor.hpp>
#include <quort/test/test_observer.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <string>
#include <vector>

namespace quort_tests {

// Records every event it receives as one line of text, so tests can compare
// whole sequences.
class recording_observer : public quort::unit_test::test_observer {
public:
    explicit recording_observer(std::string tag = "") : m_tag(std::move(tag)) {}

    void test_start(quort::unit_test::counter_type n) override { add("test_start(" + std::to_string(n) + ")"); }
    void test_finish() override { add("test_finish"); }
    void test_aborted() override { add("test_aborted"); }
    void test_unit_start(quort::unit_test::test_unit const& tu) override { add("start(" + tu.name + ")"); }
    void test_unit_finish(quort::unit_test::test_unit const& tu, unsigned long elapsed) override
    {
        // Only a suite shows its elapsed time: a suite s that took 5 gives "finish(s, 5)", a case
        // c gives "finish(c)".
        add("finish(" + tu.name + (tu.type == quort::unit_test::suite_unit ? ", " + std::to_string(elapsed) : "") +
            ")");
    }
    void test_unit_skipped(quort::unit_test::test_unit const& tu) override { add("skipped(" + tu.name + ")"); }
    void test_unit_aborted(quort::unit_test::test_unit const& tu) override { add("aborted(" + tu.name + ")"); }
    void assertion_result(bool passed) override { add(passed ? "assertion(pass)" : "assertion(fail)"); }
    void exception_caught(quort::execution_exception const& ex) override
    {
        add("exception(" + std::to_string(ex.code()) + ")");
    }

    std::vector<std::string> events;

private:
    // With the tag "a", "test_finish" is stored as "a:test_finish"; an empty tag adds no colon.
    void add(std::string e) { events.push_back(m_tag.empty() ? std::move(e) : m_tag + ":" + e); }

    std::string m_tag;
};

} // namespace quort_tests

#endif
