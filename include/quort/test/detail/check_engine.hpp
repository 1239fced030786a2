#ifndef QUORT_TEST_DETAIL_CHECK_ENGINE_HPP
#define QUORT_TEST_DETAIL_CHECK_ENGINE_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/predicate_result.hpp>
#include <quort/test/wrap_stringstream.hpp>

#include <cstdint>

namespace quort {
namespace test_tools {
namespace tt_detail {

enum tool_level { tl_warn = 0, tl_check = 1, tl_require = 2, tl_pass = 3 };

enum check_type {
    ct_pred = 0,
    ct_pred_msg = 1,
    ct_equal = 2,
    ct_close = 3,
    ct_small = 4,
    ct_bitwise_equal = 5,
    ct_message = 6,
    ct_checkpoint = 7,
    ct_pred_args = 8,
    ct_equal_range = 9
};

// Counts the outcome, writes the entry of its kind and aborts the test case
// after a failed critical check. The trailing texts are char const*, as many
// as the check type reads.
void check_impl(predicate_result const& pr, wrap_stringstream& check_descr, unit_test::const_string file_name,
                std::uint32_t line_num, tool_level tl, check_type ct, std::uint32_t num_args, ...);

// The passing path of the check macros: when the log would not write the
// entry of a passed check, counts the pass and leaves the log's entry state
// as that entry would, and returns true. Otherwise does nothing and returns
// false, and the caller composes the entry for check_impl. The file name
// must live as long as the program, as __FILE__ does.
bool pass_quietly(unit_test::const_string file_name, std::uint32_t line_num);

} // namespace tt_detail
} // namespace test_tools
} // namespace quort

#endif
