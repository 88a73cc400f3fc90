/*
 * Runs a sweep of one field, one value per call, for a front end that shows progress and may stop.
 * The constructor joins the option and the from, to and step texts into one "option=from:to:step"
 * spec for ReadSweep. It keeps the swept field's member pointer and the value texts together with
 * their numbers, and refuses more than maxRuns runs. Next copies the base run and puts the next
 * value's text into the field. It then runs the copy with charts that keep nothing and fills a Run
 * with the summary line and the measurement.
 */
#include "app/field_sweep.h"

#include "app/summary_line.h"
#include "platform/number_text.h"
#include "platform/utf8.h"

#include <limits>

namespace nelin {

SweptValues ValuesOf(SweepAxis axis)
{
    // The option and the texts are moved in, and the numbers are filled below, one per text, so
    // the indices of the texts and the numbers match.
    SweptValues swept{std::move(axis.option), std::move(axis.values), {}};
    swept.values.reserve(swept.texts.size());
    for (const std::string& text : swept.texts) {
        try {
            swept.values.push_back(TextToDecimal(text));
        } catch (const std::exception&) {
            // A value that is no number makes a run that fails; it has no
            // place on the pictures' axes.
            swept.values.push_back(std::numeric_limits<double>::quiet_NaN());
        }
    }
    return swept;
}

FieldSweep::FieldSweep(const BatchRun& base, const std::string& option, const std::string& from,
                       const std::string& to, const std::string& step, std::size_t maxRuns)
    : base_(base)
{
    // For example, option "uo" with "0.1", "0.3" and "0.1" becomes "uo=0.1:0.3:0.1".
    SweepAxis axis = ReadSweep(option + "=" + from + ":" + to + ":" + step);
    field_ = axis.field;
    values_ = ValuesOf(std::move(axis));
    if (Count() > maxRuns) {
        throw UsageError("sweep dáva " + std::to_string(Count()) + " behov, najviac " +
                         std::to_string(maxRuns));
    }
}

std::string FieldSweep::Header() const
{
    return SummaryHeaderLine({}, true);
}

bool FieldSweep::Next(Run& run)
{
    if (Done()) return false;
    run.index = next_;
    // After Share(1, 2), the indices run 1, 3, 5, …, and Done ends the worker once next_ passes
    // Count.
    next_ += stride_;
    BatchRun row = base_;
    row.fields.*field_ = values_.texts[run.index];
    DiscardingChart none;
    // One discarding chart serves all four charts, since nothing is drawn.
    RowRun done = RunRow(row, {&none, &none, &none, &none}, true);
    run.value = values_.texts[run.index];
    run.message = ShownOnTerminal(done.message);
    // The summary numbers its lines from 1, so the line is index + 1.
    run.line = SummaryLine(run.index + 1, row, done.outcome, run.message, done.result, {}, true,
                           done.measurement ? &*done.measurement : nullptr);
    run.measurement = std::move(done.measurement);
    return true;
}

} // namespace nelin
