#include <quort/test/decorator.hpp>
#include <quort/test/detail/auto_registrar.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "registration/auto_registry.hpp"
#include "config/setup_error.hpp"
#include "tree/unit_index.hpp"

#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// A unit registered at namespace scope.
struct registered_unit {
    std::string name;
    bool is_suite;
    callback0<unused> body;
    unit_settings settings;
    // In the order of registration.
    std::vector<std::unique_ptr<registered_unit>> children;
};

struct auto_registry {
    auto_registry() { open_suites.push_back(&root); }

    // Stands for the master suite, which does not exist yet.
    registered_unit root{std::string(), true, callback0<unused>(), unit_settings(), {}};
    // The suites whose openers ran and whose closers did not yet, innermost
    // last. Each file opens and closes its suites in balance (the braces of
    // their namespaces see to it), and the files are initialised one after
    // the other.
    std::vector<registered_unit*> open_suites;
};

// Registration happens during static initialisation, in any file's order.
auto_registry& registry()
{
    static auto_registry the_registry;
    return the_registry;
}

void apply(std::initializer_list<decorator> decorators, unit_settings& settings)
{
    for (decorator const& d : decorators)
        d.apply_to(settings);
}

bool holds_test_case(registered_unit const& unit)
{
    for (auto const& child : unit.children)
        if (!child->is_suite || holds_test_case(*child))
            return true;
    return false;
}

// What a unit takes from the suites above it where it sets nothing itself.
struct suite_defaults {
    unsigned int timeout;
    std::vector<std::string> const* labels;
    bool disabled;
};

// A dependency to resolve once the whole tree is built.
struct pending_dependency {
    test_unit* unit;
    std::string unit_path;
    std::string target_path;
};

std::string child_path(std::string path, std::string const& name)
{
    append_to_path(path, name);
    return path;
}

// Builds the unit and everything under it. Children join their suite before
// the suite joins its parent, so that every suite's expected failures count
// those of its whole subtree.
test_unit* build(registered_unit const& unit, suite_defaults const& inherited, std::string const& path,
                 std::vector<pending_dependency>& dependencies)
{
    unit_settings const& own = unit.settings;
    // The monitor takes a time limit as an int and arms only a positive one:
    // a larger limit, or a negative one made unsigned, would be no limit.
    unsigned int const max_timeout = static_cast<unsigned int>(std::numeric_limits<int>::max());
    if (own.timeout > max_timeout)
        throw setup_error(std::string("test ") + (unit.is_suite ? "suite" : "case") + " \"" + path + "\" has timeout(" +
                          std::to_string(own.timeout) + "), more than the " + std::to_string(max_timeout) +
                          " seconds a time limit can be");
    suite_defaults const defaults{own.timeout != 0 ? own.timeout : inherited.timeout,
                                  own.labels.empty() ? inherited.labels : &own.labels,
                                  inherited.disabled || own.disabled};

    test_unit* built;
    if (unit.is_suite) {
        test_suite* const suite = new test_suite(unit.name);
        for (auto const& child : unit.children)
            suite->add(build(*child, defaults, child_path(path, child->name), dependencies),
                       child->settings.expected_failures, 0);
        built = suite;
    } else {
        built = new test_case(unit.name, unit.body);
    }

    built->timeout = defaults.timeout;
    built->labels = *defaults.labels;
    built->disabled = defaults.disabled;
    for (std::string const& target : own.dependencies)
        dependencies.push_back({built, path, target});
    return built;
}

} // namespace

auto_case_registrar::auto_case_registrar(const_string name, callback0<unused> const& body,
                                         std::initializer_list<decorator> decorators)
{
    auto unit = std::make_unique<registered_unit>(
        registered_unit{std::string(name.begin(), name.size()), false, body, unit_settings(), {}});
    apply(decorators, unit->settings);
    registry().open_suites.back()->children.push_back(std::move(unit));
}

auto_suite_opener::auto_suite_opener(const_string name, std::initializer_list<decorator> decorators)
{
    auto_registry& reg = registry();
    registered_unit& parent = *reg.open_suites.back();

    registered_unit* suite = nullptr;
    for (auto const& child : parent.children)
        if (child->is_suite && child->name == name)
            suite = child.get();
    if (!suite) {
        parent.children.push_back(std::make_unique<registered_unit>(
            registered_unit{std::string(name.begin(), name.size()), true, callback0<unused>(), unit_settings(), {}}));
        suite = parent.children.back().get();
    }

    apply(decorators, suite->settings);
    reg.open_suites.push_back(suite);
}

auto_suite_closer::auto_suite_closer() { registry().open_suites.pop_back(); }

test_case* make_test_case(callback0<unused> const& body, const_string function_text)
{
    return new test_case(normalize_test_case_name(function_text), body);
}

bool has_registered_test_case() { return holds_test_case(registry().root); }

std::string default_master_suite_name(int argc, char* argv[])
{
    if (argc < 1 || !argv[0])
        return "Test Program";
    char const* const slash = std::strrchr(argv[0], '/');
    return slash ? slash + 1 : argv[0];
}

void join_registered_units(test_suite& master)
{
    registered_unit const& root = registry().root;
    if (root.children.empty())
        return;

    std::vector<std::string> const no_labels;
    suite_defaults const top{0, &no_labels, false};
    std::vector<pending_dependency> dependencies;
    for (auto const& child : root.children)
        master.add(build(*child, top, child->name, dependencies), child->settings.expected_failures, 0);

    if (dependencies.empty())
        return;
    unit_index const index(master);
    unit_path_lookup const units(index);
    for (pending_dependency const& dependency : dependencies) {
        test_unit const* const target = units.find(dependency.target_path);
        if (!target) {
            const_string const kind = dependency.unit->type_name;
            throw setup_error("test " + std::string(kind.begin(), kind.size()) + " \"" + dependency.unit_path +
                              "\" depends on \"" + dependency.target_path + "\", which names no test unit");
        }
        // The registry holds every unit as constant; depends_on reads only the id.
        dependency.unit->depends_on(const_cast<test_unit*>(target));
    }
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
