#ifndef QUORT_TEST_UNIT_TEST_SUITE_HPP
#define QUORT_TEST_UNIT_TEST_SUITE_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/callback.hpp>
#include <quort/test/fwd_decl.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace quort {
namespace unit_test {

// What every node of the test tree has. Units register themselves from their
// constructors; the registry owns them and deletes them at exit.
class test_unit {
public:
    static constexpr test_unit_type type_mask = any_unit;

    test_unit(const_string name, test_unit_type t);
    // A unit is its place in the tree: it is neither copied nor deleted as a
    // unit, the registry deleting each as what it is.
    test_unit(test_unit const&) = delete;
    test_unit& operator=(test_unit const&) = delete;

    void depends_on(test_unit* tu);
    bool check_dependencies() const;
    // The ids of the units this one depends on, in the order recorded.
    std::vector<unit_id> const& dependency_ids() const { return m_dependency_ids; }

    test_unit_type const type;
    const_string const type_name;
    unit_id id;
    std::string name;
    unsigned int timeout;
    counter_type expected_failures;
    // Names to select units by, in the order given.
    std::vector<std::string> labels;
    // A disabled unit stays in the tree and is reported as skipped, but does
    // not run unless the filter names it; everything in a disabled suite is
    // disabled too.
    bool disabled;
    // Where the unit was registered: the file as __FILE__ gives it, which
    // must live as long as the program, and the line. Null and 0 where that
    // is not known, as for a unit built by its constructor; a registering
    // macro or make_test_case sets them.
    char const* source_file;
    std::uint32_t source_line;

protected:
    ~test_unit() = default;

private:
    std::vector<unit_id> m_dependency_ids;
};

class test_case : public test_unit {
public:
    static constexpr test_unit_type type_mask = case_unit;

    test_case(const_string name, callback0<ut_detail::unused> const& test_func);

    callback0<ut_detail::unused> const& test_func() const { return m_test_body; }

private:
    callback0<ut_detail::unused> m_test_body;
};

// A source of units for test_suite::add; next_unit() returns null when done.
class test_unit_generator {
public:
    virtual test_unit* next_unit() const = 0;
    virtual ~test_unit_generator() = default;
};

class test_suite : public test_unit {
public:
    static constexpr test_unit_type type_mask = suite_unit;

    explicit test_suite(const_string name);
    virtual ~test_suite();

    // For both numbers, 0 means: keep the unit's own value.
    void add(test_unit* tu, counter_type expected_failures = 0, unsigned int timeout = 0);
    void add(test_unit_generator const& gen, unsigned int timeout = 0);

private:
    friend void traverse_test_tree(test_suite const&, test_tree_visitor&);

    std::vector<unit_id> m_child_ids;
};

namespace ut_detail {

// Drops one leading '&', which a name taken from a function address carries.
std::string normalize_test_case_name(const_string name);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
