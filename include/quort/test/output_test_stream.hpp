#ifndef QUORT_TEST_OUTPUT_TEST_STREAM_HPP
#define QUORT_TEST_OUTPUT_TEST_STREAM_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/detail/owning_ptr.hpp>
#include <quort/test/test_tools.hpp>

#include <cstddef>
#include <sstream>

namespace quort {
namespace test_tools {

// A string stream whose accumulated text can be checked: for emptiness, a
// length, an exact text, or the next stretch of a pattern file. In save mode
// the pattern file is recorded instead of compared.
class output_test_stream : public std::ostringstream {
public:
    // An empty name means no pattern file; match_or_save is true for match
    // mode, false for save mode.
    explicit output_test_stream(unit_test::const_string pattern_file_name = unit_test::const_string(),
                                bool match_or_save = true);
    ~output_test_stream() override;

    output_test_stream(output_test_stream const&) = delete;
    output_test_stream& operator=(output_test_stream const&) = delete;

    predicate_result is_empty(bool flush_stream = true);
    predicate_result check_length(std::size_t length, bool flush_stream = true);
    predicate_result is_equal(unit_test::const_string arg, bool flush_stream = true);
    predicate_result match_pattern(bool flush_stream = true);

    // Discards the accumulated text; writes nothing anywhere.
    void flush();
    void sync();
    std::size_t length();

private:
    struct pattern_context;

    predicate_result verdict(bool passed, bool flush_stream);

    detail::owning_ptr<pattern_context> m_context;
};

} // namespace test_tools
} // namespace quort

#endif
