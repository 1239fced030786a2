#ifndef QUORT_TEST_PROGRESS_MONITOR_HPP
#define QUORT_TEST_PROGRESS_MONITOR_HPP

#include <quort/test/detail/static_objects.hpp>
#include <quort/test/detail/singleton.hpp>
#include <quort/test/fwd_decl.hpp>
#include <quort/test/test_observer.hpp>

#include <iosfwd>

namespace quort {
namespace unit_test {

// Draws a bar of 51 marks under a percentage scale as test cases finish or
// are skipped. A run cut short by a critical failure ends its bar where it
// stopped, with the newline.
class progress_monitor_t : public test_observer, public singleton<progress_monitor_t> {
public:
    void test_start(counter_type test_cases_amount) override;
    void test_finish() override;
    void test_aborted() override;

    void test_unit_start(test_unit const&) override;
    void test_unit_finish(test_unit const&, unsigned long elapsed) override;
    void test_unit_skipped(test_unit const&) override;
    void test_unit_aborted(test_unit const&) override;

    void assertion_result(bool passed) override;
    void exception_caught(execution_exception const&) override;

    // Used from the next test_start on; a bar being drawn keeps its stream.
    void set_stream(std::ostream& ostr);

private:
    friend class singleton<progress_monitor_t>;
    progress_monitor_t() = default;
};

// Instantiated in the library.
extern template class singleton<progress_monitor_t>;

namespace {
QUORT_STATIC_OBJECTS_BEGIN_
[[maybe_unused]] progress_monitor_t& progress_monitor = progress_monitor_t::instance();
QUORT_STATIC_OBJECTS_END_
} // namespace

} // namespace unit_test
} // namespace quort

#endif
