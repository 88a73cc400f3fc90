// The charts' rules apart from any drawing: ranges, drags, ticks, what a
// screen reader hears, and the BMP file of a picture.
#include "output/bmp_file.h"
#include "output/chart_view.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <tuple>

namespace nelin {
namespace {

TEST(ChartView, KeepsPointsInTheChartsOrder)
{
    ChartView chart(1, 400, 350);
    // Points go in out of x order, with two x values repeated.
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{2, 1}, {1, 2}, {2, 3}, {1, 4}, {0, 5}}) {
        chart.AddPoint(x, y);
    }
    // Points are sorted by x, and points that share an x keep the order they were added in.
    EXPECT_EQ(chart.Points(), (std::vector<std::pair<double, double>>{{0, 5}, {1, 2}, {1, 4}, {2, 1}, {2, 3}}));
    // Each range is what PaddedRange gives for the data's extremes on the chart's 400 and 350
    // pixels.
    EXPECT_EQ(chart.XRange(), PaddedRange(0, 2, 400));
    EXPECT_EQ(chart.YRange(), PaddedRange(1, 5, 350));
    EXPECT_EQ(chart.Description(), "5 bodov, x od 0 do 2, y od 1 do 5.");
    chart.ClearPoints();
    EXPECT_EQ(chart.Description(), NoPointsDescription);
}

// What a screen reader hears is "%.4g" of the C locale, whatever locale
// the process runs in: QApplication switches the C library to the user's.
TEST(ChartView, DescriptionNumbersIgnoreTheLocale)
{
    // These values sit at the edges of %.4g. They cover signed zero, the switch to exponent form,
    // rounding that carries into a new digit (as 9999.5 and 0.99995 do), and the smallest
    // subnormal.
    const std::vector<double> values{0, -0.0, 0.0001, 0.00012345, 1.5e-5, -0.09836, 0.0995, 9999.4, 9999.5, 12345,
                                     1e21, -2.5e-300, 0.5, 1, 123.456, 0.99995, 5e-324};
    std::vector<std::string> c;
    for (const double value : values) {
        char text[64];
        // The expected texts are made before the locale changes, so they are the C locale's.
        std::snprintf(text, sizeof text, "%.4g", value);
        c.push_back(text);
    }
    // Kept so it can be restored at the end. The Slovak locale's decimal comma would show if the
    // formatting followed the process locale.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    ASSERT_TRUE(std::setlocale(LC_ALL, "sk_SK.UTF-8")) << "the Slovak locale is missing";
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(FourSignificantDigits(values[i]), c[i]);
    EXPECT_EQ(ChartDescription(500, 0.0001, 0.05, -0.09836, 0.0995),
              "500 bodov, x od 0.0001 do 0.05, y od -0.09836 do 0.0995.");
    std::setlocale(LC_ALL, before.c_str());
}

TEST(ChartView, PaddedRangeKeepsTheMarkersWhole)
{
    // Forty units over 400 pixels is also 0.1 a pixel, so the range is padded by 5 pixels, which
    // is 0.5, on each side.
    const AxisRange range = PaddedRange(0, 39, 400); // 390 usable pixels: 0.1 a pixel
    EXPECT_DOUBLE_EQ(range.lower, -0.5);
    EXPECT_DOUBLE_EQ(range.upper, 39.5);
    // A range with no width is widened: by 1 on each side around zero, and by 0.1 on each side
    // around -2.
    EXPECT_EQ(PaddedRange(0, 0, 400), (AxisRange{-1, 1}));
    EXPECT_EQ(PaddedRange(-2, -2, 400), (AxisRange{-2.1, -1.9}));
}

struct DragRow {
    const char* name;
    int fromX, fromY, toX, toY;
    DragAction action;
};

class Drags : public testing::TestWithParam<DragRow> {};

