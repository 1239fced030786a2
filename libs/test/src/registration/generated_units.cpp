#include "registration/generated_units.hpp"

#include <quort/test/detail/data_sets.hpp>
#include <quort/test/execution_monitor.hpp>
#include <quort/test/unit_test_parameters.hpp>

#include "config/setup_error.hpp"

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

class case_list final : public generated_cases {
public:
    void add(std::string const& name, callback0<unused> const& body) override
    {
        cases.push_back({name, body, nullptr, callback0<std::string>()});
    }
    void add_detail(char const* key, callback0<std::string> const& text) override
    {
        if (cases.empty())
            return;
        cases.back().detail_key = key;
        cases.back().detail = text;
    }

    std::vector<generated_case> cases;
};

} // namespace

std::vector<generated_case> generate_cases(case_generator const& generator, char const* kind, std::string const& path)
{
    std::string const unit = std::string(kind) + " \"" + path + "\"";
    case_list made;
    std::string mistake;
    execution_monitor monitor;
    try {
        monitor.execute(callback0<int>([&] {
                            try {
                                generator.make_cases(made);
                            } catch (generation_error const& error) {
                                mistake = error.text();
                            }
                            return 0;
                        }),
                        runtime_config::catch_sys_errors(), 0);
    } catch (execution_exception const& ex) {
        throw setup_error(unit + " failed to make its data: " + std::string(ex.what().begin(), ex.what().size()));
    }
    if (!mistake.empty())
        throw setup_error(unit + " " + mistake);
    if (made.cases.empty())
        throw setup_error(unit + " has an empty data set");
    return std::move(made.cases);
}

} // namespace ut_detail

namespace data {
namespace sample_detail {

void check_zip_sizes(std::vector<std::size_t> const& sizes)
{
    bool same = true;
    for (std::size_t size : sizes)
        same = same && size == sizes.front();
    if (same)
        return;
    std::string text = "zips data sets of different sizes: ";
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (i != 0)
            text += i + 1 == sizes.size() ? " and " : ", ";
        text += std::to_string(sizes[i]);
    }
    throw ut_detail::generation_error(text);
}

} // namespace sample_detail
} // namespace data
} // namespace unit_test
} // namespace quort
