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

// The swept values as numbers too; a text that is no number is NaN.
SweptValues ValuesOf(const SweepAxis& axis);

class FieldSweep {
public:
    // Throws UsageError for a field, values or a step that make no sweep,
    // and for more than `maxRuns` runs.
    FieldSweep(const BatchRun& base, const std::string& option, const std::string& from, const std::string& to,
               const std::string& step, std::size_t maxRuns);

    std::size_t Count() const { return axis_.values.size(); }
    const SweptValues& Values() const { return values_; }
    // The summary's header, with the measurements' columns.
    std::string Header() const;

    struct Run {
        std::string line; // the summary's
        std::optional<double> amplitude, growth;
    };
    // Runs the next value; false after the last.
    bool Next(Run& run);

private:
    BatchRun base_;
    SweepAxis axis_;
    SweptValues values_;
    std::size_t next_ = 0;
};

} // namespace nelin
