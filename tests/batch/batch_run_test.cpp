/*
 * Checks RunBatch against what the window shows, with the charts thrown away by default. A table
 * of runs fixes the outcome, the message, the number of log lines and the last sample index for
 * plain runs, stepped runs, out-of-range input and arithmetic faults. Separate tests cover three
 * further cases: a fault while the fields are read, a stepped walk whose samples must equal a full
 * run's, and four caller-supplied charts that must each receive one point per step.
 */
#include "app/batch_run.h"

#include "tests/support/fakes.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <cstring>

namespace nelin {
namespace {

// One function-local static chart fills all four slots, so every call returns the same charts, and
// they outlive each RunBatch call that uses them.
const RunCharts& NoCharts()
{
    static DiscardingChart none;
    static const RunCharts charts{&none, &none, &none, &none};
    return charts;
}

// Starts from a default BatchRun and replaces only the field that the member pointer names, so
// each row differs from the defaults in one text and the stepping.
BatchRun With(std::string ParameterFieldTexts::*field, std::string text, std::int32_t stepping = 0)
{
    BatchRun run;
    run.fields.*field = std::move(text);
    run.stepping = stepping;
    return run;
}

// For every Ok row the log holds ten lines more than the last sample index, so 500 gives 510, 3
// gives 13 and 0 gives 10; lastSample is -1 where no sample is kept.
struct OutcomeRow {
    const char* name;
    BatchRun run;
    BatchOutcome outcome;
    const char* message;
    std::size_t logLines;
    std::int32_t lastSample;
};

class BatchOutcomes : public testing::TestWithParam<OutcomeRow> {};

// Each row is run once, and all four results are compared so that a mismatch names the field that
// differs.
TEST_P(BatchOutcomes, EndAsTheWindowWould)
{
    const OutcomeRow& row = GetParam();
    const BatchResult result = RunBatch(row.run, NoCharts());
    EXPECT_EQ(result.outcome, row.outcome);
    EXPECT_EQ(result.message, row.message);
    EXPECT_EQ(result.log.lines.size(), row.logLines);
    EXPECT_EQ(result.lastSample, row.lastSample);
}

// "SteppingStartsOverPastTheEnd" asks for stepping 5 with only 3 steps and ends at sample 2 with
// 12 lines. A fault before stepping keeps a 9-line header, and a fault while stepping keeps 10
// lines.
INSTANTIATE_TEST_SUITE_P(Table, BatchOutcomes, testing::Values(
    OutcomeRow{"Defaults", BatchRun{}, BatchOutcome::Ok, "", 510, 500},
    OutcomeRow{"ZeroSteps", With(&ParameterFieldTexts::StepCount, "0"), BatchOutcome::Ok, "", 10, 0},
    OutcomeRow{"NegativeSteps", With(&ParameterFieldTexts::StepCount, "-3"), BatchOutcome::Ok, "", 10, 0},
    OutcomeRow{"Stepping", With(&ParameterFieldTexts::StepCount, "5", 3), BatchOutcome::Ok, "", 13, 3},
    OutcomeRow{"SteppingStartsOverPastTheEnd", With(&ParameterFieldTexts::StepCount, "3", 5), BatchOutcome::Ok, "", 12, 2},
    OutcomeRow{"Range", With(&ParameterFieldTexts::StepCount, "1001"), BatchOutcome::Range,
               "Hodnota parametra je mimo rozsah!", 0, -1},
    OutcomeRow{"Conversion", With(&ParameterFieldTexts::Uo, "abc"), BatchOutcome::Conversion,
               "'abc' is not a valid floating point value.", 0, -1},
    OutcomeRow{"FaultKeepsTheHeader", With(&ParameterFieldTexts::R, "0"), BatchOutcome::Fault,
               "Floating point division by zero.", 9, -1},
    OutcomeRow{"FaultWhileStepping", With(&ParameterFieldTexts::L, "0", 2), BatchOutcome::Fault,
               "Floating point division by zero.", 10, -1}
), testing_support::RowName{});

// A fault while the fields are read ends the run as in the window: the
// message, no log and no samples, even when the step count read before it
// is beyond what a run can hold.
TEST(BatchRun, AFaultWhileReadingShowsNothing)
{
    // Stepping 0 runs straight through and 3 walks; both must end the same way. The count 2000
    // would be a Range error, but the overflowing voltage wins.
    for (const std::int32_t stepping : {0, 3}) {
        BatchRun run = With(&ParameterFieldTexts::StepCount, "2000", stepping);
        run.fields.Uo = "1e400";
        const BatchResult result = RunBatch(run, NoCharts());
        EXPECT_EQ(result.outcome, BatchOutcome::Fault);
        EXPECT_EQ(result.message, "Floating point overflow.");
        EXPECT_TRUE(result.log.lines.empty());
        EXPECT_EQ(result.lastSample, -1);
    }
}

// The diode run makes the walk take the nonlinear path too.
TEST(BatchRun, SamplesOfAWalkAreThoseOfAFullRun)
{
    BatchRun walk;
    walk.diode = true;
    walk.stepping = 7;
    const BatchResult stepped = RunBatch(walk, NoCharts());
    // The same fields with stepping 0 give the full run to compare against.
    walk.stepping = 0;
    const BatchResult full = RunBatch(walk, NoCharts());
    // Stops here if the walk ended early, before the loop indexes samples 0 to 7.
    ASSERT_EQ(stepped.lastSample, 7);
    for (std::size_t i = 0; i <= 7; ++i) {
        // Exact equality on doubles: the walk must do the same arithmetic, not merely come close.
        EXPECT_EQ(stepped.samples->TimeSamples[i], full.samples->TimeSamples[i]) << i;
        EXPECT_EQ(stepped.samples->UcSamples[i], full.samples->UcSamples[i]) << i;
        EXPECT_EQ(stepped.samples->IcSamples[i], full.samples->IcSamples[i]) << i;
        EXPECT_EQ(stepped.samples->UdSamples[i], full.samples->UdSamples[i]) << i;
        EXPECT_EQ(stepped.samples->IdSamples[i], full.samples->IdSamples[i]) << i;
    }
}

TEST(BatchRun, PointsGoIntoTheChartsHandedIn)
{
    testing_support::VectorChart chart[4];
    const BatchResult result = RunBatch(With(&ParameterFieldTexts::StepCount, "20"), {&chart[0], &chart[1], &chart[2], &chart[3]});
    // Each chart gets as many points as steps, 20, although the samples run from 0 to 20.
    for (const auto& c : chart) EXPECT_EQ(c.points.size(), 20u);
    // The last point of the first chart carries the final Uc sample.
    EXPECT_EQ(chart[0].points.back().second, result.samples->UcSamples[20]);
}

} // namespace
} // namespace nelin
