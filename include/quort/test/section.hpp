#ifndef QUORT_TEST_SECTION_HPP
#define QUORT_TEST_SECTION_HPP

// Sections of a test case's body, nested to any depth:
//
//   QUORT_FIXTURE_TEST_CASE(stack_ops, stack_fixture) {
//       QUORT_REQUIRE(s.empty());
//       QUORT_SECTION("push") {
//           s.push(1);
//           QUORT_SECTION("then pop") { s.pop(); QUORT_CHECK(s.empty()); }
//           QUORT_SECTION("then top") { QUORT_CHECK_EQUAL(s.top(), 1); }
//       }
//       QUORT_SECTION("clear") { s.clear(); }
//   }
//
// The body runs once for each leaf section, in the order written, each run
// from the top with a fresh fixture; every warning and failure made inside
// a section shows its path ("section: push / then pop"). A body with no
// section runs once. The name is streamed as a check's message is.
#include <quort/test/wrap_stringstream.hpp>

#include <cstdint>
#include <exception>
#include <string>

namespace quort {
namespace unit_test {
namespace ut_detail {

// A section met by the body of the running test case: true when this run
// enters it. Outside a test case's body, or on another thread than the
// case's, it is reported as a failed check and not entered.
bool enter_section(char const* file, std::uint32_t line, std::string const& name);
// The innermost section entered ends; unwinding when an exception leaves it.
void leave_section(bool unwinding);

// The section of the block after QUORT_SECTION, entered while it lives when
// the run enters it.
class section_scope {
public:
    template <typename F>
    section_scope(char const* file, std::uint32_t line, F const& name)
        : m_exceptions(std::uncaught_exceptions()),
          m_entered(false)
    {
        wrap_stringstream text;
        name(text);
        m_entered = enter_section(file, line, text.str());
    }
    ~section_scope()
    {
        if (m_entered)
            leave_section(std::uncaught_exceptions() > m_exceptions);
    }

    section_scope(section_scope const&) = delete;
    section_scope& operator=(section_scope const&) = delete;

    explicit operator bool() const { return m_entered; }

private:
    int m_exceptions;
    bool m_entered;
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#define QUORT_SECTION_CAT_I_(a, b) a##b
#define QUORT_SECTION_CAT_(a, b) QUORT_SECTION_CAT_I_(a, b)
#define QUORT_SECTION_NAME_ QUORT_SECTION_CAT_(quort_section_, __LINE__)

// QUORT_SECTION(name) { block }: the block is a section of the test case.
#define QUORT_SECTION(M)                                                                                               \
    if (::quort::unit_test::ut_detail::section_scope const QUORT_SECTION_NAME_(                                        \
            __FILE__, __LINE__, [&](::quort::wrap_stringstream& quort_section_out_) { quort_section_out_ << M; });     \
        !QUORT_SECTION_NAME_) {                                                                                        \
    } else

#endif
