/*
 * Runs the circuit on a RunState and shows the results through the log and four charts. RunFull
 * checks the parameters, rebuilds the log and charts, and shows samples 1 to StepCount from one
 * integration. RunOneStep keeps StepPosition between calls and restarts at 0 or at the end; each
 * call integrates again with the walk state and adds one sample. ShowHelpText replaces the log and
 * resets that position.
 */
#include "app/runs.h"

#include "model/circuit.h"
#include "output/log_text.h"

namespace nelin {
namespace {

void ClearCharts(const RunCharts& charts)
{
    for (PointChart* chart : charts) chart->ClearPoints();
}

void AddSamplePoints(const RunCharts& charts, const SampleBuffers& s, std::int32_t i)
{
    const auto k = static_cast<std::size_t>(i);
    // Each sample goes to the four charts in a fixed order: Uc over time, Ic against Uc, Ic over
    // time, and Id against Ud.
    charts[0]->AddPoint(s.TimeSamples[k], s.UcSamples[k]);
    charts[1]->AddPoint(s.UcSamples[k], s.IcSamples[k]);
    charts[2]->AddPoint(s.TimeSamples[k], s.IcSamples[k]);
    charts[3]->AddPoint(s.UdSamples[k], s.IdSamples[k]);
}

// Writes the line of sample i into `line`, reusing its storage.
const std::string& SampleLine(std::string& line, const RunState& state, std::int32_t i, SampleLineStyle style)
{
    const auto k = static_cast<std::size_t>(i);
    const SampleBuffers& s = state.Samples;
    WriteSampleLine(line, i, state.Parameters.StepSize, s.UcSamples[k], s.IcSamples[k], s.IdSamples[k], style);
    return line;
}

} // namespace

RunOutcome RunFull(RunState& state, bool diodeTicked, OutputLog& log, const RunCharts& charts)
{
    SimulationParameters& p = state.Parameters;
    // The check comes before the log is cleared, so an out-of-range press leaves the earlier
    // output in place.
    if (!ValidateParameters(p)) return RunOutcome::OutOfRange;
    log.ClearLog();
    state.StepPosition = 0;
    ClearCharts(charts);
    WriteRunHeader(log, p, diodeTicked);
    IntegrateCircuit(p, state.Samples);
    // Samples 0 to StepCount are derived, but sample 0, the start, is neither charted nor logged;
    // the loop below starts at 1.
    for (std::int32_t i = 0; i <= p.StepCount; ++i) DeriveSample(p, state.Samples, i);
    WriteColumnHeader(log);
    std::string line;
    for (std::int32_t i = 1; i <= p.StepCount; ++i) {
        AddSamplePoints(charts, state.Samples, i);
        log.AppendLogLine(SampleLine(line, state, i, SampleLineStyle::FullRun));
    }
    return RunOutcome::Done;
}

RunOutcome RunOneStep(RunState& state, bool diodeTicked, OutputLog& log, const RunCharts& charts)
{
    SimulationParameters& p = state.Parameters;
    if (!ValidateParameters(p)) return RunOutcome::OutOfRange;
    // A walk at its end wraps round: with StepCount 3 and position 3, the next press restarts at
    // 0, writes the headers and shows sample 1.
    if (state.StepPosition >= p.StepCount) state.StepPosition = 0;
    if (state.StepPosition == 0) {
        ClearCharts(charts);
        log.ClearLog();
        WriteRunHeader(log, p, diodeTicked);
        WriteColumnHeader(log);
        // With no steps the walk only writes the headers and stays at position 0.
        if (p.StepCount <= 0) return RunOutcome::Done;
    }
    // The position advances before the integration, so a fault still moves
    // the walk on.
    const std::int32_t k = ++state.StepPosition;
    IntegrateCircuit(p, state.Samples, state.Walk);
    DeriveSample(p, state.Samples, k);
    AddSamplePoints(charts, state.Samples, k);
    std::string line;
    log.AppendLogLine(SampleLine(line, state, k, SampleLineStyle::Stepping));
    return RunOutcome::Done;
}

void ShowHelpText(RunState& state, OutputLog& log)
{
    log.ClearLog();
    for (std::string_view line : HelpText) log.AppendLogLine(line);
    state.StepPosition = 0;
}

} // namespace nelin
