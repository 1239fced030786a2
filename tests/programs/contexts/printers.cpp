// Printers that throw as their text is written: a context's value in a
// failed check's entry, and a data sample's, in the entry of a failed check
// and in the report of the case's end. Each such case is aborted with the
// printer's exception after the entry it was writing, which keeps the
// contexts composed before the printer's; the run goes on.
#include <quort/test/unit_test.hpp>

#include <ostream>
#include <stdexcept>

namespace data = quort::unit_test::data;

namespace {

struct row {
    int number;
};

std::ostream& operator<<(std::ostream& out, row const& r)
{
    if (r.number == 2)
        throw std::runtime_error("cannot print a row");
    return out << "row " << r.number;
}

} // namespace

QUORT_AUTO_TEST_CASE(context_printer_throws)
{
    QUORT_INFO("reading");
    QUORT_INFO(row{2});
    QUORT_CHECK(1 == 2);
    QUORT_ERROR("not reached");
}

QUORT_AUTO_TEST_CASE(passes_with_a_throwing_context)
{
    QUORT_INFO(row{2});
    QUORT_CHECK(1 == 1);
}

QUORT_DATA_TEST_CASE(sample_printer_throws, data::values(row{1}, row{2}), r) { QUORT_CHECK(r.number == 1); }

QUORT_AUTO_TEST_CASE(after) { QUORT_CHECK(true); }
