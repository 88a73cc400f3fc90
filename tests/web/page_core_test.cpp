// The page's core natively: what each press does to the log and the
// charts, and the files of a save.
#include "web/page_core.h"

#include "app/front_end.h"
#include "app/parameter_fields.h"
#include "app/runs.h"
#include "output/log_file.h"
#include "tests/support/row_name.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace nelin {
namespace {

std::array<std::string, 7> Defaults()
{
    std::array<std::string, 7> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = std::string(ParameterFields[i].defaultText);
    return texts;
}

TEST(PageCore, PressesChangeTheLogAndTheCharts)
{
    PageCore page;
    const PageOutcome full = page.Press(Button::FullRun, Defaults(), false);
    EXPECT_EQ(full.box, MessageBox::None);
    EXPECT_TRUE(full.cleared);
    EXPECT_EQ(std::count(full.added.begin(), full.added.end(), '\n'), 510);
    for (int chart = 1; chart <= 4; ++chart) EXPECT_EQ(page.Chart(chart).Points().size(), 500u) << chart;

    const PageOutcome step = page.Press(Button::Step, Defaults(), false); // a new walk: the header and sample 1
    EXPECT_TRUE(step.cleared);
    EXPECT_EQ(std::count(step.added.begin(), step.added.end(), '\n'), 11);
    const PageOutcome next = page.Press(Button::Step, Defaults(), false);
    EXPECT_FALSE(next.cleared);
    EXPECT_EQ(std::count(next.added.begin(), next.added.end(), '\n'), 1);
    EXPECT_EQ(page.Chart(1).Points().size(), 2u);
    page.FieldChanged(); // starts the walk over
    EXPECT_TRUE(page.Press(Button::Step, Defaults(), false).cleared);

    const PageOutcome help = page.Press(Button::Help, Defaults(), false);
    EXPECT_TRUE(help.cleared);
    EXPECT_EQ(help.added.rfind(std::string(HelpText[0]) + "\n", 0), 0u);

    const PageOutcome none = page.Press(Button::Save, Defaults(), false);
    EXPECT_EQ(none.box, MessageBox::None);
    EXPECT_FALSE(none.cleared);
    EXPECT_TRUE(none.added.empty());

    auto range = Defaults();
    range[0] = "2000";
    const PageOutcome unchanged = page.Press(Button::FullRun, range, false);
    EXPECT_EQ(unchanged.box, MessageBox::Range);
    EXPECT_EQ(unchanged.message, "Hodnota parametra je mimo rozsah!");
    EXPECT_FALSE(unchanged.cleared);
    range[0] = "x";
    const PageOutcome conversion = page.Press(Button::FullRun, range, false);
    EXPECT_EQ(conversion.box, MessageBox::Error);
    EXPECT_EQ(conversion.message, "'x' is not a valid integer value.");
}

// Each chart plots its own quantities: time and Uc, Uc and Ic, time and Ic,
// Ud and Id of every sample shown.
TEST(PageCore, EachChartPlotsItsQuantities)
{
    PageCore page;
    page.Press(Button::FullRun, Defaults(), true);
    const SampleBuffers& s = page.State().Samples;
    const std::array<std::pair<const SampleArray*, const SampleArray*>, 4> axes{
        {{&s.TimeSamples, &s.UcSamples}, {&s.UcSamples, &s.IcSamples}, {&s.TimeSamples, &s.IcSamples}, {&s.UdSamples, &s.IdSamples}}};
    for (int number = 1; number <= 4; ++number) {
        std::vector<std::pair<double, double>> expected;
        const auto& [x, y] = axes[static_cast<std::size_t>(number - 1)];
        for (std::size_t i = 1; i <= 500; ++i) expected.emplace_back((*x)[i], (*y)[i]);
        std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        EXPECT_EQ(page.Chart(number).Points(), expected) << number;
    }
}

// What the view draws: the points' pixels, the ticks with the zero line
// marked, the band of a drag, the description.
TEST(PageCore, DrawsWhatTheChartHolds)
{
    PageCore page;
    page.Press(Button::FullRun, Defaults(), false);
    const PlotArea area{60, 30, 328, 294};
    ChartDrawing drawing = page.Draw(1, area, ",");
    ASSERT_EQ(drawing.points.size(), 1000u);
    const auto& first = page.Chart(1).Points()[0];
    EXPECT_NEAR(drawing.points[0], page.Chart(1).XPixel(first.first), 1e-9);
    EXPECT_NEAR(drawing.points[1], page.Chart(1).YPixel(first.second), 1e-9);
    EXPECT_TRUE(std::any_of(drawing.yTicks.begin(), drawing.yTicks.end(), [](const AxisTick& t) { return t.zero; }));
    for (const AxisTick& tick : drawing.yTicks) EXPECT_EQ(tick.zero, tick.label == "0") << tick.label;
    EXPECT_EQ(drawing.description.rfind("500 bodov, x od 0.0001 do 0.05", 0), 0u);
    EXPECT_FALSE(drawing.band);
    // Padded for the saved picture's size, width across and height up.
    const auto& points = page.Chart(1).Points();
    EXPECT_EQ(page.Chart(1).XRange(), PaddedRange(points.front().first, points.back().first, SavedChartWidth));
    ASSERT_TRUE(page.Chart(1).Press(DragButton::Left, 100, 100));
    page.Chart(1).Move(150, 160);
    drawing = page.Draw(1, area, ",");
    ASSERT_TRUE(drawing.band);
    EXPECT_EQ(drawing.band->width, 50);
    EXPECT_EQ(drawing.band->height, 60);
    EXPECT_EQ(page.VerticalLabels(1, ","), [&] {
        std::vector<std::string> labels;
        for (const AxisTick& tick : drawing.yTicks) labels.push_back(tick.label);
        return labels;
    }());
}

struct PageKeyRow {
    const char* name;
    std::size_t field;
    KeyFacts key;
    std::string text;
    std::size_t selectionStart, selectionEnd;
    bool taken;
};

class PageKeys : public testing::TestWithParam<PageKeyRow> {};

// Keys as a browser names them, against the field's text and selection.
TEST_P(PageKeys, TakenAsTheWindowTakesThem)
{
    const PageKeyRow& row = GetParam();
    EXPECT_EQ(PageCore::TakesKey(row.field, row.key, FieldState{row.text, row.selectionStart, row.selectionEnd}), row.taken);
}

INSTANTIATE_TEST_SUITE_P(Table, PageKeys, testing::Values(
    PageKeyRow{"MinusOverTheWholeSelectedText", 2, {"-"}, "0.12", 0, 4, true},
    PageKeyRow{"MinusOverASelectionFromTheEnd", 2, {"-"}, "0.12", 4, 0, true},
    PageKeyRow{"MinusOverASelectionInside", 2, {"-"}, "0.12", 1, 3, false},
    PageKeyRow{"MinusAtTheCaretAtStart", 2, {"-"}, "0.12", 0, 0, true},
    PageKeyRow{"ArrowKeysGoIn", 0, {"ArrowLeft"}, "500", 1, 1, true},
    PageKeyRow{"CtrlVIsDropped", 0, {"v", true}, "500", 3, 3, false},
    PageKeyRow{"AltGrLetterIsDropped", 2, {"e", true, true}, "1", 1, 1, false},
    PageKeyRow{"BackspaceGoesIn", 0, {"Backspace"}, "500", 3, 3, true},
    PageKeyRow{"FieldPastTheLastTakesNothing", 7, {"1"}, "", 0, 0, false}),
    testing_support::RowName());

TEST(PageCore, SavesFourBitmapsAndTheLog)
{
    PageCore page;
    const std::string white(static_cast<std::size_t>(SavedChartWidth) * SavedChartHeight * 4, '\xFF');
    const SaveOutcome result =
        page.Save({white, white, white, white}, "Výstup\n", [] { return LocalTime{2009, 5, 7, 9, 5, 3}; });
    ASSERT_EQ(result.box, MessageBox::None);
    const std::vector<SavedFile>& files = result.files;
    ASSERT_EQ(files.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(files[static_cast<std::size_t>(i)].name, "090507_090503graf" + std::to_string(i + 1) + ".bmp");
        EXPECT_EQ(files[static_cast<std::size_t>(i)].bytes.size(), 54u + 1200u * 350u);
    }
    EXPECT_EQ(files[4].name, "090507_090503.txt");
    EXPECT_EQ(files[4].bytes, LogFileBytes("Výstup\n"));
    // Pixels of another size are the view's error: the save stops before
    // any file, and the bindings show it in the error box.
    EXPECT_THROW(page.Save({"", "", "", ""}, "", [] { return LocalTime{}; }), std::invalid_argument);
}

} // namespace
} // namespace nelin

