/*
 * Maps each button press onto the runs and turns their exceptions into a PressResult. The shared
 * Press template reads the field texts into the run state, catching conversion and floating-point
 * errors. It then calls the run and lets a per-button callback record which samples stay shown.
 * CompletedSamples later rebuilds those samples for a walk by integrating again from the stored
 * parameters. PressSave writes four chart pictures and then the log under time-stamped names, and
 * only then resets the walk.
 */
#include "app/press.h"

#include "model/circuit.h"
#include "output/log_file.h"
#include "output/picture_format.h"
#include "platform/errors.h"

#include <algorithm>
#include <cstdio>

namespace nelin {
namespace {

PressResult Failed(PressOutcome outcome, const Error& error)
{
    PressResult result;
    result.outcome = outcome;
    result.message = error.what();
    return result;
}

// Reads the fields into the run state, then runs; `shown` tells which
// samples the run left shown, after it ended or faulted.
template <class Run, class Shown>
PressResult Press(RunState& state, const ParameterFieldTexts& fields, Run run, Shown shown)
{
    // Handed to ReadParameterFields so that on a throw it names the field being read; it is copied
    // into the result only for failures during reading.
    FieldText failed = nullptr;
    const auto failedReading = [&failed](PressOutcome outcome, const Error& error) {
        PressResult result = Failed(outcome, error);
        result.failedField = failed;
        return result;
    };
    try {
        ReadParameterFields(fields, state.Parameters, &failed);
    } catch (const ConversionError& error) {
        return failedReading(PressOutcome::Conversion, error);
    } catch (const FloatingPointError& error) {
        return failedReading(PressOutcome::Fault, error);
    }
    PressResult result;
    try {
        // An out-of-range outcome means the run changed nothing, so ran stays false and the field
        // reported is the first one the range check rejects.
        if (run() == RunOutcome::OutOfRange) {
            result.outcome = PressOutcome::Range;
            result.failedField = FirstOutOfRange(state.Parameters);
            return result;
        }
    } catch (const FloatingPointError& error) {
        // A fault after the check still counts as ran, because the log and charts were already
        // touched; shown gets faulted=true so it reports only what stands.
        result = Failed(PressOutcome::Fault, error);
        result.ran = true;
        shown(result, true);
        return result;
    }
    result.ran = true;
    shown(result, false);
    return result;
}

} // namespace

PressResult PressFullRun(RunState& state, const ParameterFieldTexts& fields, bool diodeTicked, OutputLog& log,
                         const RunCharts& charts)
{
    return Press(state, fields, [&] { return RunFull(state, diodeTicked, log, charts); },
                 [&state](PressResult& shown, bool faulted) {
                     // After a fault the header stands and no sample is shown.
                     if (faulted) return;
                     const std::int32_t count = state.Parameters.StepCount;
                     // StepCount -3 gives lastSample 0 with samplesComplete false, so
                     // CompletedSamples recomputes sample 0; StepCount 500 gives samples 0 to 500
                     // straight from the run state's buffers.
                     shown.lastSample = std::max(count, 0);
                     shown.samplesComplete = count >= 0;
                 });
}

PressResult PressStep(RunState& state, const ParameterFieldTexts& fields, bool diodeTicked, OutputLog& log,
                      const RunCharts& charts)
{
    return Press(state, fields, [&] { return RunOneStep(state, diodeTicked, log, charts); },
                 [&state](PressResult& shown, bool faulted) {
                     // A fault moved the position on to the sample that
                     // faulted; the ones before it stay shown.
                     shown.lastSample = faulted ? state.StepPosition - 1 : state.StepPosition;
                 });
}

PressResult PressHelp(RunState& state, OutputLog& log)
{
    ShowHelpText(state, log);
    return {};
}

ShownSamples CompletedSamples(const RunState& state, const PressResult& press)
{
    ShownSamples shown;
    // A lastSample of -1 means nothing was shown, so no buffers are made.
    if (press.lastSample < 0) return shown;
    if (press.samplesComplete) {
        shown.samples = std::make_unique<SampleBuffers>(state.Samples);
        shown.last = press.lastSample;
        return shown;
    }
    // A walk derives only the sample it shows, so the earlier samples are rebuilt here on a copy
    // of the parameters, leaving the run state untouched.
    SimulationParameters p = state.Parameters;
    auto samples = std::make_unique<SampleBuffers>();
    try {
        IntegrateCircuit(p, *samples);
        for (std::int32_t i = 0; i <= press.lastSample; ++i) DeriveSample(p, *samples, i);
    } catch (const FloatingPointError&) {
        return shown; // the run faults before any sample it shows
    }
    shown.samples = std::move(samples);
    shown.last = press.lastSample;
    return shown;
}

std::string StampedFileName(std::string_view suffix, const LocalTimeSource& clock)
{
    const LocalTime date = clock();
    const LocalTime time = clock();
    char stamp[80];
    // The double modulo keeps the two-digit year non-negative: year 2009 gives 09, and year -1
    // gives 99.
    std::snprintf(stamp, sizeof stamp, "%02d%02d%02d_%02d%02d%02d", ((date.year % 100) + 100) % 100, date.month,
                  date.day, time.hour, time.minute, time.second);
    return stamp + std::string(suffix);
}

PressResult PressSave(RunState& state, SaveTarget& target, const LocalTimeSource& clock)
{
    try {
        for (int i = 1; i <= 4; ++i) {
            const std::string picture = target.ChartPicture(i);
            target.WriteFile(StampedFileName(ChartFileName(i, "bmp"), clock), picture);
        }
        const std::string log = LogFileBytes(target.LogText());
        target.WriteFile(StampedFileName(".txt", clock), log);
    } catch (const FileError& error) {
        return Failed(PressOutcome::File, error);
    }
    // Reached only when every file was written; resetting the position makes the next "Krokuj"
    // start a new walk.
    state.StepPosition = 0;
    return {};
}

} // namespace nelin
