#pragma once
// A sweep of one field run a run at a time, for a front end that shows its
// progress and may stop it: its summary's lines are those nelin-batch
// --sweep --measure writes for the same values and fields.

#include "app/batch_run.h"
#include "app/sweep_values.h"
#include "output/sweep_charts.h"

#include <cstddef>
#include <optional>
#include <string>

namespace nelin {

// The swept values as numbers too, the texts moved along; a text that is
// no number is NaN.
SweptValues ValuesOf(SweepAxis axis);

// The most runs of a sweep in the page.
inline constexpr std::size_t MaxPageSweepRuns = 1000;

class FieldSweep {
public:
    // Throws UsageError for a field, values or a step that make no sweep,
    // and for more than `maxRuns` runs.
    FieldSweep(const BatchRun& base, const std::string& option, const std::string& from, const std::string& to,
               const std::string& step, std::size_t maxRuns);

    std::size_t Count() const { return values_.texts.size(); }
    bool Done() const { return next_ >= values_.texts.size(); }
    // Runs only every `stride`-th value from `offset` on, so that several
    // workers share a sweep.
    void Share(std::size_t offset, std::size_t stride)
    {
        next_ = offset;
        stride_ = stride > 0 ? stride : 1;
    }
    const SweptValues& Values() const { return values_; }
    // The summary's header, with the measurements' columns.
    std::string Header() const;

    struct Run {
        std::size_t index = 0; // of the value, from 0; the summary's line is index + 1
        std::string line;      // the summary's
        std::string value;   // the field's text
        std::string message; // the run's, after the field it failed on
        std::optional<Measurement> measurement;
    };
    // Runs the next value; false after the last.
    bool Next(Run& run);

private:
    BatchRun base_;
    std::string ParameterFieldTexts::*field_ = nullptr;
    SweptValues values_;
    std::size_t next_ = 0, stride_ = 1;
};

} // namespace nelin
