#include "running/library_check_file.hpp"

#include <cstddef>

namespace quort {
namespace unit_test {
namespace ut_detail {

char const* library_check_file(library_component component)
{
    // In the order of library_component.
    static char const* const files[] = {"test/impl/framework", "test/impl/output_test_stream",
                                        "test/impl/results_collector", "test/impl/test_main",
                                        "test/impl/unit_test_log"};
    return files[static_cast<std::size_t>(component)];
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
