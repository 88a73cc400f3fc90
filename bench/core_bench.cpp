// Times the core of one full run and of one stepping press, and the writing
// of the five files of a save:
//   build/bench/core_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "app/parameter_fields.h"
#include "model/circuit.h"
#include "output/log_text.h"
#include "platform/atomic_file.h"
#include "web/page_core.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

using namespace nelin;

SimulationParameters Parameters(bool diode)
{
    SimulationParameters p = DefaultParameters();
    p.StepCount = MaxStepCount;
    p.DiodeMode = DiodeModeFor(diode);
    return p;
}

void Integrate(benchmark::State& bench)
{
    RunState state;
    for (auto _ : bench) {
        state.Parameters = Parameters(bench.range(0) != 0);
        IntegrateCircuit(state.Parameters, state.Samples);
        benchmark::DoNotOptimize(state.Samples.UcSamples[MaxStepCount]);
    }
}

void IntegrateAndDerive(benchmark::State& bench)
{
    RunState state;
    for (auto _ : bench) {
        state.Parameters = Parameters(bench.range(0) != 0);
        IntegrateCircuit(state.Parameters, state.Samples);
        for (std::int32_t i = 0; i <= MaxStepCount; ++i) DeriveSample(state.Parameters, state.Samples, i);
        benchmark::DoNotOptimize(state.Samples.IdSamples[MaxStepCount]);
    }
}

void FullRunCore(benchmark::State& bench)
{
    RunState state;
    for (auto _ : bench) {
        state.Parameters = Parameters(bench.range(0) != 0);
        IntegrateCircuit(state.Parameters, state.Samples);
        for (std::int32_t i = 0; i <= MaxStepCount; ++i) DeriveSample(state.Parameters, state.Samples, i);
        const SampleBuffers& s = state.Samples;
        std::string line;
        for (std::int32_t i = 1; i <= MaxStepCount; ++i) {
            const auto k = static_cast<std::size_t>(i);
            WriteSampleLine(line, i, state.Parameters.StepSize, s.UcSamples[k], s.IcSamples[k], s.IdSamples[k],
                            SampleLineStyle::FullRun);
            benchmark::DoNotOptimize(line.data());
        }
    }
}

// "Vykresli" as the page's core makes it, with 1000 steps: the fields read,
// the run, its log and its charts; what core_bench.mjs times in the page's
// WebAssembly under Node.js.
void PageFullRun(benchmark::State& bench)
{
    PageCore core;
    std::array<std::string, 7> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i] = ParameterFields[i].option == "steps" ? "1000" : std::string(ParameterFields[i].defaultText);
    }
    const bool diode = bench.range(0) != 0;
    core.DiodeClicked(diode);
    for (auto _ : bench) {
        const PageOutcome outcome = core.Press(Button::FullRun, texts, diode);
        benchmark::DoNotOptimize(outcome.added.data());
    }
}

// One "Krokuj" press at the last sample of a walk: the walk's integration
// copied back, one sample derived and formatted.
void SteppingPressCore(benchmark::State& bench)
{
    RunState state;
    for (auto _ : bench) {
        state.Parameters = Parameters(bench.range(0) != 0);
        IntegrateCircuit(state.Parameters, state.Samples, state.Walk);
        DeriveSample(state.Parameters, state.Samples, MaxStepCount);
        const SampleBuffers& s = state.Samples;
        std::string line = FormatSampleLine(MaxStepCount, state.Parameters.StepSize, s.UcSamples[MaxStepCount],
                                            s.IcSamples[MaxStepCount], s.IdSamples[MaxStepCount],
                                            SampleLineStyle::Stepping);
        benchmark::DoNotOptimize(line.data());
    }
}

// One operation of the extended format, over operands as the integrator's
// formulas see them: normal, of both signs, near 1 in magnitude, so that a
// chain of 1024 of them stays far from the format's limits. Each result is
// the next operation's operand: the operations are timed one after another,
// not side by side.
template <class Operation>
void ExtendedOperation(benchmark::State& bench, Operation operation)
{
    std::vector<Extended> operands;
    double x = 0.7390851332151607;
    for (int i = 0; i < 1024; ++i) {
        x = x * 3.9 * (1 - x); // a logistic map: spread over (0, 1)
        operands.push_back(Extended{(i % 3 == 0 ? -0.5 : 0.5) - x});
    }
    for (auto _ : bench) {
        Extended acc = 1.25;
        for (const Extended& b : operands) acc = operation(acc, b);
        benchmark::DoNotOptimize(acc);
    }
    bench.SetItemsProcessed(bench.iterations() * 1024);
}

void ExtendedAdd(benchmark::State& bench)
{
    ExtendedOperation(bench, [](Extended a, Extended b) { return a + b; });
}
void ExtendedMultiply(benchmark::State& bench)
{
    ExtendedOperation(bench, [](Extended a, Extended b) { return a * b; });
}
void ExtendedDivide(benchmark::State& bench)
{
    ExtendedOperation(bench, [](Extended a, Extended b) { return a / b; });
}
void ExtendedRound(benchmark::State& bench)
{
    ExtendedOperation(bench, [](Extended a, Extended b) { return Extended{RoundToDouble(a * b)}; });
}

// What "Ulož" writes: four 400 x 350 BMP pictures and a log of 510 lines,
// each file flushed to disk before and after its rename, or not.
void SaveFiveFiles(benchmark::State& bench)
{
    const auto durability = bench.range(0) != 0 ? Durability::Flushed : Durability::Deferred;
    char folder[] = "/tmp/nelin-bench-XXXXXX";
    if (!::mkdtemp(folder)) {
        bench.SkipWithError("no temporary folder");
        return;
    }
    const std::string picture(420054, 'p');
    const std::string log(510 * 30, 'l');
    const std::string prefix = std::string(folder) + "/090507_090503";
    for (auto _ : bench) {
        for (int i = 1; i <= 4; ++i) WriteWholeFile(prefix + "graf" + std::to_string(i) + ".bmp", picture, durability);
        WriteWholeFile(prefix + ".txt", log, durability);
    }
    std::system(("rm -rf " + std::string(folder)).c_str());
}

} // namespace

BENCHMARK(ExtendedAdd);
BENCHMARK(ExtendedMultiply);
BENCHMARK(ExtendedDivide);
BENCHMARK(ExtendedRound);
BENCHMARK(SaveFiveFiles)->ArgName("flushed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Integrate)->ArgName("diode")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(IntegrateAndDerive)->ArgName("diode")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(FullRunCore)->ArgName("diode")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(PageFullRun)->ArgName("diode")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(SteppingPressCore)->ArgName("diode")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
