#include "app/press.h"

#include "model/circuit.h"
#include "output/log_file.h"
#include "output/messages.h"
#include "platform/errors.h"

#include <cstdio>

namespace nelin {
namespace {

PressResult Failed(PressOutcome outcome, const Error& error, std::int32_t lastSample = -1)
{
    PressResult result;
    result.outcome = outcome;
    result.message = error.what();
    result.lastSample = lastSample;
    return result;
}

} // namespace

std::string MessageText(const PressResult& result)
{
    switch (result.outcome) {
    case PressOutcome::Ok:
        return {};
    case PressOutcome::Range:
        return RangeMessage;
    case PressOutcome::Conversion:
    case PressOutcome::Fault:
    case PressOutcome::File:
        break;
    }
    return ErrorBoxText(result.message);
}

PressResult PressFullRun(RunState& state, const ParameterFieldTexts& fields, bool diodeTicked, OutputLog& log,
                         const RunCharts& charts)
{
    try {
        ReadParameterFields(fields, state.Parameters);
    } catch (const ConversionError& error) {
        return Failed(PressOutcome::Conversion, error);
    } catch (const FloatingPointError& error) {
        return Failed(PressOutcome::Fault, error);
    }
    PressResult result;
    try {
        if (RunFull(state, diodeTicked, log, charts) == RunOutcome::OutOfRange) {
            result.outcome = PressOutcome::Range;
            return result;
        }
    } catch (const FloatingPointError& error) {
        // The header stands; no sample was shown.
        return Failed(PressOutcome::Fault, error);
    }
    const std::int32_t count = state.Parameters.StepCount;
    result.lastSample = std::max(count, 0);
    result.samplesComplete = count >= 0;
    return result;
}

PressResult PressStep(RunState& state, const ParameterFieldTexts& fields, bool diodeTicked, OutputLog& log,
                      const RunCharts& charts)
{
    try {
        ReadParameterFields(fields, state.Parameters);
    } catch (const ConversionError& error) {
        return Failed(PressOutcome::Conversion, error);
    } catch (const FloatingPointError& error) {
        return Failed(PressOutcome::Fault, error);
    }
    PressResult result;
    try {
        if (RunOneStep(state, diodeTicked, log, charts) == RunOutcome::OutOfRange) {
            result.outcome = PressOutcome::Range;
            return result;
        }
    } catch (const FloatingPointError& error) {
        // The position moved on to the sample that faulted; the ones before
        // it stay shown.
        return Failed(PressOutcome::Fault, error, state.StepPosition - 1);
    }
    result.lastSample = state.StepPosition;
    return result;
}

PressResult PressHelp(RunState& state, OutputLog& log)
{
    ShowHelpText(state, log);
    return {};
}

ShownSamples CompletedSamples(const RunState& state, const PressResult& press)
{
    ShownSamples shown;
    if (press.lastSample < 0) return shown;
    if (press.samplesComplete) {
        shown.samples = state.Samples;
        shown.last = press.lastSample;
        return shown;
    }
    SimulationParameters p = state.Parameters;
    try {
        IntegrateCircuit(p, shown.samples);
        for (std::int32_t i = 0; i <= press.lastSample; ++i) DeriveSample(p, shown.samples, i);
        shown.last = press.lastSample;
    } catch (const FloatingPointError&) {
        shown.last = -1; // the run faults before any sample it shows
    }
    return shown;
}

std::string StampedFileName(std::string_view suffix, const LocalTimeSource& clock)
{
    const LocalTime date = clock();
    const LocalTime time = clock();
    char stamp[80];
    std::snprintf(stamp, sizeof stamp, "%02d%02d%02d_%02d%02d%02d", ((date.year % 100) + 100) % 100, date.month,
                  date.day, time.hour, time.minute, time.second);
    return stamp + std::string(suffix);
}

PressResult PressSave(RunState& state, SaveTarget& target, const LocalTimeSource& clock)
{
    try {
        for (int i = 1; i <= 4; ++i) {
            const std::string picture = target.ChartPicture(i);
            target.WriteFile(StampedFileName("graf" + std::to_string(i) + ".bmp", clock), picture);
        }
        const std::string log = LogFileBytes(target.LogText());
        target.WriteFile(StampedFileName(".txt", clock), log);
    } catch (const FileError& error) {
        return Failed(PressOutcome::File, error);
    }
    state.StepPosition = 0;
    return {};
}

} // namespace nelin
