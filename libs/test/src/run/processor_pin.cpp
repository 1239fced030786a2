#include "run/detail/processor_pin.hpp"

#include <sched.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// The processors the program's process had before it kept to one.
cpu_set_t s_processors;
bool s_kept_to_one = false;

} // namespace

current_processor_pin::current_processor_pin()
{
    int const current = sched_getcpu();
    if (current < 0 || sched_getaffinity(0, sizeof(s_processors), &s_processors) != 0)
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(static_cast<unsigned int>(current), &one);
    s_kept_to_one = sched_setaffinity(0, sizeof(one), &one) == 0;
}

current_processor_pin::~current_processor_pin()
{
    if (s_kept_to_one)
        sched_setaffinity(0, sizeof(s_processors), &s_processors);
    s_kept_to_one = false;
}

void current_processor_pin::release_in_child()
{
    if (s_kept_to_one)
        sched_setaffinity(0, sizeof(s_processors), &s_processors);
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
