/*
 * Points the process-wide log and observer list at members of the fixture for the length of one
 * test. SetUp installs the recorders, run executes a body, and body_entries and assertion_events
 * then filter what entries and recorder.events have gathered. TearDown undoes the wiring, since
 * those members die with the fixture.
 */
#ifndef QUORT_TESTS_SUPPORT_CHECKS_FIXTURE_HPP
#define QUORT_TESTS_SUPPORT_CHECKS_FIXTURE_HPP

#include "recording_formatter.hpp"
#include "recording_observer.hpp"
#include "scripted_run.hpp"

#include <quort/test/framework.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/unit_test_log.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace quort_tests {

// Runs a body as the one test case of a run, with the collector, the log and
// a recorder as observers and every entry recorded.
class checks : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace ut = quort::unit_test;
        ut::framework::reset_observers();
        ut::framework::register_observer(ut::results_collector);
        ut::framework::register_observer(ut::unit_test_log);
        ut::framework::register_observer(recorder);
        ut::unit_test_log.set_stream(m_sink);
        formatter = new recording_formatter(entries);
        ut::unit_test_log.set_formatter(formatter);
        // At the success level passed checks are logged too, so entries holds them as well as the
        // failures.
        ut::unit_test_log.set_threshold_level(ut::ll_success);
    }
    void TearDown() override
    {
        namespace ut = quort::unit_test;
        ut::framework::reset_observers();
        ut::unit_test_log.set_threshold_level(ut::ll_error);
        ut::unit_test_log.set_format(ut::of_clf);
        ut::unit_test_log.set_stream(std::cout);
    }

    quort::unit_test::test_results const& run(std::function<void()> body) { return run_body(std::move(body)); }

    // The entries of the body, without the collector's own closing check.
    std::vector<std::string> body_entries()
    {
        static char const* const collector_check = "info:check 'Test case has less failures then expected' passed";
        std::vector<std::string> e = entries;
        // Only the last entry is dropped, and only on an exact match, so the same text logged
        // earlier by the body stays.
        if (!e.empty() && e.back() == collector_check)
            e.pop_back();
        return e;
    }

    std::vector<std::string> assertion_events()
    {
        std::vector<std::string> out;
        // A search with rfind from position 0 can match only at the start: "assertion x" is kept,
        // "an assertion" is not.
        for (std::string const& e : recorder.events)
            if (e.rfind("assertion", 0) == 0 || e.rfind("aborted", 0) == 0)
                out.push_back(e);
        return out;
    }

    std::ostringstream m_sink;
    std::vector<std::string> entries;
    recording_formatter* formatter = nullptr;
    recording_observer recorder;
};

} // namespace quort_tests

#endif
