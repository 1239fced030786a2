// Units named like what the code around them uses: cases (plain, data and
// typed) named like the function each tests, called unqualified; suites named like a type,
// a namespace and a function of the file; a suite reopened, whose helpers
// its cases reach by name and code outside it through the suite's
// namespace. The tree keeps the names as written.
#include <quort/test/unit_test.hpp>

#include <cstddef>
#include <string>

namespace textkit {

class ring {
public:
    explicit ring(int size) : m_size(size) {}
    int size() const { return m_size; }

private:
    int m_size;
};

template <typename T>
T narrow(double value)
{
    return static_cast<T>(value);
}

namespace detail {
inline int version() { return 7; }
} // namespace detail

} // namespace textkit

using textkit::narrow;
using textkit::ring;

namespace {

std::size_t count_words(std::string const& text)
{
    std::size_t words = 0;
    bool in_word = false;
    for (char const c : text) {
        if (c != ' ' && !in_word)
            ++words;
        in_word = c != ' ';
    }
    return words;
}

} // namespace

QUORT_AUTO_TEST_CASE(narrow) { QUORT_CHECK_EQUAL(narrow<int>(2.5), 3); }

QUORT_AUTO_TEST_SUITE(ring)

int twice(int n) { return 2 * n; }

QUORT_AUTO_TEST_CASE(size)
{
    ring const r(3);
    QUORT_CHECK_EQUAL(r.size(), 3);
}

QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(textkit)

QUORT_AUTO_TEST_CASE(version) { QUORT_CHECK_EQUAL(textkit::detail::version(), 8); }

QUORT_AUTO_TEST_SUITE(ring)

QUORT_AUTO_TEST_CASE(ring) { QUORT_CHECK_EQUAL(ring(4).size(), 4); }

QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(count_words)

QUORT_AUTO_TEST_CASE(two) { QUORT_CHECK_EQUAL(count_words(" a  b "), 2u); }

QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(ring)

QUORT_AUTO_TEST_CASE(reopened) { QUORT_CHECK_EQUAL(twice(2), 5); }

QUORT_AUTO_TEST_SUITE_END()

namespace {

int twice_from_outside(int n) { return quort_suite_ring::twice(n); }

} // namespace

QUORT_AUTO_TEST_CASE(from_outside) { QUORT_CHECK_EQUAL(twice_from_outside(3), 6); }

QUORT_AUTO_TEST_SUITE(textkit)

QUORT_TEMPLATE_TEST_CASE(narrow, T, int, long) { QUORT_CHECK_EQUAL(narrow<T>(1.5), T(1)); }

QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(ring)

QUORT_DATA_TEST_CASE(twice, quort::unit_test::data::values(1, 3), n) { QUORT_CHECK_EQUAL(twice(n), 2); }

QUORT_AUTO_TEST_SUITE_END()
