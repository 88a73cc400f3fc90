/*
 * Checks the press functions that turn the window's field texts into a full run, a step, a help
 * text or a save, and checks how each press ends. A table of PressRow entries overwrites one
 * default field text, presses, and compares the outcome, the shown message, the log's length, the
 * last sample and whether the samples are complete. A press that failed before writing the log
 * must report the field it failed on. The save tests pass a fake clock and a recording SaveTarget,
 * so the file names, their order and the point where a write fails can be checked.
 */
#include "app/front_end.h"
#include "app/press.h"

#include "app/parameter_fields.h"
#include "output/log_file.h"
#include "platform/errors.h"
#include "tests/support/fakes.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <deque>

namespace nelin {
namespace {

using testing_support::VectorChart;
using testing_support::VectorLog;

// DefaultParameters must hold the same values the fields' start texts read as, and those values
// must pass ValidateParameters.
TEST(DefaultParameters, AreTheStartTextsOfTheFields)
{
    const SimulationParameters p = DefaultParameters();
    EXPECT_EQ(p.StepCount, 500);
    EXPECT_EQ(p.StepSize, 0.0001);
    EXPECT_EQ(p.Uo, 0.12);
    EXPECT_EQ(p.R, 1000);
    EXPECT_EQ(p.L, 0.01);
    EXPECT_EQ(p.C, 0.0001);
    EXPECT_EQ(p.Uc0, 0.1);
    EXPECT_EQ(p.DiodeMode, WithoutDiode);
    EXPECT_TRUE(ValidateParameters(p));
    // Reading the fields leaves the box's mode alone.
    SimulationParameters withDiode;
    withDiode.DiodeMode = WithDiode;
    ReadParameterFields(DefaultFieldTexts(), withDiode);
    EXPECT_EQ(withDiode.DiodeMode, WithDiode);
}

using Press = PressResult (*)(RunState&, const ParameterFieldTexts&, bool, OutputLog&, const RunCharts&);

// One press and what it must leave. field is a member pointer into ParameterFieldTexts, so a row
// can replace any single text. The rows use -1 as lastSample for presses refused while reading the
// fields and for the full run that faults.
struct PressRow {
    const char* name;
    Press press;
    std::string ParameterFieldTexts::*field;
    const char* text;
    PressOutcome outcome;
    const char* message; // as the front end shows it
    std::size_t logLines;
    std::int32_t lastSample;
    bool samplesComplete;
};

class Presses : public testing::TestWithParam<PressRow> {};

TEST_P(Presses, EndWithTheirOutcomeAndMessage)
{
    const PressRow& row = GetParam();
    RunState state;
    state.Parameters = DefaultParameters();
    ParameterFieldTexts fields = DefaultFieldTexts();
    // Only the text the row names is replaced; every other field keeps its default, so a failure
    // can come only from that one text.
    fields.*row.field = row.text;
    VectorLog log;
    VectorChart chart;
    // One chart takes all four series: this test compares only the result and the log's length,
    // never the points.
    const PressResult result = row.press(state, fields, false, log, {&chart, &chart, &chart, &chart});
    EXPECT_EQ(result.outcome, row.outcome);
    EXPECT_EQ(MessageOf(result).text, row.message);
    EXPECT_EQ(log.lines.size(), row.logLines);
    EXPECT_EQ(result.lastSample, row.lastSample);
    EXPECT_EQ(result.samplesComplete, row.samplesComplete);
    // A press that failed before it wrote the log names the field it failed on.
    EXPECT_EQ(result.ran, row.logLines > 0);
    // failedField is null exactly when the press got as far as writing the log; otherwise it is
    // the member pointer of the text the row replaced.
    EXPECT_EQ(result.failedField, result.ran ? nullptr : row.field);
}

using F = ParameterFieldTexts;
// Worked counts: FullRun with 20 steps logs the 10 header lines plus one per step, 30 in all. Step
// logs the header and its first sample, 11. A count of 0 or -2 still writes the 10 header lines. A
// zero L faults a full run after 9 lines with no sample. A zero C faults a step with the 10 lines
// written and sample 0 reported. A reading overflow stops before the log.
INSTANTIATE_TEST_SUITE_P(Table, Presses, testing::Values(
    PressRow{"FullRun", PressFullRun, &F::StepCount, "20", PressOutcome::Ok, "", 30, 20, true},
    PressRow{"FullRunNoSteps", PressFullRun, &F::StepCount, "-2", PressOutcome::Ok, "", 10, 0, false},
    PressRow{"Step", PressStep, &F::StepCount, "20", PressOutcome::Ok, "", 11, 1, false},
    PressRow{"StepNoSteps", PressStep, &F::StepCount, "0", PressOutcome::Ok, "", 10, 0, false},
    PressRow{"FullRunRange", PressFullRun, &F::Uo, "10.5", PressOutcome::Range,
             "Hodnota parametra je mimo rozsah!", 0, -1, false},
    PressRow{"StepRange", PressStep, &F::Uo, "10.5", PressOutcome::Range, "Hodnota parametra je mimo rozsah!", 0, -1,
             false},
    PressRow{"FullRunConversion", PressFullRun, &F::R, "1,5", PressOutcome::Conversion,
             "'1,5' is not a valid floating point value.", 0, -1, false},
    PressRow{"StepConversion", PressStep, &F::StepCount, "", PressOutcome::Conversion,
             "'' is not a valid integer value.", 0, -1, false},
    PressRow{"FullRunFaultWhileReading", PressFullRun, &F::Uo, "1e400", PressOutcome::Fault,
             "Floating point overflow.", 0, -1, false},
    PressRow{"StepFaultWhileReading", PressStep, &F::Uc0, "-1e400", PressOutcome::Fault, "Floating point overflow.",
             0, -1, false},
    PressRow{"FullRunFault", PressFullRun, &F::L, "0", PressOutcome::Fault, "Floating point division by zero.", 9, -1,
             false},
    PressRow{"StepFault", PressStep, &F::C, "0", PressOutcome::Fault, "Floating point division by zero.", 10, 0, false}
), testing_support::RowName{});

// Help drops the earlier line, leaves exactly the lines of HelpText and sets StepPosition back to
// 0.
TEST(PressHelp, ReplacesTheLogAndEndsTheWalk)
{
    RunState state;
    state.StepPosition = 5;
    VectorLog log;
    log.lines = {"earlier"};
    EXPECT_EQ(PressHelp(state, log).outcome, PressOutcome::Ok);
    EXPECT_EQ(log.lines.size(), HelpText.size());
    EXPECT_EQ(state.StepPosition, 0);
}

// date and time are two successive readings of the clock. The stamp is two digits each of year,
// month and day, an underscore, then two digits each of hour, minute and second.
struct StampRow {
    const char* name;
    LocalTime date, time; // the two readings of the clock
    const char* stamp;
};

class Stamps : public testing::TestWithParam<StampRow> {};

TEST_P(Stamps, TakeTheDateFromTheFirstReadingAndTheTimeFromTheSecond)
{
    // The deque hands out the readings in order, so an empty deque afterwards proves the clock was
    // read exactly twice. Across midnight the stamp pairs the first reading's day with the second
    // reading's time.
    std::deque<LocalTime> readings{GetParam().date, GetParam().time};
    const auto clock = [&readings] {
        const LocalTime next = readings.front();
        readings.pop_front();
        return next;
    };
    EXPECT_EQ(StampedFileName("graf1.bmp", clock), std::string(GetParam().stamp) + "graf1.bmp");
    EXPECT_TRUE(readings.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, Stamps, testing::Values(
    StampRow{"Plain", {2009, 5, 7, 9, 5, 3}, {2009, 5, 7, 9, 5, 3}, "090507_090503"},
    StampRow{"LastSecondOfTheYear", {2026, 12, 31, 23, 59, 59}, {2026, 12, 31, 23, 59, 59}, "261231_235959"},
    StampRow{"Year2000", {2000, 1, 1, 0, 0, 0}, {2000, 1, 1, 0, 0, 0}, "000101_000000"},
    StampRow{"AcrossMidnight", {2010, 3, 14, 23, 59, 59}, {2010, 3, 15, 0, 0, 0}, "100314_000000"}
), testing_support::RowName{});

// Records what a save writes; the file `failAt` (1 ... 5) fails.
class RecordedSave : public SaveTarget {
public:
    std::string ChartPicture(int number) override { return "picture " + std::to_string(number); }
    // Non-ASCII text, so the test sees the log pass through LogFileBytes before it is written.
    std::string LogText() override { return "Výstup\nč"; }
    void WriteFile(const std::string& name, std::string_view bytes) override
    {
        // written.size() + 1 is the number of the file being written now. With failAt 0 it never
        // matches, so no write fails.
        if (static_cast<int>(written.size()) + 1 == failAt) throw FileError("Stream write error");
        written.emplace_back(name, std::string(bytes));
    }
    std::vector<std::pair<std::string, std::string>> written;
    int failAt = 0;
};

TEST(PressSave, WritesTheFourPicturesThenTheLogAndStartsTheWalkOver)
{
    RunState state;
    state.StepPosition = 9;
    RecordedSave target;
    int second = 0;
    // second++ / 2 yields 0, 0, 1, 1, 2, 2, and so on. Each name takes two readings, so the five
    // files end in seconds 0 to 4: four pictures, then the log.
    const auto clock = [&second] { return LocalTime{2009, 5, 7, 9, 5, second++ / 2}; };
    EXPECT_EQ(PressSave(state, target, clock).outcome, PressOutcome::Ok);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"090507_090500graf1.bmp", "picture 1"}, {"090507_090501graf2.bmp", "picture 2"},
        {"090507_090502graf3.bmp", "picture 3"}, {"090507_090503graf4.bmp", "picture 4"},
        {"090507_090504.txt", LogFileBytes("Výstup\nč")}};
    EXPECT_EQ(target.written, expected);
    // A save that writes all five files sets the walk back to position 0.
    EXPECT_EQ(state.StepPosition, 0);
}

TEST(PressSave, TheFirstFailureEndsItAndLeavesTheWalk)
{
    // failAt from 1 to 5 covers a failure at each file. The save stops at the first FileError and
    // keeps the failAt - 1 files already written. It returns the File outcome with a period added
    // to the message and leaves StepPosition at 9.
    for (int failAt = 1; failAt <= 5; ++failAt) {
        RunState state;
        state.StepPosition = 9;
        RecordedSave target;
        target.failAt = failAt;
        const PressResult result = PressSave(state, target, [] { return LocalTime{2009, 5, 7, 9, 5, 3}; });
        EXPECT_EQ(result.outcome, PressOutcome::File);
        EXPECT_EQ(MessageOf(result).text, "Stream write error.");
        EXPECT_EQ(target.written.size(), static_cast<std::size_t>(failAt - 1));
        EXPECT_EQ(state.StepPosition, 9);
    }
}

} // namespace
} // namespace nelin
