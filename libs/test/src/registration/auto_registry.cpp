#include <quort/test/decorator.hpp>
#include <quort/test/detail/auto_registrar.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "registration/auto_registry.hpp"
#include "tree/case_details.hpp"
#include "registration/generated_units.hpp"
#include "registration/preconditions.hpp"
#include "config/setup_error.hpp"
#include "tree/unit_index.hpp"

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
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
    // A suite of generated cases, each with the settings above, has one.
    case_generator const* generator = nullptr;
    char const* kind = nullptr;
    // The place of the macro that registered it.
    char const* file = nullptr;
    std::uint32_t line = 0;
};

// The decorators of a QUORT_DECORATE, waiting for the next unit of its file.
struct pending_decorators {
    char const* file;
    std::uint32_t line;
    std::vector<decorator> decorators;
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
    std::optional<pending_decorators> pending;
    // Mistakes found while registering, reported when the units join.
    std::vector<std::string> errors;
};

// Registration happens during static initialisation, in any file's order.
auto_registry& registry()
{
    static auto_registry the_registry;
    return the_registry;
}

void note_unused_decorators(auto_registry& reg)
{
    reg.errors.push_back("QUORT_DECORATE at " + std::string(reg.pending->file) + "(" +
                         std::to_string(reg.pending->line) + ") is followed by no test unit in its file");
    reg.pending.reset();
}

// Applies the unit's decorators: those of a QUORT_DECORATE before it in its
// file, then its own.
void apply_decorators(unit_settings& settings, std::initializer_list<decorator> decorators, char const* file)
{
    auto_registry& reg = registry();
    if (reg.pending && std::strcmp(reg.pending->file, file) != 0)
        note_unused_decorators(reg);
    if (reg.pending) {
        for (decorator const& d : reg.pending->decorators)
            d.apply_to(settings);
        reg.pending.reset();
    }
    for (decorator const& d : decorators)
        d.apply_to(settings);
}

void add_unit(std::string name, bool is_suite, callback0<unused> const& body,
              std::initializer_list<decorator> decorators, char const* file, std::uint32_t line)
{
    auto unit =
        std::make_unique<registered_unit>(registered_unit{std::move(name), is_suite, body, unit_settings(), {}});
    unit->file = file;
    unit->line = line;
    apply_decorators(unit->settings, decorators, file);
    registry().open_suites.back()->children.push_back(std::move(unit));
}

bool holds_test_case(registered_unit const& unit)
{
    for (auto const& child : unit.children)
        if (!child->is_suite || child->generator || holds_test_case(*child))
            return true;
    return false;
}

// What a unit takes from the suites above it where it sets nothing itself;
// the preconditions of the suites hold for every case in them.
struct suite_defaults {
    unsigned int timeout;
    std::vector<std::string> const* labels;
    bool disabled;
    std::vector<precondition_check> preconditions;
};

suite_defaults defaults_below(suite_defaults const& inherited, unit_settings const& own)
{
    suite_defaults defaults{own.timeout != 0 ? own.timeout : inherited.timeout,
                            own.labels.empty() ? inherited.labels : &own.labels, inherited.disabled || own.disabled,
                            inherited.preconditions};
    defaults.preconditions.insert(defaults.preconditions.end(), own.preconditions.begin(), own.preconditions.end());
    return defaults;
}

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

void set_up(test_unit& built, registered_unit const& unit, suite_defaults const& defaults, unit_settings const& own,
            std::string const& path, std::vector<pending_dependency>& dependencies)
{
    built.source_file = unit.file;
    built.source_line = unit.line;
    built.timeout = defaults.timeout;
    built.labels = *defaults.labels;
    built.disabled = defaults.disabled;
    for (std::string const& target : own.dependencies)
        dependencies.push_back({&built, path, target});
    if (built.type == case_unit)
        set_preconditions(built.id, defaults.preconditions);
}

