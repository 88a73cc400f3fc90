/*
 * Runs the simulator without a window, through the same presses the window's buttons make.
 * RunBatch starts from the default parameters with the diode mode set. It presses "Vykresli" once
 * or "Krokuj" `stepping` times on one state, stopping at the first press that is not Ok. It then
 * packs the last press's outcome, message, completed samples and failed field into a BatchResult.
 * RunRow wraps RunBatch for tables and sweeps: it names the outcome and the failed column, turns
 * an exception into an error row and measures through Measured when Produced allows.
 */
#include "app/batch_run.h"

#include "app/front_end.h"
#include "model/circuit.h"
#include "output/csv_text.h"
#include "output/log_file.h"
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
    // Fault, and any value not listed, falls through to "fault".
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
    // Zero or a negative step count means one full run.
    const bool full = run.stepping <= 0;
    PressResult press;
    // Every press works on the same state, so stepping 3 makes three steps, each continuing from
    // the previous one.
    for (std::int32_t i = 0; i < (full ? 1 : run.stepping); ++i) {
        press = full ? PressFullRun(state, run.fields, run.diode, result.log, charts)
                     : PressStep(state, run.fields, run.diode, result.log, charts);
        // Only the last press's result survives the loop, so its outcome and message describe the
        // whole run.
        if (press.outcome != PressOutcome::Ok) break;
    }
    result.outcome = press.outcome;
    result.message = MessageOf(press).text;
    ShownSamples shown = CompletedSamples(state, press);
    result.samples = std::move(shown.samples);
    result.lastSample = shown.last;
    result.ran = press.ran;
    result.failedField = press.failedField;
    return result;
}

bool Produced(const BatchResult& result)
{
    // A run with a Fault still counts, because it got past the fields and produced samples before
    // the fault. Range, Conversion and File do not count.
    return result.ran && (result.outcome == BatchOutcome::Ok || result.outcome == BatchOutcome::Fault);
}

Measurement Measured(const BatchResult& result)
{
    // With no samples this measures zero samples, so every quantity stays empty with its reason.
    if (!result.samples || result.lastSample < 0) return MeasureRun(nullptr, nullptr, nullptr, 0);
    const SampleBuffers& s = *result.samples;
    return MeasureRun(s.TimeSamples.data(), s.UcSamples.data(), s.IcSamples.data(),
                      static_cast<std::size_t>(result.lastSample) + 1);
}

std::string Named(const BatchResult& result, std::string_view prefix)
{
    for (const ParameterField& field : ParameterFields) {
        // Fields are matched by member pointer, so a null failedField matches none and the bare
        // message is returned.
        if (field.text == result.failedField) return std::string(prefix) + std::string(field.option) + ": " + result.message;
    }
    return result.message;
}

RowRun RunRow(const BatchRun& run, const RunCharts& charts, bool measure)
{
    RowRun done;
    try {
        done.result = RunBatch(run, charts);
        done.outcome = OutcomeName(done.result.outcome);
        done.message = Named(done.result, "stĺpec ");
    } catch (const std::bad_alloc&) {
        // Running out of memory ends the whole batch instead of only marking one row.
        throw;
    } catch (const std::exception& error) {
        // The result is reset, so ran is false and Produced stops any measurement of this row.
        done.result = BatchResult{};
        done.outcome = std::string(ErrorOutcome);
        done.message = error.what();
    }
    if (measure && Produced(done.result)) done.measurement = Measured(done.result);
    return done;
}

} // namespace nelin
