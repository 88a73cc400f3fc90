#include "app/field_sweep.h"

#include "app/summary_line.h"
#include "platform/number_text.h"
#include "platform/utf8.h"

#include <limits>

namespace nelin {

SweptValues ValuesOf(const SweepAxis& axis)
{
    SweptValues swept{axis.option, axis.values, {}};
    for (const std::string& text : axis.values) {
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
    : base_(base), axis_(ReadSweep(option + "=" + from + ":" + to + ":" + step)), values_(ValuesOf(axis_))
{
    if (axis_.values.size() > maxRuns) {
        throw UsageError("sweep dáva " + std::to_string(axis_.values.size()) + " behov, najviac " +
                         std::to_string(maxRuns));
    }
}

std::string FieldSweep::Header() const
{
    return SummaryHeaderLine({}, true);
}

bool FieldSweep::Next(Run& run)
{
    if (next_ >= axis_.values.size()) return false;
    run.index = next_;
    next_ += stride_;
    BatchRun row = base_;
    row.fields.*axis_.field = axis_.values[run.index];
    DiscardingChart none;
    RowRun done = RunRow(row, {&none, &none, &none, &none}, true);
    run.value = axis_.values[run.index];
    run.message = ShownOnTerminal(done.message);
    run.line = SummaryLine(run.index + 1, row, done.outcome, run.message, done.result, {}, true,
                           done.measurement ? &*done.measurement : nullptr);
    run.measurement = std::move(done.measurement);
    return true;
}

} // namespace nelin
