#ifndef QUORT_TEST_DECORATOR_HPP
#define QUORT_TEST_DECORATOR_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/fwd_decl.hpp>

#include <string>
#include <vector>

namespace quort {
namespace unit_test {

namespace ut_detail {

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
};

} // namespace ut_detail

// One setting given after the name of a registered test case or suite:
//   QUORT_AUTO_TEST_CASE(name, quort::unit_test::timeout(2), quort::unit_test::label("slow"))
class decorator {
public:
    void apply_to(ut_detail::unit_settings& settings) const;

private:
    enum kind { k_timeout, k_expected_failures, k_depends_on, k_label, k_disabled };

    decorator(kind k, counter_type number, const_string text);

    friend decorator timeout(unsigned int seconds);
    friend decorator expected_failures(counter_type failures);
    friend decorator depends_on(const_string path);
    friend decorator label(const_string name);
    friend decorator disabled();

    kind m_kind;
    counter_type m_number;
    std::string m_text;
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

} // namespace unit_test
} // namespace quort

#endif
