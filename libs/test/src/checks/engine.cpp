/*
 * Takes the result of each check, counts it, writes its log entry and ends the test case when a
 * critical check fails. check_impl does this in a fixed order under the report mutex: outcome,
 * count, entry, abort. The values arrive as untyped trailing texts, so text_count, write_values
 * and the callers have to agree on their number and order. entry_written and count_quiet_pass
 * apply the same level rules ahead of time, the first to tell whether an entry would be written,
 * the second to settle a pass that the log would not show.
 */
#include <quort/test/detail/check_engine.hpp>

#include <quort/test/execution_monitor.hpp>
#include <quort/test/framework.hpp>
#include <quort/test/unit_test_log.hpp>

#include "log/entry_value.hpp"
#include "monitor/library_reporting.hpp"
#include "running/running_case.hpp"

#include <cstdarg>
#include <cstddef>
#include <mutex>
#include <vector>

namespace quort {
namespace test_tools {
namespace tt_detail {

using unit_test::const_string;

namespace {

// How a check reads once its outcome is known.
struct outcome_form {
    // Both the level of the entry and what is held against the log's threshold.
    unit_test::log_level level;
    char const* prefix;
    char const* suffix;
};

outcome_form const passed_form = {unit_test::ll_success, "check ", " passed"};
outcome_form const warning_form = {unit_test::ll_warning, "condition ", " is not satisfied"};
outcome_form const error_form = {unit_test::ll_error, "check ", " failed"};
outcome_form const fatal_form = {unit_test::ll_fatal_error, "critical test ", " failed"};

outcome_form const& form_of(bool passed, tool_level tl)
{
    // A pass reads the same at every tool level; only failures are told apart.
    if (passed)
        return passed_form;
    if (tl == tl_warn)
        return warning_form;
    return tl == tl_require ? fatal_form : error_form;
}

// The number of trailing texts a check type reads.
std::size_t text_count(check_type ct, std::uint32_t num_args)
{
    // Each count has to cover the highest index write_values reads for that type: ct_close reads
    // a[5], so it takes 6. A count above what the caller passed would make va_arg read arguments
    // that do not exist.
    switch (ct) {
        case ct_equal:
        case ct_small:
        case ct_equal_range: return 4;
        case ct_close: return 6;
        case ct_bitwise_equal: return 2;
        case ct_relation: return 8;
        case ct_death: return 1;
        // An expression and a value for each argument: 3 arguments give 6 texts.
        case ct_pred_args: return 2 * static_cast<std::size_t>(num_args);
        default: return 0;
    }
}

// Every kind but the checkpoint writes an entry; unknown kinds write none.
bool writes_entry(check_type ct)
{
    switch (ct) {
        case ct_pred:
        case ct_pred_msg:
        case ct_equal:
        case ct_close:
        case ct_small:
        case ct_bitwise_equal:
        case ct_message:
        case ct_pred_args:
        case ct_equal_range:
        case ct_death:
        case ct_relation: return true;
        case ct_checkpoint: break;
    }
    return false;
}

using unit_test::ut_detail::entry_value;

// Writes "( t0, t2, ... )", every other text from the first one given.
void write_list(entry_value& log, std::vector<const_string> const& texts, std::size_t first)
{
    log << "( ";
    // Expressions and values alternate, so starting at 0 lists the expressions and starting at 1
    // the values.
    for (std::size_t i = first; i < texts.size(); i += 2) {
        if (i != first)
            log << ", ";
        log << texts[i];
    }
    log << " )";
}

// "a < b", then, for a failure, " [2 >= 1]" and, when given, the line of the
// values' quoted forms.
void write_relation(entry_value& log, outcome_form const& form, bool passed, const_string left_expr,
                    const_string left_value, const_string right_expr, const_string right_value, const_string checked,
                    const_string held, const_string left_quoted, const_string right_quoted)
{
    // checked is the operator the test asked for and held the one that turned out true. With " < "
    // and " >= ", a failure reads "check a < b failed [2 >= 1]".
    log << form.prefix << left_expr << checked << right_expr << form.suffix;
    if (passed)
        return;
    log << " [" << left_value << held << right_value << "]";
    if (!left_quoted.is_empty())
        log << "\n    quoted: " << left_quoted << held << right_quoted;
}

void write_values(entry_value& log, predicate_result const& pr, const_string descr, outcome_form const& form,
                  bool passed, check_type ct, std::vector<const_string> const& a)
{
    // ct_close and ct_small state the measured fact in these words and do without the form's
    // prefix and suffix, so a failed warning and a failed error read alike.
    char const* const exceed = passed ? " doesn't exceed " : " exceeds ";
    switch (ct) {
        case ct_pred: log << form.prefix << descr << form.suffix; break;
        case ct_pred_msg:
            if (passed)
                log << form.prefix << "'" << descr << "'" << form.suffix;
            else
                log << descr;
            break;
        // Equality is a relation with fixed operators; the empty quoted forms leave out the extra
        // line.
        case ct_equal: write_relation(log, form, passed, a[0], a[1], a[2], a[3], " == ", " != ", {}, {}); break;
        case ct_relation: write_relation(log, form, passed, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); break;
        case ct_close:
            // a[4] is not written; the tolerance shown is a[5], as in "difference between x{1} and
            // y{2} exceeds 5%".
            log << "difference between " << a[0] << "{" << a[1] << "}"
                << " and " << a[2] << "{" << a[3] << "}" << exceed << a[5] << "%";
            break;
        case ct_small: log << "absolute value of " << a[0] << "{" << a[1] << "}" << exceed << a[3]; break;
        case ct_bitwise_equal: log << form.prefix << a[0] << " =.= " << a[1] << form.suffix; break;
        // Returns, where the other kinds break, so that no predicate message is added to the
        // user's text.
        case ct_message: log << descr; return;
        case ct_pred_args:
            log << form.prefix << descr;
            write_list(log, a, 0);
            log << form.suffix;
            if (!passed) {
                log << " for ";
                write_list(log, a, 1);
            }
            break;
        case ct_equal_range:
            log << form.prefix << "{ " << a[0] << ", " << a[1] << " } == { " << a[2] << ", " << a[3] << " }"
                << form.suffix;
            break;
        case ct_death:
            log << form.prefix << descr << form.suffix;
            // The reason from death_failure; it is empty for a pass.
            if (!passed)
                log << ": " << a[0];
            break;
        case ct_checkpoint: return;
    }
    if (pr.has_message())
        log << ". " << const_string(pr.message_text());
}

} // namespace

void check_impl(predicate_result const& pr, wrap_stringstream& check_descr, const_string file_name,
                std::uint32_t line_num, tool_level tl, check_type ct, std::uint32_t num_args, ...)
{
    using namespace unit_test;

    // Made before the lock, and so destroyed only after the mutex is released.
    quort::detail::reporting_scope const reporting;
    // The mutex has to be recursive: warn_of_threads already holds it when it calls in here.
    std::lock_guard<std::recursive_mutex> const lock(ut_detail::report_mutex());

    // Counting comes first, so observers see the outcome before any output.
    bool const passed = pr.value() || tl == tl_pass;
    outcome_form const& form = form_of(passed, tl);
    // From here on tl_warn and tl_require stand for failures only. form was chosen before this
    // line, from the level the caller gave.
    if (passed)
        tl = tl_pass;
    // A failed warning is not counted at all, while a warning that passed is tl_pass by now and
    // counts as a pass.
    if (tl != tl_warn)
        framework::assertion_result(passed);

    if (ct == ct_checkpoint) {
        unit_test_log << log::file(file_name) << log::line(line_num) << log::checkpoint(check_descr.str());
    } else if (writes_entry(ct)) {
        // A message has its own level, whatever the outcome.
        log_level const level = ct == ct_message ? ll_message : form.level;
        ut_detail::entry_value entry(file_name, line_num, level);
        // An entry below the threshold would drop every value, so none is made.
        if (unit_test_log.would_log(level)) {
            std::vector<const_string> texts;
            std::size_t const count = text_count(ct, num_args);
            va_list args;
            va_start(args, num_args);
            // The texts are read in the order passed, and each must be a char const*, since va_arg
            // cannot check the type.
            for (std::size_t i = 0; i < count; ++i)
                texts.emplace_back(va_arg(args, char const*));
            va_end(args);
            write_values(entry, pr, check_descr.str(), form, passed, ct, texts);
            entry.set_composed();
        }
        // Called even when no values were composed; set_composed is what marks an entry that has
        // them.
        ut_detail::write_entry(entry);
    }

    // Only a failed critical check gets here, as a passed one was turned into tl_pass above.
    if (tl == tl_require) {
        // An exception leaving another thread would end the process; that
        // thread goes on, and the case is reported as aborted afterwards.
        if (ut_detail::off_running_thread()) {
            ut_detail::defer_abort();
            return;
        }
        // The framework is told before the throw; the unwinding then releases the mutex.
        framework::test_unit_aborted();
        throw execution_aborted();
    }
}

bool entry_written(bool passed, tool_level tl, check_type ct)
{
    using namespace unit_test;
    // Answered without looking at the thresholds, since check_impl hands a checkpoint to the log
    // whatever the level.
    if (ct == ct_checkpoint)
        return true;
    // The same rule as in check_impl; if the two differed, the answer would be for the wrong
    // level.
    passed = passed || tl == tl_pass;
    // The log's thresholds change under the mutex.
    std::lock_guard<std::recursive_mutex> const lock(ut_detail::report_mutex());
    return writes_entry(ct) && unit_test_log.would_log(ct == ct_message ? ll_message : form_of(passed, tl).level);
}

bool count_quiet_pass(char const* file_name, std::uint32_t line_num)
{
    using namespace unit_test;
    quort::detail::reporting_scope const reporting;
    std::lock_guard<std::recursive_mutex> const lock(ut_detail::report_mutex());
    // False means that nothing was counted, so the caller still has to report the pass through
    // check_impl. After true it must not, or the pass would count twice.
    if (unit_test_log.would_log(ll_success))
        return false;
    framework::assertion_result(true);
    unit_test_log.begin_entry(file_name, line_num, ll_success);
    return true;
}

} // namespace tt_detail
} // namespace test_tools
} // namespace quort