// A left drag pressed, moved and released on a chart that is zoomed
// first, so that undo, zoom and nothing differ; the plotting area is
// (50, 30) to (350, 310).
TEST_P(Drags, ZoomUndoOrNothing)
{
    const DragRow& row = GetParam();
    ChartView chart(2, 400, 350);
    for (int i = 0; i <= 100; ++i) chart.AddPoint(i, std::sin(i * 0.1));
    chart.SetPlotArea(50, 30, 300, 280);
    // This zoom is the state every row starts from; x and y below are its ranges.
    chart.LeftDrag(60, 40, 300, 290);
    const AxisRange x = chart.XRange(), y = chart.YRange();
    // A zoom turns the band's pixels into the new ranges. Y runs upward, so its lower end comes
    // from the lower pixel, toY.
    const AxisRange zoomedX{chart.XAt(row.fromX), chart.XAt(row.toX)}, zoomedY{chart.YAt(row.toY), chart.YAt(row.fromY)};

    const bool started = chart.Press(DragButton::Left, row.fromX, row.fromY);
    // Press starts a drag only inside the plot area.
    EXPECT_EQ(started, chart.InPlot(row.fromX, row.fromY));
    // An intermediate move, so the band is updated more than once before release.
    chart.Move((row.fromX + row.toX) / 2, (row.fromY + row.toY) / 2);
    chart.Move(row.toX, row.toY);
    if (started) {
        ASSERT_TRUE(chart.Band());
        EXPECT_EQ(chart.Band()->left, std::min(row.fromX, row.toX));
        EXPECT_EQ(chart.Band()->height, std::abs(row.toY - row.fromY));
    }
    chart.Release(row.toX, row.toY);
    EXPECT_FALSE(chart.Band());
    EXPECT_FALSE(chart.Dragging());
    switch (row.action) {
    case DragAction::Zoom:
        EXPECT_FALSE(chart.Automatic());
        EXPECT_EQ(chart.XRange(), zoomedX);
        EXPECT_EQ(chart.YRange(), zoomedY);
        break;
    case DragAction::Undo:
        EXPECT_TRUE(chart.Automatic());
        EXPECT_EQ(chart.XRange(), PaddedRange(0, 100, 400));
        break;
    case DragAction::Nothing:
        EXPECT_FALSE(chart.Automatic());
        EXPECT_EQ(chart.XRange(), x);
        EXPECT_EQ(chart.YRange(), y);
        break;
    }
}

// The plot's pixels run from 50 to 349 across and 30 to 309 down: a drag from 349, 309 starts and
// one from 350, 310 does not. A movement of at most 3 pixels each way does nothing. At 4 pixels
// down and right zooms, and the other directions in the rows undo.
INSTANTIATE_TEST_SUITE_P(Table, Drags, testing::Values(
    DragRow{"DownRightZooms", 100, 100, 200, 250, DragAction::Zoom},
    DragRow{"UpLeftUndoes", 200, 250, 100, 100, DragAction::Undo},
    DragRow{"UpRightUndoes", 100, 250, 200, 100, DragAction::Undo},
    DragRow{"DownLeftUndoes", 200, 100, 100, 250, DragAction::Undo},
    DragRow{"StraightDownUndoes", 100, 100, 100, 250, DragAction::Undo},
    DragRow{"ThreePixelsDoesNothing", 100, 100, 103, 97, DragAction::Nothing},
    DragRow{"FourPixelsRightZooms", 100, 100, 104, 101, DragAction::Zoom},
    DragRow{"FourPixelsUpUndoes", 100, 100, 101, 96, DragAction::Undo},
    DragRow{"FromLeftOfThePlotDoesNothing", 49, 100, 200, 250, DragAction::Nothing},
    DragRow{"FromAboveThePlotDoesNothing", 100, 29, 200, 250, DragAction::Nothing},
    DragRow{"FromTheLowerRightCornerUndoes", 349, 309, 100, 100, DragAction::Undo},
    DragRow{"FromJustPastTheCornerDoesNothing", 350, 310, 100, 100, DragAction::Nothing}
), [](const testing::TestParamInfo<DragRow>& row) { return std::string(row.param.name); });

TEST(ChartView, LeftDragDecidesByDirectionAndLength)
{
    for (const auto& [from, to, action] : std::vector<std::tuple<std::pair<int, int>, std::pair<int, int>, DragAction>>{
             {{0, 0}, {4, 4}, DragAction::Zoom}, {{0, 0}, {3, 3}, DragAction::Nothing},
             {{0, 0}, {-3, 3}, DragAction::Nothing}, {{0, 0}, {-4, 0}, DragAction::Undo}}) {
        // The free LeftDrag classifies a movement from its two points alone. A move of 4 and 4
        // zooms, 3 and 3 or -3 and 3 do nothing, and -4 and 0 undoes.
        EXPECT_EQ(LeftDrag(from.first, from.second, to.first, to.second), action);
    }
}

struct ScrollRow {
    const char* name;
    int dx, dy;
};

class Scrolls : public testing::TestWithParam<ScrollRow> {};

