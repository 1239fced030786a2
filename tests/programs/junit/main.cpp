// A tree chosen by the first argument, for the runs that write a JUnit file:
//   pass      - two passing cases in the master suite
//   checks    - failed checks, a message and a warning
//   exception - a failed check, then an exception
//   violation - a memory access violation, which ends the run
//   timeout   - a case that runs past its time limit, and one after it
//   expected  - expected failures met, exceeded and not reached
//   skipped   - a case and a suite whose dependency fails
//   nested    - suites in suites, one empty, one with suites only
//   disabled  - a disabled case and a disabled suite beside a case that runs
//   names     - names and texts with every XML special character, control
//               bytes, invalid UTF-8 and the characters a suite path escapes
#include "../../support/deliberate_faults.hpp"

#include <quort/test/unit_test.hpp>

#include <cstring>
#include <stdexcept>

using namespace quort::unit_test;

namespace {

// Volatile, so that the compiler cannot see how the checks come out.
int volatile s_one = 1;

void passes()
{
    QUORT_CHECK(s_one == 1);
    QUORT_CHECK_EQUAL(s_one + 1, 2);
}

void fails_twice()
{
    QUORT_MESSAGE("about to check");
    QUORT_WARN(s_one == 2);
    QUORT_CHECK_EQUAL(s_one, 2);
    QUORT_CHECK(s_one == 1);
    QUORT_CHECK_MESSAGE(s_one == 3, "one is " << s_one);
}

void fails_then_throws()
{
    QUORT_CHECK(s_one == 2);
    throw std::runtime_error("gave up");
}

void fails_then_faults()
{
    QUORT_CHECK(s_one == 2);
    quort_tests::write_through_null();
}

void fails_once() { QUORT_CHECK(s_one == 2); }

void fails_twice_quietly()
{
    QUORT_CHECK(s_one == 2);
    QUORT_CHECK(s_one == 3);
}

void requires_and_stops()
{
    QUORT_REQUIRE(s_one == 2);
    QUORT_CHECK(s_one == 1);
}

void odd_texts()
{
    QUORT_ERROR("bell\a, escape\x1B, <&>\"', bad \xC0\xAF, fine \xC3\xA9");
    QUORT_MESSAGE("tab\tand line\nin a message\x01");
}

test_case* make_case(char const* name, void (*body)())
{
    return new test_case(name, callback0<ut_detail::unused>(body));
}

test_suite* pass()
{
    test_suite* master = new test_suite("JUnit");
    master->add(make_case("one", &passes));
    master->add(make_case("two", &passes));
    return master;
}

test_suite* checks()
{
    test_suite* master = new test_suite("JUnit");
    master->add(make_case("fails twice", &fails_twice));
    master->add(make_case("requires", &requires_and_stops));
    master->add(make_case("passes", &passes));
    return master;
}

test_suite* exception()
{
    test_suite* master = new test_suite("JUnit");
    master->add(make_case("throws", &fails_then_throws));
    master->add(make_case("after", &passes));
    return master;
}

test_suite* violation()
{
    test_suite* master = new test_suite("JUnit");
    test_suite* inner = new test_suite("inner");
    inner->add(make_case("before", &passes));
    inner->add(make_case("faults", &fails_then_faults));
    inner->add(make_case("not reached", &passes));
    master->add(inner);
    master->add(make_case("not reached either", &passes));
    return master;
}

test_suite* timeout()
{
    test_suite* master = new test_suite("JUnit");
    master->add(make_case("spins", &quort_tests::spin_forever), 0, 1);
    master->add(make_case("after", &passes));
    return master;
}

test_suite* expected()
{
    test_suite* master = new test_suite("JUnit");
    master->add(make_case("two of two", &fails_twice_quietly), 2);
    master->add(make_case("none of one", &passes), 1);
    master->add(make_case("two of one", &fails_twice_quietly), 1);
    return master;
}

test_suite* skipped()
{
    test_suite* master = new test_suite("JUnit");
    test_case* base = make_case("base", &fails_once);
    test_case* dependent = make_case("dependent", &passes);
    dependent->depends_on(base);
    test_suite* later = new test_suite("later");
    later->add(make_case("first", &passes));
    test_suite* deeper = new test_suite("deeper");
    deeper->add(make_case("second", &passes));
    later->add(deeper);
    later->depends_on(base);
    master->add(base);
    master->add(dependent);
    master->add(later);
    master->add(make_case("independent", &passes));
    return master;
}

test_suite* nested()
{
    test_suite* master = new test_suite("JUnit");
    master->add(make_case("top", &passes));
    test_suite* parsing = new test_suite("parsing");
    parsing->add(make_case("numbers", &passes));
    test_suite* unicode = new test_suite("unicode");
    unicode->add(make_case("accents", &passes));
    unicode->add(make_case("fails", &fails_once));
    parsing->add(unicode);
    parsing->add(make_case("words", &passes));
    master->add(parsing);
    master->add(new test_suite("empty"));
    test_suite* holder = new test_suite("holder");
    test_suite* leaf = new test_suite("leaf");
    leaf->add(make_case("deep", &passes));
    holder->add(leaf);
    master->add(holder);
    return master;
}

test_suite* disabled()
{
    test_suite* master = new test_suite("JUnit");
    master->add(make_case("runs", &passes));
    test_case* off = make_case("off", &fails_once);
    off->disabled = true;
    master->add(off);
    test_suite* parked = new test_suite("parked");
    parked->add(make_case("first", &fails_once));
    parked->add(make_case("second", &passes));
    parked->disabled = true;
    master->add(parked);
    return master;
}

test_suite* names()
{
    test_suite* master = new test_suite("JUnit <&> \"quoted\" 'single'");
    test_suite* odd = new test_suite("a/b,c*d?e!f@g\\h");
    odd->add(make_case("tab\tbell\a unit\x1F <&>\"' bad \xFF fine \xC3\xA9", &odd_texts));
    master->add(odd);
    master->add(make_case("dots.in.a name", &passes));
    return master;
}

} // namespace

test_suite* init_unit_test_suite(int argc, char* argv[])
{
    struct mode {
        char const* name;
        test_suite* (*make)();
    };
    mode const modes[] = {{"pass", &pass},           {"checks", &checks},   {"exception", &exception},
                          {"violation", &violation}, {"timeout", &timeout}, {"expected", &expected},
                          {"skipped", &skipped},     {"nested", &nested},   {"disabled", &disabled},
                          {"names", &names}};
    for (mode const& m : modes)
        if (argc > 1 && std::strcmp(argv[1], m.name) == 0)
            return m.make();
    return nullptr;
}
