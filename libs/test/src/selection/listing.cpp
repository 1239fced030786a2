/*
 * Writes the test cases of a run to a stream as plain lines, as one JSON document, or as notices
 * for the skipped ones. The three listings share one walk, which seeds the generator, builds a new
 * index of the master suite's tree and hands each case to a callback with its place. The callbacks
 * turn that place into a path through the same index, and each listing flushes the stream at its
 * end.
 */
#include "selection/listing.hpp"

#include <quort/test/framework.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/template_test_case.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "foundation/build_info.hpp"
#include "tree/case_details.hpp"
#include "selection/run_order.hpp"
#include "text/json_text.hpp"
#include "tree/unit_index.hpp"

#include <cstddef>
#include <ostream>
#include <exception>
#include <string>
#include <typeinfo>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// Calls write(index, place, case) for each test case of the run, in the
// run's order.
template <typename Write>
void for_each_listed_case(Write const& write)
{
    // Seeded first, so that the index's walk takes the run's order.
    seed_like_a_run(runtime_config::random_seed());
    unit_index const index(framework::master_test_suite());
    // The loop goes by place, not by id, so a case that sits at several places is handed on once
    // for each.
    for (std::size_t at = 0; at < index.places().size(); ++at) {
        test_unit const& tu = *index.places()[at].unit;
        if (tu.type == case_unit)
            write(index, at, tu);
    }
}

// The detail's text; a printer that throws is named instead, so that a
// listing always completes.
std::string detail_text(case_detail const& detail)
{
    try {
        return detail.text();
    } catch (std::exception const& ex) {
        // typeid on a reference to a polymorphic class gives the dynamic type, so a thrown
        // std::runtime_error is named as that and not as std::exception.
        return "<printer threw " + type_name(typeid(ex)) + ": " + ex.what() + ">";
    } catch (...) {
        return "<printer threw an exception of unknown type>";
    }
}

void write_json_number_or_null(std::ostream& out, unsigned long value)
{
    if (value == 0)
        out << "null";
    else
        out << value;
}

} // namespace

void list_test_cases(std::ostream& out)
{
    for_each_listed_case([&](unit_index const& index, std::size_t at, test_unit const& tu) {
        out << index.path(at);
        // Only the first attribute follows a tab: a disabled case with the label x ends in a tab
        // and then "disabled label:x". A case without attributes ends right after its path.
        char separator = '\t';
        auto const attribute = [&](std::string const& text) {
            out << separator << text;
            separator = ' ';
        };
        if (tu.disabled)
            attribute("disabled");
        for (std::string const& label : tu.labels)
            attribute("label:" + label);
        if (tu.timeout != 0)
            attribute("timeout:" + std::to_string(tu.timeout));
        out << '\n';
    });
    out.flush();
}

void list_test_cases_as_json(std::ostream& out)
{
    out << "{\"name\": ";
    write_json_string(out, framework::master_test_suite().name);
    out << ", \"version\": ";
    write_json_string(out, build_version());
    out << ", \"tests\": [";
    // The separator goes before each case, so no comma trails the last one, which JSON would not
    // allow.
    char const* separator = "\n";
    for_each_listed_case([&](unit_index const& index, std::size_t at, test_unit const& tu) {
        out << separator << "{\"path\": ";
        separator = ",\n";
        write_json_string(out, index.path(at));
        out << ", \"suite\": ";
        write_json_string(out, index.path(index.places()[at].parent));
        out << ", \"name\": ";
        write_json_string(out, tu.name);
        out << ", \"file\": ";
        if (tu.source_file)
            write_json_string(out, tu.source_file);
        else
            out << "null";
        out << ", \"line\": ";
        write_json_number_or_null(out, tu.source_line);
        out << ", \"labels\": [";
        for (std::size_t i = 0; i < tu.labels.size(); ++i) {
            out << (i == 0 ? "" : ", ");
            write_json_string(out, tu.labels[i]);
        }
        out << "], \"timeout\": ";
        write_json_number_or_null(out, tu.timeout);
        out << ", \"disabled\": " << (tu.disabled ? "true" : "false");
        // The key is written as it is, so it must need no escaping in JSON.
        if (case_detail const* const detail = detail_of_case(tu.id)) {
            out << ", \"" << detail->key << "\": ";
            // The text is complete before any of it is written, so a printer that throws halfway
            // still leaves a whole JSON string here.
            write_json_string(out, detail_text(*detail));
        }
        out << '}';
    });
    out << "\n]}\n";
    out.flush();
}

void list_skipped_cases(std::ostream& out)
{
    for_each_listed_case([&](unit_index const& index, std::size_t at, test_unit const& tu) {
        if (results_collector.results(tu.id).skipped)
            out << "Quort.Test: test case \"" << index.path(at) << "\" was skipped\n";
    });
    out.flush();
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
