#ifndef QUORT_TEST_UNIT_TEST_HPP
#define QUORT_TEST_UNIT_TEST_HPP

// The interface of test code: registration of test cases, suites and
// fixtures with their decorators, data and typed test cases, sections, contexts and
// skips, test units and suites built by hand, the
// framework's entry points, observers, the checks, the output test stream, the log and report
// controls, the run-time settings and the execution monitor. The formatters
// and their interfaces have headers of their own, for programs that install
// or write one.
#if __cplusplus < 201703L
#error "Quort.Test needs C++17 or later: compile with -std=c++17 or a later standard"
#else
#include <quort/test/basic_cstring.hpp>
#include <quort/test/callback.hpp>
#include <quort/test/context.hpp>
#include <quort/test/data_test_case.hpp>
#include <quort/test/decorator.hpp>
#include <quort/test/execution_monitor.hpp>
#include <quort/test/exit_codes.hpp>
#include <quort/test/framework.hpp>
#include <quort/test/levels_and_formats.hpp>
#include <quort/test/lexical_cast.hpp>
#include <quort/test/output_test_stream.hpp>
#include <quort/test/predicate_result.hpp>
#include <quort/test/progress_monitor.hpp>
#include <quort/test/registration.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/results_reporter.hpp>
#include <quort/test/section.hpp>
#include <quort/test/skip.hpp>
#include <quort/test/template_test_case.hpp>
#include <quort/test/test_observer.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/test_tree_visitor.hpp>
#include <quort/test/unit_test_log.hpp>
#include <quort/test/unit_test_monitor.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>
#include <quort/test/wrap_stringstream.hpp>
#endif

#endif
