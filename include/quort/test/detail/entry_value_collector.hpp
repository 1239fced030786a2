#ifndef QUORT_TEST_DETAIL_ENTRY_VALUE_COLLECTOR_HPP
#define QUORT_TEST_DETAIL_ENTRY_VALUE_COLLECTOR_HPP

#include <quort/test/basic_cstring.hpp>

namespace quort {
namespace unit_test {
namespace log {

struct checkpoint;

} // namespace log

namespace ut_detail {

// Returned by unit_test_log(level): each << hands the "last" role on to the
// collector it returns, so the entry is finished exactly once, when the last
// temporary of the full expression dies.
class entry_value_collector {
public:
    entry_value_collector() : m_is_last(true) {}
    entry_value_collector(entry_value_collector const&) = delete;
    entry_value_collector& operator=(entry_value_collector const&) = delete;
    ~entry_value_collector();

    entry_value_collector operator<<(const_string value);
    entry_value_collector operator<<(log::checkpoint const& cp);

private:
    bool m_is_last;
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
