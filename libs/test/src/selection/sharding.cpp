/*
 * Reads the sharding parameters and touches the shard status file. requested_shard takes two texts
 * from runtime_config, has read_count turn them into numbers and returns a shard whose index is
 * below its total, or a total of 0 when neither text is set. Bad values and a status file that
 * cannot be opened end in a usage_error, which shows the setting as quoted writes it.
 */
#include "selection/detail/sharding.hpp"

#include <quort/test/unit_test_parameters.hpp>

#include "config/usage_error.hpp"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

std::string quoted(char const* name, const_string value)
{
    return std::string(name) + "=\"" + std::string(value.begin(), value.size()) + "\"";
}

// Decimal digits only, nothing before or after them, at most 2^32 - 1.
bool read_count(const_string text, counter_type& count)
{
    if (text.is_empty())
        return false;
    // Wider than the result, so that a step cannot wrap: value is at most 4294967295 before it,
    // and ten times that plus 9 still fits.
    std::uint64_t value = 0;
    for (char const c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > UINT32_MAX)
            return false;
    }
    count = static_cast<counter_type>(value);
    return true;
}

} // namespace

shard requested_shard()
{
    const_string const total_text = runtime_config::total_shards();
    const_string const index_text = runtime_config::shard_index();
    // A total of 0 tells the caller that nothing is sharded, which is why an explicit "0" is
    // refused further down.
    if (total_text.is_empty() && index_text.is_empty())
        return shard{0, 0};
    if (index_text.is_empty())
        throw usage_error(quoted("TEST_TOTAL_SHARDS", total_text) + " is set without TEST_SHARD_INDEX");
    if (total_text.is_empty())
        throw usage_error(quoted("TEST_SHARD_INDEX", index_text) + " is set without TEST_TOTAL_SHARDS");

    shard requested{0, 0};
    if (!read_count(total_text, requested.total) || requested.total == 0)
        throw usage_error(quoted("TEST_TOTAL_SHARDS", total_text) + " is not a positive whole number");
    if (!read_count(index_text, requested.index))
        throw usage_error(quoted("TEST_SHARD_INDEX", index_text) + " is not a whole number");
    // With a total of 4 the index may be 0 to 3. The total is at least 1 here, so the subtraction
    // in the message cannot wrap.
    if (requested.index >= requested.total)
        throw usage_error(quoted("TEST_SHARD_INDEX", index_text) + " is out of range for " +
                          quoted("TEST_TOTAL_SHARDS", total_text) + ": it must be 0 to " +
                          std::to_string(requested.total - 1));
    return requested;
}

// Nothing is written and O_TRUNC is not given, so a file that exists already keeps its contents.
void touch_shard_status_file()
{
    const_string const path = runtime_config::shard_status_file();
    if (path.is_empty())
        return;
    // The text comes from getenv, so it ends in a NUL.
    int const fd = ::open(path.begin(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        throw usage_error("cannot create " + quoted("TEST_SHARD_STATUS_FILE", path) + ": " + std::strerror(errno));
    ::close(fd);
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
