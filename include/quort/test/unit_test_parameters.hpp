#ifndef QUORT_TEST_UNIT_TEST_PARAMETERS_HPP
#define QUORT_TEST_UNIT_TEST_PARAMETERS_HPP

#include <quort/test/basic_cstring.hpp>

#include <typeinfo>

namespace quort {

// Thrown by lexical_cast when a text is not a whole value of the target type.
class bad_lexical_cast : public std::bad_cast {
public:
    bad_lexical_cast(std::type_info const& source, std::type_info const& target)
        : m_source(&source), m_target(&target)
    {
    }
    ~bad_lexical_cast() override;
    char const* what() const noexcept override;

    std::type_info const& source_type() const { return *m_source; }
    std::type_info const& target_type() const { return *m_target; }

private:
    std::type_info const* m_source;
    std::type_info const* m_target;
};

template <typename Target>
Target lexical_cast(unit_test::const_string text);

template <>
unsigned int lexical_cast<unsigned int>(unit_test::const_string text);

namespace unit_test {

enum log_level {
    ll_invalid = -1,
    ll_success = 0,
    ll_test_suite = 1,
    ll_message = 2,
    ll_warning = 3,
    ll_error = 4,
    ll_cpp_exception = 5,
    ll_system_error = 6,
    ll_fatal_error = 7,
    ll_nothing = 8
};

enum report_level { rl_confirm = 0, rl_short = 1, rl_detailed = 2, rl_no = 3, rl_invalid = 4 };

enum output_format { of_clf = 0, of_xml = 1 };

namespace runtime_config {

// Reads every parameter from the command line (name=value options, removed
// from argv once consumed) or else from the environment.
void init(int* argc, char** argv);

unit_test::log_level log_level();
bool no_result_code();
unit_test::report_level report_level();
const_string test_to_run();
bool save_pattern();
bool show_progress();
bool show_build_info();
bool catch_sys_errors();
output_format report_format();
output_format log_format();
long detect_memory_leak();
unsigned int random_seed();

} // namespace runtime_config
} // namespace unit_test
} // namespace quort

#endif