namespace nelin {
namespace {

// Cores that share a sweep, every n-th run each, give together the lines
// of one core that runs it all; the charts show what they measured.
TEST(PageCore, CoresSharingASweepGiveItsLines)
{
    std::array<std::string, 7> texts = Defaults();
    texts[6] = "0.001"; // Uc
    PageCore whole;
    const auto [header, count] = whole.StartSweep(texts, true, "uo", "0", "0.25", "0.05");
    EXPECT_EQ(header.rfind("line,steps,", 0), 0u);
    ASSERT_EQ(count, 6u);
    const SweepPart all = whole.SweepNext(10);
    EXPECT_TRUE(all.done);
    ASSERT_EQ(all.lines.size(), 6u);

    std::vector<std::string> shared(count);
    for (std::size_t offset = 0; offset < 2; ++offset) {
        PageCore part;
        part.StartSweep(texts, true, "uo", "0", "0.25", "0.05", offset, 2);
        SweepPart runs;
        do {
            runs = part.SweepNext(1);
            for (std::size_t k = 0; k < runs.lines.size(); ++k) shared.at(runs.rows[k].index) = runs.lines[k];
        } while (!runs.done);
    }
    EXPECT_EQ(shared, all.lines);
    EXPECT_EQ(all.rows[2].value, "0.1");
    EXPECT_EQ(all.rows[2].trend, "rastie"); // inside the onset, 0.062 V < Uo < 0.172 V

    whole.ShowSweep("uo", "0", "0.25", "0.05", all.amplitudes, all.growths);
    EXPECT_EQ(whole.Chart(SweepAmplitudeChart).Title(), "Amplitúda Uc[mV] vs. Uo[mV]");
    EXPECT_EQ(whole.Chart(SweepAmplitudeChart).Points().size(), 6u);
    EXPECT_EQ(whole.Chart(SweepGrowthChart).Points()[2], std::make_pair(100.0, all.growths[2]));
    EXPECT_THROW(whole.StartSweep(texts, true, "uo", "0", "1", "0.0001"), UsageError);

    // A zoom stays while the sweep goes on showing its runs.
    whole.Chart(SweepAmplitudeChart).SetRanges({0, 100}, {0, 1});
    whole.ShowSweep("uo", "0", "0.25", "0.05", all.amplitudes, all.growths);
    EXPECT_FALSE(whole.Chart(SweepAmplitudeChart).Automatic());
    EXPECT_EQ(whole.Chart(SweepAmplitudeChart).XRange(), (AxisRange{0, 100}));
    EXPECT_TRUE(whole.Chart(SweepGrowthChart).Automatic());
}

} // namespace
} // namespace nelin
