// A tree for --list_tests=json: names with every character a path escapes
// or a JSON string must, a byte that is not UTF-8, labels, a disabled case
// and time limits, in cases built by hand (with and without a known place)
// and in registered ones of every kind. check_json_listing.py knows the
// line of each macro and call below; keep them where they are.
#include <quort/test/unit_test.hpp>

namespace ut = quort::unit_test;

namespace {

void passes() {}

struct counter {
    int count = 0;
};

} // namespace

ut::test_suite* init_unit_test_suite(int, char*[])
{
    ut::test_suite* master = QUORT_TEST_SUITE("Listing \"quoted\" \\ caf\xc3\xa9");
    ut::test_suite* odd = QUORT_TEST_SUITE("a/b,c*");
    odd->add(ut::ut_detail::make_test_case(ut::callback0<ut::ut_detail::unused>(&passes), "tab\there"));
    ut::test_case* unplaced = new ut::test_case("bad \xff byte", ut::callback0<ut::ut_detail::unused>(&passes));
    unplaced->labels.push_back("by hand");
    odd->add(unplaced, 0, 7);
    master->add(odd);
    ut::test_case* by_macro = QUORT_TEST_CASE(&passes);
    by_macro->disabled = true;
    master->add(by_macro);
    master->add(ut::ut_detail::make_test_case(ut::callback0<ut::ut_detail::unused>(&passes), "\"q\" \\ \x01\n?!@"));
    return master;
}

QUORT_AUTO_TEST_SUITE(registered, ut::label("suite label"))
QUORT_AUTO_TEST_CASE(inherits_label) {}
QUORT_AUTO_TEST_CASE(own_labels, ut::label("two words"), ut::label("semi;colon"), ut::label("t\tb\xfe")) {}
QUORT_AUTO_TEST_CASE(limited, ut::timeout(30)) {}
QUORT_AUTO_TEST_CASE(switched_off, ut::disabled()) {}
QUORT_AUTO_TEST_SUITE_END()

QUORT_FIXTURE_TEST_CASE(with_fixture, counter) { QUORT_CHECK_EQUAL(count, 0); }

QUORT_DATA_TEST_CASE(samples, ut::data::values(1, 2), value) { QUORT_CHECK(value > 0); }

QUORT_TEMPLATE_TEST_CASE(typed, T, int, long) { QUORT_CHECK(T() == 0); }

QUORT_FIXTURE_TEST_SUITE(fixture_suite, counter)
QUORT_AUTO_TEST_CASE(in_fixture_suite, ut::timeout(5)) { QUORT_CHECK_EQUAL(count, 0); }
QUORT_AUTO_TEST_SUITE_END()

// Samples as the log prints them, a text that JSON escapes, a printer that
// throws; a type as the compiler names it.
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>

struct unprintable {};

std::ostream& operator<<(std::ostream&, unprintable const&) { throw std::runtime_error("cannot print a row"); }

QUORT_DATA_TEST_CASE(rows, ut::data::zip(ut::data::values(2), ut::data::values(3), ut::data::values(6)), a, b, c)
{
    QUORT_CHECK_EQUAL(a * b, c);
}
QUORT_DATA_TEST_CASE(texts, ut::data::values(std::string("say \"hi\"\n\\")), text) { QUORT_CHECK(!text.empty()); }
QUORT_DATA_TEST_CASE(unprintables, ut::data::values(unprintable()), value) { (void)value; }

using pairs = ut::type_list<std::pair<int, long>>;
QUORT_TEMPLATE_LIST_TEST_CASE(listed_types, T, pairs) { QUORT_CHECK(T().first == 0); }
