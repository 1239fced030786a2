#ifndef QUORT_TEST_DECORATOR_HPP
#define QUORT_TEST_DECORATOR_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/callback.hpp>
#include <quort/test/fwd_decl.hpp>
#include <quort/test/predicate_result.hpp>

#include <string>
#include <vector>

namespace quort {
namespace unit_test {

namespace ut_detail {

// Tells whether a test case can run here; a false result's message says why
// not.
using precondition_check = callback0<test_tools::predicate_result>;

// What the decorators of one registered unit ask for. A suite's timeout and
// labels are the defaults of the cases it holds; a disabled suite disables
// everything in it.
struct unit_settings {
    unsigned int timeout = 0;
    counter_type expected_failures = 0;
    // In the order given, each once.
    std::vector<std::string> labels;
    // Paths from the master suite down, '/'-separated.
    std::vector<std::string> dependencies;
    bool disabled = false;
    // In the order given; a suite's hold for every case in it.
    std::vector<precondition_check> preconditions;
};

} // namespace ut_detail

extern template class callback0<test_tools::predicate_result>;

// One setting given after the name of a registered test case or suite:
//   QUORT_AUTO_TEST_CASE(name, quort::unit_test::timeout(2), quort::unit_test::label("slow"))
class decorator {
public:
    // Out of line, so that a test file instantiates nothing of the members.
    decorator(decorator const& other);
    ~decorator();

    void apply_to(ut_detail::unit_settings& settings) const;

private:
    enum kind { k_timeout, k_expected_failures, k_depends_on, k_label, k_disabled, k_precondition };

    decorator(kind k, counter_type number, const_string text);
    explicit decorator(ut_detail::precondition_check const& condition);

    friend decorator timeout(unsigned int seconds);
    friend decorator expected_failures(counter_type failures);
    friend decorator depends_on(const_string path);
    friend decorator label(const_string name);
    friend decorator disabled();
    friend decorator precondition(ut_detail::precondition_check const& condition);

    kind m_kind;
    counter_type m_number;
    std::string m_text;
    ut_detail::precondition_check m_condition;
};

// Time limit of a test case in whole seconds; 0 means none.
decorator timeout(unsigned int seconds);
// Failed checks the unit may have and still pass.
decorator expected_failures(counter_type failures);
// Runs the unit only when the unit at this path, from the master suite down
// with '/' between the names, has passed. The path must name a unit once
// every unit is registered, or the program stops before any case runs.
decorator depends_on(const_string path);
// A name to select units by; a unit may have any number.
decorator label(const_string name);
// The unit stays in the tree and is reported as skipped, but does not run
// unless the filter names it by its path.
decorator disabled();
// Called before the test case runs, or before each case of a suite runs: a
// callable returning bool or a quort::test_tools::predicate_result. False
// skips the case, with the result's message or "precondition failed".
decorator precondition(ut_detail::precondition_check const& condition);

} // namespace unit_test
} // namespace quort

#endif
