/*
 * Joins a relative path to the current working directory by text alone, without resolving dots or
 * links.
 */
#include "config/absolute_path.hpp"

#include <cerrno>
#include <vector>

#include <unistd.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

std::string absolute_path(const_string path)
{
    std::string const given(path.begin(), path.size());
    if (given.empty() || given[0] == '/')
        return given;
    std::vector<char> directory(256);
    while (!getcwd(directory.data(), directory.size())) {
        // ERANGE means the buffer was too small, so it doubles from 256 to 512 and on; other
        // errors end the search.
        if (errno != ERANGE)
            return given;
        directory.resize(directory.size() * 2);
    }
    std::string joined = directory.data();
    if (joined.empty() || joined.back() != '/')
        joined += '/';
    return joined + given;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
