#ifndef QUORT_TEST_SRC_LOG_FRAMELESS_FORMATTER_HPP
#define QUORT_TEST_SRC_LOG_FRAMELESS_FORMATTER_HPP

#include <quort/test/unit_test_log_formatter.hpp>

#include <iosfwd>

namespace quort {
namespace unit_test {
namespace ut_detail {

// A formatter, Base or one derived from it, that writes neither the frame
// of the run nor the unit events: for a sink that takes entries alone.
template <typename Base>
class frameless_formatter : public Base {
public:
    void log_start(std::ostream&, counter_type) override {}
    void log_finish(std::ostream&) override {}
    void log_build_info(std::ostream&) override {}
    void test_unit_start(std::ostream&, test_unit const&) override {}
    void test_unit_finish(std::ostream&, test_unit const&, unsigned long) override {}
    void test_unit_skipped(std::ostream&, test_unit const&) override {}
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
