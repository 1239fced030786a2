#include "config/option_warnings.hpp"

#include "config/parameter_notes.hpp"
#include "config/parameter_table.hpp"
#include "config/usage_error.hpp"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// What people used to other test frameworks type, and the option here.
struct other_spelling {
    char const* name;
    char const* option;
};

other_spelling const other_spellings[] = {
    {"--gtest_filter", "--filter"},
    {"--gtest_list_tests", "--list_tests"},
    {"--gtest_shuffle", "--random"},
    {"--gtest_random_seed", "--random"},
    {"--gtest_output", "--junit"},
    {"--gtest_color", "--color_output"},
    {"--list-tests", "--list_tests"},
    {"--list-test-names-only", "--list_tests"},
    {"--list-test-cases", "--list_tests"},
    {"--test-case", "--filter"},
    {"--rng-seed", "--random"},
    {"-help", "--help"},
    {"--h", "--help"},
    {"--?", "--help"},
    {"--usage", "--help"},
};

std::size_t const max_suggestion_distance = 2;

const_string name_of(const_string argument)
{
    // Without an '=' find returns the end, so the whole argument is the name; "--junit=a=b" gives
    // "--junit".
    char const* const equals = std::find(argument.begin(), argument.end(), '=');
    return const_string(argument.begin(), equals);
}

// Passes the length because a const_string is a range and need not end at a null character.
std::string text_of(const_string s) { return std::string(s.begin(), s.size()); }

} // namespace

// Fills the table row by row, each cell from its neighbours, so an empty x gives the size of y.
// Swapped characters are not edited again: "ca" to "abc" counts 3.
std::size_t edit_distance(const_string x, const_string y)
{
    // Three rows of the table of distances between the prefixes of x and y:
    // a swap looks two rows back.
    std::size_t const width = y.size() + 1;
    std::vector<std::size_t> before(width), previous(width), current(width);
    // Row 0: making the first j characters of y out of nothing takes j insertions.
    for (std::size_t j = 0; j < width; ++j)
        previous[j] = j;
    for (std::size_t i = 1; i <= x.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j < width; ++j) {
            std::size_t const replaced = previous[j - 1] + (x[i - 1] == y[j - 1] ? 0 : 1);
            // In order: drop a character of x, insert one of y, or replace, which is free when the
            // two are equal.
            std::size_t best = std::min({previous[j] + 1, current[j - 1] + 1, replaced});
            // For "ab" and "ba" this takes before[0] + 1 = 1 at i = j = 2, where replacing both
            // would cost 2. The bounds keep j - 2 in range and before unread until it holds a row.
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
                best = std::min(best, before[j - 2] + 1);
            current[j] = best;
        }
        // Rotates the rows without copying. After both swaps before holds row i - 1, previous row
        // i, and current the oldest row, free to overwrite; the other order would mix them up.
        before.swap(previous);
        previous.swap(current);
    }
    return previous[y.size()];
}

const_string suggested_option(const_string argument)
{
    const_string const name = name_of(argument);
    for (other_spelling const& spelling : other_spellings)
        if (name == spelling.name)
            return spelling.option;
    if (name.size() < 2 || name[0] != '-' || name[1] != '-')
        return const_string();

    const_string suggestion;
    std::size_t best = max_suggestion_distance + 1;
    for (parameter_entry const* entry = parameters_begin(); entry != parameters_end(); ++entry) {
        if (!entry->option)
            continue;
        const_string const option_name(entry->option);
        // Names whose lengths differ more are further apart anyway, and
        // this keeps a long argument from costing more than a short one.
        std::size_t const length_gap =
            name.size() > option_name.size() ? name.size() - option_name.size() : option_name.size() - name.size();
        if (length_gap > max_suggestion_distance)
            continue;
        std::size_t const distance = edit_distance(name, option_name);
        // The library's own name: an option given twice, or a switch with a
        // value, which the test code may read.
        if (distance == 0)
            return const_string();
        if (distance < best) {
            best = distance;
            suggestion = option_name;
        }
    }
    return suggestion;
}

const_string option_with_value(const_string option)
{
    // The forms of the parameters in the table's order; empty for those that
    // take no value and for variables.
    static std::vector<std::string> const forms = [] {
        std::vector<std::string> written;
        for (parameter_entry const* entry = parameters_begin(); entry != parameters_end(); ++entry) {
            bool const takes_value = entry->option && entry->shape && entry->shape[0] != '[';
            written.push_back(takes_value ? written_form(*entry) : std::string());
        }
        return written;
    }();
    for (parameter_entry const* entry = parameters_begin(); entry != parameters_end(); ++entry)
        if (entry->option && option == entry->option)
            return forms[static_cast<std::size_t>(entry - parameters_begin())];
    return const_string();
}

void check_parameters(int argc, char** argv, std::ostream& out)
{
    for (std::string const& warning : parameter_warnings())
        out << "Quort.Test warning: " << warning << '\n';

    // A problem found while reading takes precedence; the loop fills this in only while it is
    // empty, so the first bare option wins.
    std::string problem = parameter_usage_problem();
    for (int i = 1; i < argc; ++i) {
        const_string const argument(argv[i]);
        const_string const with_value = option_with_value(argument);
        if (!with_value.is_empty()) {
            if (problem.empty())
                problem = "option \"" + text_of(argument) + "\" needs a value: " + text_of(with_value);
            continue;
        }
        const_string const suggestion = suggested_option(argument);
        if (!suggestion.is_empty())
            out << "Quort.Test warning: unknown option \"" << name_of(argument) << "\"; did you mean \"" << suggestion
                << "\"?\n";
    }
    // Throwing comes last, after the flush, so that every warning is out before the error ends the
    // run.
    out.flush();
    if (!problem.empty())
        throw usage_error(problem);
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
