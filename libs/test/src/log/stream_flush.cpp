/*
 * Flushes the stream of each sink under the report mutex, using the state as it is so that no
 * pending pass is begun.
 */
#include "log/stream_flush.hpp"

#include "log/detail/log_state.hpp"
#include "running/running_case.hpp"

#include <mutex>
#include <ostream>

namespace quort {
namespace unit_test {
namespace ut_detail {

void flush_log_streams()
{
    std::lock_guard<std::recursive_mutex> const lock(report_mutex());
    for (log_sink const& sink : log_state_as_is().sinks())
        sink.stream->flush();
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
