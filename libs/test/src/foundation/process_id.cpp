#include "foundation/process_id.hpp"

#include <atomic>

#include <pthread.h>
#include <unistd.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

std::atomic<pid_t> s_process_id{0};

// In the child, right after the fork: getpid is async-signal-safe.
void read_again_in_child() { s_process_id.store(getpid(), std::memory_order_relaxed); }

} // namespace

pid_t current_process_id()
{
    // Without the handler a child would keep its parent's id.
    static bool const kept = pthread_atfork(nullptr, nullptr, &read_again_in_child) == 0;
    if (!kept)
        return getpid();
    pid_t id = s_process_id.load(std::memory_order_relaxed);
    if (id == 0) {
        id = getpid();
        s_process_id.store(id, std::memory_order_relaxed);
    }
    return id;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
