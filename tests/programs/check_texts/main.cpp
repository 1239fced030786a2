// What the checks print for the expressions and values they are given. Each
// case is a run of its own, named by argv[1]: predicate argument texts as
// written; character pointers printed as addresses; signed characters;
// strings holding control characters; the closeness checks' values in the
// precision compared; containers and other standard types; control
// characters in the XML log and the XML report.
#include <quort/test/framework.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <array>
#include <cstddef>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

using namespace quort::unit_test;

namespace {

bool is_x(char c) { return c == 'x'; }
bool is_empty(char const* s) { return *s == '\0'; }
bool same_letter(char c, char const* s) { return c == *s; }
bool all_true(std::map<int, int> const& m, bool x, bool y) { return m.size() == 1 && x && y; }
bool none(std::vector<int> const& v) { return v.empty(); }
bool greater(int x, int y) { return x > y; }
bool is_blank(char const* s, int n, char c) { return *s == ' ' && n == 0 && c == ' '; }
// The first parameter's type admits only a null pointer, so n alone decides the result.
bool is_null(std::nullptr_t, std::size_t n) { return n == 0; }
// clang-format off
#define QUORT_CHECK_TEXTS_TWO_ONES 1, 1

// Each predicate here comes out false, so every check fails. The arguments hold commas, angle
// brackets and quotes in places where splitting their text at each comma would go wrong.
void predicate_args()
{
    int a = 1, b = 2, c = 3, d = 4;
    QUORT_CHECK_PREDICATE(is_x, ('\n'));
    QUORT_CHECK_PREDICATE(is_empty, ("say \"hi\", ok"));
    QUORT_CHECK_PREDICATE(same_letter, ('\'', "x"));
    // The < is a comparison that no > closes; taken for a bracket, it would join the last two
    // arguments. The map is empty, so size() == 1 already fails.
    QUORT_CHECK_PREDICATE(all_true, (std::map<int, int>{}, a < b, c == d));
    QUORT_CHECK_PREDICATE(all_true, (std::map<int, std::map<int, int>::mapped_type>{{1, 2}}, c > d, a<b));
    QUORT_CHECK_PREDICATE(none, (std::vector<int>{1, 2}));
    // Both arguments are 1, since 2 >> 1 is 1, and 1 > 1 is false. The >> is a shift, not two
    // closing brackets.
    QUORT_CHECK_PREDICATE(greater, (std::pair<int, int>(1, 2).first, b >> 1));
    // The raw string holds a comma and an unpaired double quote, and the quote in 1'000 separates
    // digits instead of opening a character literal.
    QUORT_CHECK_PREDICATE(is_blank, (R"(a, "b)", 1'000, ','));
    // One name is written, but it expands to two arguments, so the predicate gets 1 and 1.
    QUORT_CHECK_PREDICATE(greater, (QUORT_CHECK_TEXTS_TWO_ONES));
    QUORT_CHECK_PREDICATE(is_null, (nullptr, std::array<int, 2>{}.size()));
}
// clang-format on
void char_pointers()
{
    unsigned char u1[] = "hi";
    unsigned char u2[] = "hi";
    // No null ends this array, so printing a pointer to it as a string would read past its end.
    unsigned char unterminated[2] = {'h', 'i'};
    signed char s1[] = "hi";
    signed char s2[] = "hi";
    unsigned char* up1 = u1;
    unsigned char* up2 = u2;
    unsigned char const* ucp = unterminated;
    signed char* sp1 = s1;
    signed char const* scp = s2;
    QUORT_CHECK_EQUAL(up1, up2);
    QUORT_CHECK_EQUAL(ucp, up1);
    QUORT_CHECK_EQUAL(sp1, scp);
}

void signed_chars()
{
    signed char const bell = 7;
    signed char const letter = 'a';
    signed char const high = -128;
    QUORT_CHECK_EQUAL(bell, letter);
    QUORT_CHECK_EQUAL(high, letter);
}

void strings()
{
    // The length is given because construction from the literal alone would stop at the null and
    // keep only "a".
    std::string const nul("a\0b", 3);
    // Comparing a std::string with a literal reads the literal up to its first null: three
    // characters against the one in "a".
    QUORT_CHECK_EQUAL(nul, "a\0c");
    QUORT_CHECK_EQUAL(std::string_view(nul), std::string_view("a\0c", 3));
    QUORT_CHECK_EQUAL(std::string("\x1b[0m\x7f"), std::string("\x01"));
    QUORT_CHECK_EQUAL(std::string("tab\tend"), std::string("plain"));
    QUORT_CHECK_EQUAL(std::vector<std::string>{nul}, std::vector<std::string>());
}

void close_values()
{
    // Widened to double, 0.1f is about 0.1000000015, so the two differ by about 1.5e-9; rounded to
    // float they would be equal.
    QUORT_CHECK_CLOSE(0.1f, 0.1, 1e-7);
    QUORT_CHECK_CLOSE(0.1f, 0.2f, 1);
    QUORT_CHECK_CLOSE(1.0, 1.5, 0.1);
    QUORT_CHECK_SMALL(0.1f, 0.01);
    QUORT_CHECK_SMALL(0.5, 0.25);
}

// Printed as a character, the value 3 would be a control character.
enum class shade : unsigned char { dark = 3 };

// Has no output operator, and equality is false even for an object compared with itself.
struct opaque {
    bool operator==(opaque const&) const { return false; }
};

// A container of the test's own, reached through begin() and end().
struct digits {
    int values[3];
    int const* begin() const { return values; }
    int const* end() const { return values + 3; }
    // Comparing bytes is enough here, since the struct holds nothing but three ints.
    bool operator==(digits const& other) const { return std::memcmp(values, other.values, sizeof values) == 0; }
};

void ranges()
{
    QUORT_CHECK_EQUAL(std::vector<int>({1, 2, 3}), std::vector<int>({1, 2, 4}));
    std::map<int, std::string> const m1{{1, "one"}};
    std::map<int, std::string> const m2{{1, "uno"}, {2, "two"}};
    QUORT_CHECK_EQUAL(m1, m2);
    // The extra parentheses keep the preprocessor from splitting the arguments at the commas
    // inside the angle brackets and braces.
    QUORT_CHECK_EQUAL((std::array<char, 2>{{'a', '\1'}}), (std::array<char, 2>{{'a', 'b'}}));
    std::vector<int> many(40);
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i] = static_cast<int>(i);
    QUORT_CHECK_EQUAL(many, std::vector<int>());
    QUORT_CHECK_EQUAL((std::vector<std::vector<int>>{{1}, {}}), (std::vector<std::vector<int>>{{1, 2}}));
    QUORT_CHECK_EQUAL((digits{{1, 2, 3}}), (digits{{1, 2, 4}}));
    QUORT_CHECK_EQUAL(std::make_pair('\1', 2), std::make_pair('a', 2));
    QUORT_CHECK_EQUAL(std::make_tuple(1, 2, 3), std::make_tuple(1, 2, 4));
    QUORT_CHECK_EQUAL(std::optional<int>(1), std::optional<int>());
    // shade{} has the value 0, which no enumerator names.
    QUORT_CHECK_EQUAL(shade::dark, shade{});
    QUORT_CHECK_EQUAL(opaque(), opaque());
    QUORT_CHECK_PREDICATE(is_null, (nullptr, std::size_t{1}));
}

void control_characters()
{
    QUORT_CHECKPOINT("checkpoint \x02");
    QUORT_ERROR("bell \a, tab \t, newline \n, return \r, escape \x1b, delete \x7f, <&>");
    // 0x1f is the last control character before the space, 0x20.
    QUORT_CHECK_EQUAL(std::string("\x1f"), std::string(" "));
    // Must stay last: it leaves the body, so nothing after it would run.
    throw std::runtime_error("thrown \x03");
}

struct named_case {
    char const* name;
    void (*body)();
};

// control_characters has no row, because its case name differs from the argument that selects it.
named_case const cases[] = {
    {"predicate_args", &predicate_args}, {"char_pointers", &char_pointers},
    {"signed_chars", &signed_chars},     {"strings", &strings},
    {"close_values", &close_values},     {"ranges", &ranges},
};

} // namespace

test_suite* init_unit_test_suite(int argc, char* argv[])
{
    if (argc < 2)
        return nullptr;
    test_suite* master = new test_suite("Check texts");
    if (std::strcmp(argv[1], "control_characters") == 0) {
        // The space after \x01 is needed: c is a hexadecimal digit and would otherwise be read as
        // part of the escape.
        master->add(new test_case("control \x01 characters", callback0<ut_detail::unused>(&control_characters)));
        return master;
    }
    // A name that matches no row leaves the suite empty, whereas a missing argument returns null
    // above.
    for (named_case const& c : cases)
        if (std::strcmp(argv[1], c.name) == 0)
            master->add(new test_case(c.name, callback0<ut_detail::unused>(c.body)));
    return master;
}
