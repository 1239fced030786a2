#ifndef QUORT_TEST_UNIT_TEST_HPP
#define QUORT_TEST_UNIT_TEST_HPP

// The whole public interface of the library.
#include <quort/test/basic_cstring.hpp>
#include <quort/test/callback.hpp>
#include <quort/test/compiler_log_formatter.hpp>
#include <quort/test/execution_monitor.hpp>
#include <quort/test/fixed_mapping.hpp>
#include <quort/test/framework.hpp>
#include <quort/test/output_test_stream.hpp>
#include <quort/test/progress_monitor.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/results_reporter.hpp>
#include <quort/test/singleton.hpp>
#include <quort/test/stream_state_saver.hpp>
#include <quort/test/test_observer.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/test_tree_visitor.hpp>
#include <quort/test/unit_test_log.hpp>
#include <quort/test/unit_test_log_formatter.hpp>
#include <quort/test/unit_test_monitor.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>
#include <quort/test/wrap_stringstream.hpp>
#include <quort/test/xml_log_formatter.hpp>
#include <quort/test/xml_printer.hpp>

#endif
