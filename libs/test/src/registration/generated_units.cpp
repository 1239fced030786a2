/*
 * Turns a data generator into a list of named cases and words the errors of data sets that cannot
 * be used. generate_cases runs the generator under the execution monitor with a case_list as its
 * sink; add_sample_case fills that sink with one body and one detail text per sample. A mistake in
 * the data travels as a generation_error up to generate_cases, which puts the unit's kind and path
 * before its text and throws a setup_error.
 */
#include "registration/generated_units.hpp"

#include <quort/test/data_test_case.hpp>
#include <quort/test/detail/data_sets.hpp>
#include <quort/test/execution_monitor.hpp>
#include <quort/test/unit_test_parameters.hpp>

#include "config/setup_error.hpp"

#include <utility>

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
        // A detail belongs to the case added last, so one that comes before any case is dropped.
        if (cases.empty())
            return;
        cases.back().detail_key = key;
        cases.back().detail = text;
    }

    std::vector<generated_case> cases;
};

// The case of one sample, which it owns; the sample is its context.
class sample_case final : public context_frame {
public:
    sample_case(sample_kind const& kind, void* sample) : context_frame(&compose), m_kind(kind), m_sample(sample) {}
    // The source gives up its sample, so however often the body is moved, destroy runs once for
    // it.
    sample_case(sample_case&& other) noexcept
        : context_frame(&compose),
          m_kind(other.m_kind),
          m_sample(std::exchange(other.m_sample, nullptr))
    {}
    sample_case(sample_case const&) = delete;
    sample_case& operator=(sample_case const&) = delete;
    sample_case& operator=(sample_case&&) = delete;
    ~sample_case()
    {
        if (m_sample)
            m_kind.destroy(m_sample);
    }

    void operator()() const
    {
        // Set at each run rather than on construction, since the body moves into its callback and
        // only its final address may serve as the context.
        set_case_context(this);
        m_kind.run(m_sample);
    }

private:
    static void compose(context_frame const& self, wrap_stringstream& out)
    {
        auto const& c = static_cast<sample_case const&>(self);
        out << "sample: " << c.m_kind.text(c.m_sample);
    }

    // Held by reference, so the kind must outlive each case made from it.
    sample_kind const& m_kind;
    void* m_sample;
};

} // namespace

void add_sample_case(generated_cases& cases, std::size_t index, sample_kind const& kind, void* sample)
{
    // Takes ownership first: if building the name or adding the case throws, the sample is still
    // destroyed. Index 0 gives the name "_0".
    sample_case body(kind, sample);
    cases.add("_" + std::to_string(index), callback0<unused>(std::move(body)));
    // The case keeps the sample where it is for as long as the tree lives.
    sample_kind const* const printer = &kind;
    // Captures plain pointers and owns nothing; the body added above is what keeps the sample
    // alive.
    cases.add_detail("sample", callback0<std::string>([printer, sample] { return printer->text(sample); }));
}

void data_case_generator::make_cases(generated_cases& cases) const { m_make(m_data, cases); }

std::vector<generated_case> generate_cases(case_generator const& generator, char const* kind, std::string const& path)
{
    std::string const unit = std::string(kind) + " \"" + path + "\"";
    case_list made;
    std::string mistake;
    execution_monitor monitor;
    try {
        monitor.execute(callback0<int>([&] {
                            try {
                                // Caught inside the monitored call, so that a mistake in the data
                                // keeps its own wording and is not reported as a failure to make
                                // the data.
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
    // The text follows the unit's name directly, which is why the generation_error texts below
    // start with a verb.
    if (!mistake.empty())
        throw setup_error(unit + " " + mistake);
    if (made.cases.empty())
        throw setup_error(unit + " has an empty data set");
    return std::move(made.cases);
}

} // namespace ut_detail

namespace data {
namespace sample_detail {

namespace {

std::string count_text(sample_count count) { return (count.more ? "more than " : "") + std::to_string(count.value); }

} // namespace

void check_sample_count(sample_count count)
{
    // With more set, value is only a lower bound, so the count is refused whatever the value.
    if (count.more || count.value > most_samples)
        throw ut_detail::generation_error("has " + count_text(count) + " samples; a data test case can have at most " +
                                          std::to_string(most_samples));
}

void check_zip_sizes(std::vector<sample_count> const& counts)
{
    // The flag counts too: 5 and "more than 5" differ. An empty list passes, as the loop never
    // reaches front().
    bool same = true;
    for (sample_count const count : counts)
        same = same && count.value == counts.front().value && count.more == counts.front().more;
    if (same)
        return;
    // Sizes 3, 5 and 4 read "3, 5 and 4".
    std::string text = "zips data sets of different sizes: ";
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (i != 0)
            text += i + 1 == counts.size() ? " and " : ", ";
        text += count_text(counts[i]);
    }
    throw ut_detail::generation_error(text);
}

} // namespace sample_detail
} // namespace data
} // namespace unit_test
} // namespace quort
