/*
 * Carries a test unit's options from their declaration into its unit_settings. The free functions
 * build a decorator from a kind and the value that kind needs, and apply_to later writes it into
 * the settings. Decorators are applied in order, so a later timeout or expected_failures replaces
 * an earlier one, while dependencies, labels and preconditions accumulate.
 */
#include <quort/test/decorator.hpp>

#include <algorithm>

namespace quort {
namespace unit_test {

decorator::decorator(kind k, counter_type number, const_string text)
    : m_kind(k),
      m_number(number),
      m_text(text.begin(), text.size())
{}

template class callback0<test_tools::predicate_result>;

decorator::decorator(decorator const& other) = default;
decorator::~decorator() = default;

decorator::decorator(ut_detail::precondition_check const& condition)
    : m_kind(k_precondition),
      m_number(0),
      m_condition(condition)
{}

void decorator::apply_to(ut_detail::unit_settings& settings) const
{
    switch (m_kind) {
        // A timeout of 0 counts as unset when the tree is built, so the unit takes the limit of
        // the suite around it.
        case k_timeout: settings.timeout = m_number; break;
        case k_expected_failures: settings.expected_failures = m_number; break;
        case k_depends_on: settings.dependencies.push_back(m_text); break;
        case k_label:
            // A repeated label keeps its first position: "a", "b", "a" leaves "a", "b".
            if (std::find(settings.labels.begin(), settings.labels.end(), m_text) == settings.labels.end())
                settings.labels.push_back(m_text);
            break;
        case k_disabled: settings.disabled = true; break;
        case k_precondition: settings.preconditions.push_back(m_condition); break;
    }
}

decorator timeout(unsigned int seconds) { return decorator(decorator::k_timeout, seconds, const_string()); }

decorator expected_failures(counter_type failures)
{
    return decorator(decorator::k_expected_failures, failures, const_string());
}

decorator depends_on(const_string path) { return decorator(decorator::k_depends_on, 0, path); }

decorator label(const_string name) { return decorator(decorator::k_label, 0, name); }

decorator disabled() { return decorator(decorator::k_disabled, 0, const_string()); }

decorator precondition(ut_detail::precondition_check const& condition) { return decorator(condition); }

} // namespace unit_test
} // namespace quort
