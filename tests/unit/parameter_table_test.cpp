// The one table of parameters: in the order of its enumeration, and the
// README's tables of parameters name what it names, with the same defaults.
#include "config/parameter_table.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace quort::unit_test::ut_detail;

// Null stands for a column the entry does not have, which the README shows as an empty cell.
// Building a std::string from null would be undefined.
std::string text_or_empty(char const* text) { return text ? text : ""; }

// A README row's cells, without the backticks of code: "| `a` | b |" gives
// {"a", "b"}.
std::vector<std::string> cells_of(std::string row)
{
    std::vector<std::string> cells;
    std::string cell;
    // Skipping the first bar keeps an empty piece from coming first. Nothing follows the last bar,
    // so getline adds no extra cell there. The row must not be empty, or substr throws; the rows
    // passed in start with a bar.
    std::istringstream in(row.substr(1));
    while (std::getline(in, cell, '|')) {
        cell = std::regex_replace(cell, std::regex("`"), "");
        cell = std::regex_replace(cell, std::regex("^ +| +$"), "");
        cells.push_back(cell);
    }
    return cells;
}

// The rows of the README's table under the heading row, or, for an empty
// heading, every row whose first cell matches.
std::vector<std::vector<std::string>> readme_rows(std::regex const& first_cell, std::string const& heading = "")
{
    std::ifstream readme(QUORT_TEST_DATA_DIR "/../../README.md");
    EXPECT_TRUE(readme) << "README.md";
    std::vector<std::vector<std::string>> rows;
    // Without a heading, collecting starts at the first line and runs to the end of the file.
    bool in_table = heading.empty();
    for (std::string line; std::getline(readme, line);) {
        // The heading turns collecting on, and the first later line without a leading bar ends the
        // table. The dashes under the heading start with a bar but fail first_cell, so they are
        // passed over.
        if (line == heading)
            in_table = true;
        else if (in_table && !heading.empty() && line.compare(0, 1, "|") != 0)
            break;
        else if (in_table && std::regex_search(line, first_cell))
            rows.push_back(cells_of(line));
    }
    return rows;
}

TEST(parameter_table, holds_each_parameter_at_its_place)
{
    std::size_t at = 0;
    for (parameter_entry const* entry = parameters_begin(); entry != parameters_end(); ++entry, ++at) {
        EXPECT_EQ(static_cast<std::size_t>(entry->id), at);
        // Looking up by id must give this very entry, not an equal one elsewhere.
        EXPECT_EQ(&entry_of(entry->id), entry);
        EXPECT_TRUE(entry->option || entry->variable) << at;
        EXPECT_TRUE(entry->help && *entry->help) << at;
    }
    // Ties the table's length to its last id. An entry added after term fails here until this line
    // names the new last one.
    EXPECT_EQ(at, static_cast<std::size_t>(parameter::term) + 1);
}

TEST(parameter_table, is_the_readmes_table_of_options)
{
    std::vector<std::vector<std::string>> const rows = readme_rows(std::regex("^\\| `--[a-z_]+` \\|"));
    std::size_t row = 0;
    for (parameter_entry const* entry = parameters_begin(); entry != parameters_end(); ++entry) {
        if (!entry->option)
            continue;
        // Guards the index below. Table and README are walked in step, so their order has to agree
        // as well as their names.
        ASSERT_LT(row, rows.size()) << entry->option << " has no row";
        std::vector<std::string> const& cells = rows[row++];
        // The third cell is not compared, so its wording is free; the other three must match the
        // table exactly.
        ASSERT_EQ(cells.size(), 4u) << entry->option;
        EXPECT_EQ(cells[0], entry->option);
        EXPECT_EQ(cells[1], text_or_empty(entry->variable)) << entry->option;
        EXPECT_EQ(cells[3], text_or_empty(entry->default_text)) << entry->option;
    }
    EXPECT_EQ(row, rows.size()) << "the README has options the table lacks";
}

TEST(parameter_table, is_the_readmes_table_of_variables)
{
    std::vector<std::vector<std::string>> const rows =
        readme_rows(std::regex("^\\| `[A-Z_]+` \\|"), "| environment variable | what it does |");
    std::size_t row = 0;
    for (parameter_entry const* entry = parameters_begin(); entry != parameters_end(); ++entry) {
        // Entries with an option are covered by the test above; this README table holds those with
        // only a variable.
        if (entry->option)
            continue;
        ASSERT_LT(row, rows.size()) << entry->variable << " has no row";
        EXPECT_EQ(rows[row++][0], entry->variable);
    }
    EXPECT_EQ(row, rows.size()) << "the README has variables the table lacks";
}

TEST(written_form, puts_the_value_after_its_option)
{
    // The four shapes: a required value, an optional one in brackets, none, and an entry without
    // an option, written with its variable's name.
    EXPECT_EQ(written_form(entry_of(parameter::junit)), "--junit=PATH");
    EXPECT_EQ(written_form(entry_of(parameter::list_tests)), "--list_tests[=json]");
    EXPECT_EQ(written_form(entry_of(parameter::help)), "--help");
    EXPECT_EQ(written_form(entry_of(parameter::shard_index)), "TEST_SHARD_INDEX=I");
}

} // namespace
