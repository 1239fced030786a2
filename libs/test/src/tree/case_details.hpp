#ifndef QUORT_TEST_SRC_TREE_CASE_DETAILS_HPP
#define QUORT_TEST_SRC_TREE_CASE_DETAILS_HPP

#include <quort/test/callback.hpp>
#include <quort/test/fwd_decl.hpp>

#include <string>

namespace quort {
namespace unit_test {
namespace ut_detail {

// What a generated case tells of itself beyond its name: a data case its
// printed sample, a typed case its type.
struct case_detail {
    char const* key;
    callback0<std::string> text;
};

void record_case_detail(unit_id id, char const* key, callback0<std::string> const& text);
// The case's detail, or null for a case that has none.
case_detail const* detail_of_case(unit_id id);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
