#pragma once
// One run of the simulator without the window: the field texts and the
// diode box in, the log, the samples and the outcome out, computed by the
// same runs the window's buttons call.

#include "app/measurement.h"
#include "app/parameter_fields.h"
#include "app/press.h"
#include "app/runs.h"
#include "model/parameters.h"
#include "output/line_log.h"
#include "platform/errors.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nelin {

struct BatchRun {
    ParameterFieldTexts fields = DefaultFieldTexts();
    bool diode = false;
    std::int32_t stepping = 0; // presses of "Krokuj"; 0: one press of "Vykresli"
};

// How a run ended: as the last press ended.
using BatchOutcome = PressOutcome;

struct BatchResult {
    BatchOutcome outcome = BatchOutcome::Ok;
    std::string message; // as the window's box shows it; empty when Ok
    LineLog log;
    // The samples 0 ... lastSample of what the run showed, completed as a
    // full run completes them; lastSample is -1 and samples null when there
    // is none. Held apart, so that a result moves without copying them.
    std::shared_ptr<const SampleBuffers> samples;
    std::int32_t lastSample = -1;
    // Whether the run got past reading and checking the fields; a run that
    // did not produced nothing to write.
    bool ran = false;
    // The field whose text or value failed, for Conversion, Range and a
    // fault while the fields were read.
    FieldText failedField = nullptr;
};

// The outcome's name in a summary: "ok", "range", "conversion", "fault".
const char* OutcomeName(BatchOutcome outcome);

// Runs as the window would after starting, with the fields holding the
// texts and the box ticked as given: one "Vykresli", or `stepping` presses
// of "Krokuj". The points go into `charts`; the first fault ends the run.
BatchResult RunBatch(const BatchRun& run, const RunCharts& charts);

// Whether the run has files to write: it got past reading and checking the
// fields and did not fail then.
bool Produced(const BatchResult& result);

// The run measured over the samples it shows (before a fault, those the
// run produced).
Measurement Measured(const BatchResult& result);

// The run's message after the option or column of the field it failed on
// ("voľba --uo: ...", "stĺpec uo: ...").
std::string Named(const BatchResult& result, std::string_view prefix);

// The outcome's name of a run that ended in an exception.
inline constexpr std::string_view ErrorOutcome = "error";

// A row of a table or a sweep run: how it ended, by the outcome's name
// (ErrorOutcome for an exception of the run), its message after the column of
// the field it failed on, and its measurement when asked for and it has
// samples.
struct RowRun {
    BatchResult result;
    std::string outcome, message;
    std::optional<Measurement> measurement;
};
RowRun RunRow(const BatchRun& run, const RunCharts& charts, bool measure);

// A command line or a table that cannot be obeyed; the message says why.
class UsageError : public Error {
public:
    using Error::Error;
};

// Charts that keep nothing, for runs whose pictures nobody asked for.
struct DiscardingChart : PointChart {
    void ClearPoints() override {}
    void AddPoint(double, double) override {}
};

} // namespace nelin
