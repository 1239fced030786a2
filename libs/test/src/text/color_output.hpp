#ifndef QUORT_TEST_SRC_TEXT_COLOR_OUTPUT_HPP
#define QUORT_TEST_SRC_TEXT_COLOR_OUTPUT_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/unit_test_parameters.hpp>

#include <iosfwd>

namespace quort {
namespace unit_test {
namespace ut_detail {

enum class text_color { failure, warning, success };

// Decides, for standard output and for standard error each on its own,
// whether the human-readable log and report colour what they write there:
// co_yes always, co_no never, co_auto when the stream is a terminal, TERM is
// not "dumb" and NO_COLOR is unset or empty. Until it is called nothing is
// coloured.
void init_color_output(color_output choice);

// True when out is standard output or standard error (std::clog included)
// and colouring is on for it. Any other stream is never coloured.
bool is_colored(std::ostream const& out);

// Writes text to out, in the colour when out is coloured.
void write_colored(std::ostream& out, text_color color, const_string text);

// The sequences that start and end a colour on a terminal.
const_string color_start(text_color color);
const_string color_end();

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