// A right drag moves the points with the pointer, in every direction, and
// fixes the axes; the band of a left drag never shows.
TEST_P(Scrolls, MoveThePointsWithThePointer)
{
    ChartView chart(1, 400, 350);
    chart.AddPoint(0, 0);
    chart.AddPoint(10, 5);
    chart.SetPlotArea(40, 20, 340, 300);
    // The pixel positions of the point (10, 5) before scrolling; both must shift by exactly the
    // pointer's movement.
    const double x = chart.XPixel(10), y = chart.YPixel(5);
    const int fromX = 200, fromY = 150, dx = GetParam().dx, dy = GetParam().dy;
    ASSERT_TRUE(chart.Press(DragButton::Right, fromX, fromY));
    // The points follow the pointer during the drag, not only at release. dx / 2 is integer
    // division, which gives -7 for the UpLeft row.
    EXPECT_TRUE(chart.Move(fromX + dx / 2, fromY + dy / 2));
    EXPECT_NEAR(chart.XPixel(10), x + dx / 2, 1e-9);
    EXPECT_FALSE(chart.Band());
    EXPECT_TRUE(chart.Release(fromX + dx, fromY + dy));
    EXPECT_FALSE(chart.Automatic());
    EXPECT_NEAR(chart.XPixel(10), x + dx, 1e-9);
    EXPECT_NEAR(chart.YPixel(5), y + dy, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, Scrolls, testing::Values(
    ScrollRow{"Right", 30, 0}, ScrollRow{"Left", -30, 0}, ScrollRow{"Down", 0, 24}, ScrollRow{"Up", 0, -24},
    ScrollRow{"UpLeft", -14, -22}),
    [](const testing::TestParamInfo<ScrollRow>& row) { return std::string(row.param.name); });

TEST(ChartView, TicksAreRoundValuesInsideTheRange)
{
    struct Row {
        AxisRange range;
        std::vector<double> ticks;
    };
    // 0.6000000000000001 is what three steps of 0.2 give in double, so tick values are computed
    // from the step and not rounded. Ticks start at the first multiple of the step inside the
    // range, such as 0.01 rather than 0 for a range starting at 0.0001. A range of no width gets
    // no ticks.
    for (const Row& row : {Row{{0, 1}, {0, 0.2, 0.4, 0.6000000000000001, 0.8, 1}},
                           Row{{-0.0995, 0.0995}, {-0.05, 0, 0.05}},
                           Row{{0.0001, 0.05}, {0.01, 0.02, 0.03, 0.04, 0.05}},
                           Row{{-1.5, 11}, {0, 2.5, 5, 7.5, 10}},
                           Row{{3, 3}, {}}}) {
        EXPECT_EQ(AxisTicks(row.range), row.ticks);
    }
}

TEST(ChartView, TicksCarryTheirPixelLabelAndTheZeroLine)
{
    ChartView chart(3, 400, 350);
    chart.AddPoint(0, -1);
    chart.AddPoint(1000, 1);
    chart.SetPlotArea(60, 30, 328, 294);
    // The argument goes between groups of thousands, as "1 000" shows. X runs from 0 to 1000 in
    // steps of 200, and y from -1 to 1 in steps of 0.5.
    const std::vector<AxisTick> x = chart.XTicks(" "), y = chart.YTicks(" ");
    ASSERT_EQ(x.size(), 6u);
    EXPECT_EQ(x[0].label, "0");
    EXPECT_EQ(x[1].label, "200");
    EXPECT_EQ(x[5].label, "1 000");
    EXPECT_NEAR(x[5].pixel, chart.XPixel(1000), 1e-9);
    EXPECT_NEAR(y[1].pixel, chart.YPixel(-0.5), 1e-9);
    ASSERT_EQ(y.size(), 5u);
    EXPECT_EQ(y[1].label, "-0.5");
    // The zero flag marks only the tick whose value is 0, the one the zero line belongs to.
    for (const AxisTick& tick : y) EXPECT_EQ(tick.zero, tick.value == 0) << tick.label;
    EXPECT_TRUE(y[2].zero);
    EXPECT_EQ(y[2].label, "0");
    EXPECT_TRUE(x[0].zero);
    EXPECT_FALSE(x[1].zero);
}

TEST(BmpFile, WritesTwentyFourBitRowsBottomFirst)
{
    // Two by two: red, green on top; blue, white below.
    const std::string rgba("\xFF\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00\xFF\xFF\xFF\xFF\xFF\xFF", 16);
    // Each row is two 3-byte pixels padded to 8 bytes, a multiple of 4, after a 54-byte header.
    // The alpha bytes are not written.
    const std::string bmp = BmpFileBytes(rgba, 2, 2);
    ASSERT_EQ(bmp.size(), 54u + 2 * 8);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // The pixel bytes start right after the header, bottom row first.
    EXPECT_EQ(bmp.substr(54), std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00" // blue, white, padding
                                          "\x00\x00\xFF\x00\xFF\x00\x00\x00", // red, green, padding
                                          16));
    // Three by two pixels need 24 RGBA bytes, but the buffer holds 16.
    EXPECT_THROW(BmpFileBytes(rgba, 3, 2), std::invalid_argument);
}

} // namespace
} // namespace nelin