test_case* build_case(registered_unit const& unit, std::string const& name, callback0<unused> const& body,
                      suite_defaults const& inherited, std::string const& path,
                      std::vector<pending_dependency>& dependencies)
{
    test_case* const built = new test_case(name, body);
    set_up(*built, unit, defaults_below(inherited, unit.settings), unit.settings, path, dependencies);
    return built;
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
    if (!unit.is_suite)
        return build_case(unit, unit.name, unit.body, inherited, path, dependencies);

    test_suite* const suite = new test_suite(unit.name);
    if (unit.generator) {
        // The unit's settings go to each case it makes; the suite has none.
        for (generated_case const& made : generate_cases(*unit.generator, unit.kind, path)) {
            test_case* const built =
                build_case(unit, made.name, made.body, inherited, child_path(path, made.name), dependencies);
            if (made.detail_key)
                record_case_detail(built->id, made.detail_key, made.detail);
            suite->add(built, own.expected_failures, 0);
        }
        set_up(*suite, unit, inherited, unit_settings(), path, dependencies);
        return suite;
    }
    suite_defaults const defaults = defaults_below(inherited, own);
    for (auto const& child : unit.children)
        suite->add(build(*child, defaults, child_path(path, child->name), dependencies),
                   child->is_suite && child->generator ? 0 : child->settings.expected_failures, 0);
    set_up(*suite, unit, defaults, own, path, dependencies);
    return suite;
}

} // namespace

auto_case_registrar::auto_case_registrar(const_string name, callback0<unused> const& body,
                                         std::initializer_list<decorator> decorators, char const* file,
                                         std::uint32_t line)
{
    add_unit(std::string(name.begin(), name.size()), false, body, decorators, file, line);
}

auto_suite_opener::auto_suite_opener(const_string name, std::initializer_list<decorator> decorators, char const* file,
                                     std::uint32_t line)
{
    auto_registry& reg = registry();
    registered_unit& parent = *reg.open_suites.back();

    registered_unit* suite = nullptr;
    for (auto const& child : parent.children)
        if (child->is_suite && !child->generator && child->name == name)
            suite = child.get();
    if (suite) {
        apply_decorators(suite->settings, decorators, file);
    } else {
        add_unit(std::string(name.begin(), name.size()), true, callback0<unused>(), decorators, file, line);
        suite = parent.children.back().get();
    }
    reg.open_suites.push_back(suite);
}

auto_suite_closer::auto_suite_closer() { registry().open_suites.pop_back(); }

auto_decorator::auto_decorator(std::initializer_list<decorator> decorators, char const* file, std::uint32_t line)
{
    auto_registry& reg = registry();
    if (reg.pending)
        note_unused_decorators(reg);
    reg.pending = pending_decorators{file, line, std::vector<decorator>(decorators)};
}

auto_generated_registrar::auto_generated_registrar(const_string name, char const* kind, case_generator const& generator,
                                                   char const* file, std::uint32_t line)
{
    add_unit(std::string(name.begin(), name.size()), true, callback0<unused>(), {}, file, line);
    registered_unit& unit = *registry().open_suites.back()->children.back();
    unit.generator = &generator;
    unit.kind = kind;
}

test_case* make_test_case(callback0<unused> const& body, const_string function_text, char const* file,
                          std::uint32_t line)
{
    test_case* const made = new test_case(normalize_test_case_name(function_text), body);
    made->source_file = file;
    made->source_line = line;
    return made;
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
    auto_registry& reg = registry();
    if (reg.pending)
        note_unused_decorators(reg);
    if (!reg.errors.empty())
        throw setup_error(reg.errors.front());

    registered_unit const& root = reg.root;
    forget_preconditions();
    if (root.children.empty())
        return;

    std::vector<std::string> const no_labels;
    suite_defaults const top{0, &no_labels, false, {}};
    std::vector<pending_dependency> dependencies;
    for (auto const& child : root.children)
        master.add(build(*child, top, child->name, dependencies),
                   child->is_suite && child->generator ? 0 : child->settings.expected_failures, 0);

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
