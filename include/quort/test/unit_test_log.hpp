#ifndef QUORT_TEST_UNIT_TEST_LOG_HPP
#define QUORT_TEST_UNIT_TEST_LOG_HPP

#include <quort/test/detail/static_objects.hpp>
#include <quort/test/basic_cstring.hpp>
#include <quort/test/detail/entry_value_collector.hpp>
#include <quort/test/detail/singleton.hpp>
#include <quort/test/fwd_decl.hpp>
#include <quort/test/levels_and_formats.hpp>
#include <quort/test/test_observer.hpp>

#include <cstdint>
#include <iosfwd>

namespace quort {
namespace unit_test {

class unit_test_log_formatter;

// Tags of the entry stream.
namespace log {

struct begin {};
struct end {};

struct file {
    explicit file(const_string fn) : m_file_range(fn) {}
    const_string m_file_range;
};

struct line {
    explicit line(std::uint32_t ln) : m_line_number(ln) {}
    std::uint32_t m_line_number;
};

struct checkpoint {
    explicit checkpoint(const_string message) : m_message(message) {}
    const_string m_message;
};

} // namespace log

// The single test log: an observer writing the frame of the run, and an
// entry stream filtered by the threshold level. All state lives in the
// implementation unit.
class unit_test_log_t : public test_observer, public singleton<unit_test_log_t> {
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

    // The first three are ignored while an entry is open.
    void set_stream(std::ostream& str);
    void set_threshold_level(log_level lev);
    void set_format(output_format of);
    // Takes ownership; the pointer must not be null.
    void set_formatter(unit_test_log_formatter* fmt);

    // True when a value at this level passes the threshold, or reaches the
    // record the log keeps for a JUnit file. Lets callers skip building texts
    // that would be dropped anyway.
    bool would_log(log_level lev) const;

    // log::begin, log::file, log::line and the level in one call. The file
    // name is kept as a range and copied only when an entry or a checkpoint
    // reads it, so it must live as long as the program (as __FILE__ does).
    unit_test_log_t& begin_entry(const_string static_file, std::uint32_t line, log_level lev);

    unit_test_log_t& operator<<(log::begin const&);
    unit_test_log_t& operator<<(log::end const&);
    unit_test_log_t& operator<<(log::file const&);
    unit_test_log_t& operator<<(log::line const&);
    unit_test_log_t& operator<<(log::checkpoint const&);
    unit_test_log_t& operator<<(log_level);
    unit_test_log_t& operator<<(const_string value);

    ut_detail::entry_value_collector operator()(log_level);

private:
    friend class singleton<unit_test_log_t>;
    unit_test_log_t() = default;
};

// Instantiated in the library.
extern template class singleton<unit_test_log_t>;

namespace {
QUORT_STATIC_OBJECTS_BEGIN_
[[maybe_unused]] unit_test_log_t& unit_test_log = unit_test_log_t::instance();
QUORT_STATIC_OBJECTS_END_
} // namespace

} // namespace unit_test
} // namespace quort

#endif
