/*
 * Reads the system's clocks and host name into plain values, with a fallback where the local time
 * or name cannot be had.
 */
#include "foundation/clock.hpp"

#include <ctime>

#include <unistd.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

std::uint64_t monotonic_us()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
}

std::string local_timestamp()
{
    std::time_t const now = std::time(nullptr);
    std::tm parts;
    char text[32] = "";
    if (localtime_r(&now, &parts))
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    return text;
}

std::string host_name()
{
    // The zeroed last byte is kept out of the call, so the name stays terminated even if cut
    // short.
    char name[256] = "";
    if (gethostname(name, sizeof name - 1) != 0)
        return "localhost";
    return name;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
