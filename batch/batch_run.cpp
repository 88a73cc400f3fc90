/*
 * Runs one batch row through PressFullRun or PressStep on a fresh state with default parameters
 * and the row's diode mode. It then packs the outcome, its message, the completed samples and the
 * failing field into a BatchResult. OutcomeName gives each outcome's text, and Fault or any other
 * value gives "fault".
 */
#include "batch/batch_run.h"

#include "app/front_end.h"
#include "model/circuit.h"
#include "output/csv_text.h"
#include "output/messages.h"
#include "platform/errors.h"

#include <algorithm>

namespace nelin {

const char* OutcomeName(BatchOutcome outcome)
{
    switch (outcome) {
    case BatchOutcome::Ok:
        return "ok";
    case BatchOutcome::Range:
        return "range";
    case BatchOutcome::Conversion:
        return "conversion";
    case BatchOutcome::File:
        return "file";
    case BatchOutcome::Fault:
        break;
    }
    return "fault";
}

BatchResult RunBatch(const BatchRun& run, const RunCharts& charts)
{
    BatchResult result;
    RunState state;
    state.Parameters = DefaultParameters();
    state.Parameters.DiodeMode = DiodeModeFor(run.diode);
    // A stepping of zero or less means one full run. For example, stepping 3 calls PressStep up to
    // three times on the same state and stops early at the first outcome that is not Ok.
    const bool full = run.stepping <= 0;
    PressResult press;
    for (std::int32_t i = 0; i < (full ? 1 : run.stepping); ++i) {
        press = full ? PressFullRun(state, run.fields, run.diode, result.log, charts)
                     : PressStep(state, run.fields, run.diode, result.log, charts);
        if (press.outcome != PressOutcome::Ok) break;
    }
    result.outcome = press.outcome;
    result.message = MessageOf(press).text;
    ShownSamples shown = CompletedSamples(state, press);
    result.samples = shown.samples;
    result.lastSample = shown.last;
    result.ran = press.ran;
    result.failedField = press.failedField;
    return result;
}

} // namespace nelin
