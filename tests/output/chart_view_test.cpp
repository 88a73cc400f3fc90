// The charts' rules apart from any drawing: ranges, drags, ticks, what a
// screen reader hears, and the BMP file of a picture.
#include "output/bmp_file.h"
#include "output/chart_view.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nelin {
namespace {

TEST(ChartView, KeepsPointsInTheChartsOrder)
{
    ChartView chart(1, 400, 350);
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{2, 1}, {1, 2}, {2, 3}, {1, 4}, {0, 5}}) {
        chart.AddPoint(x, y);
    }
    EXPECT_EQ(chart.Points(), (std::vector<std::pair<double, double>>{{0, 5}, {1, 2}, {1, 4}, {2, 1}, {2, 3}}));
    EXPECT_EQ(chart.XRange(), PaddedRange(0, 2, 400));
    EXPECT_EQ(chart.YRange(), PaddedRange(1, 5, 350));
    EXPECT_EQ(chart.Description(), "5 bodov, x od 0 do 2, y od 1 do 5.");
    chart.ClearPoints();
    EXPECT_EQ(chart.Description(), NoPointsDescription);
}

TEST(ChartView, PaddedRangeKeepsTheMarkersWhole)
{
    const AxisRange range = PaddedRange(0, 39, 400); // 390 usable pixels: 0.1 a pixel
    EXPECT_DOUBLE_EQ(range.lower, -0.5);
    EXPECT_DOUBLE_EQ(range.upper, 39.5);
    EXPECT_EQ(PaddedRange(0, 0, 400), (AxisRange{-1, 1}));
    EXPECT_EQ(PaddedRange(-2, -2, 400), (AxisRange{-2.1, -1.9}));
}

struct DragRow {
    const char* name;
    int fromX, fromY, toX, toY;
    DragAction action;
};

class Drags : public testing::TestWithParam<DragRow> {};

TEST_P(Drags, ZoomUndoOrNothing)
{
    const DragRow& row = GetParam();
    EXPECT_EQ(LeftDrag(row.fromX, row.fromY, row.toX, row.toY), row.action);
    ChartView chart(2, 400, 350);
    for (int i = 0; i <= 100; ++i) chart.AddPoint(i, std::sin(i * 0.1));
    chart.SetPlotArea(50, 30, 300, 280);
    chart.LeftDrag(60, 40, 300, 290); // zoomed first: undo, zoom and nothing differ
    const AxisRange x = chart.XRange(), y = chart.YRange();
    const AxisRange zoomedX{chart.XAt(row.fromX), chart.XAt(row.toX)}, zoomedY{chart.YAt(row.toY), chart.YAt(row.fromY)};
    EXPECT_EQ(chart.LeftDrag(row.fromX, row.fromY, row.toX, row.toY), row.action != DragAction::Nothing);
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
        EXPECT_EQ(chart.XRange(), x);
        EXPECT_EQ(chart.YRange(), y);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Drags, testing::Values(
    DragRow{"DownRightZooms", 100, 100, 200, 250, DragAction::Zoom},
    DragRow{"UpLeftUndoes", 200, 250, 100, 100, DragAction::Undo},
    DragRow{"UpRightUndoes", 100, 250, 200, 100, DragAction::Undo},
    DragRow{"DownLeftUndoes", 200, 100, 100, 250, DragAction::Undo},
    DragRow{"StraightDownUndoes", 100, 100, 100, 250, DragAction::Undo},
    DragRow{"TinyDoesNothing", 100, 100, 103, 97, DragAction::Nothing}
), [](const testing::TestParamInfo<DragRow>& row) { return std::string(row.param.name); });

TEST(ChartView, ScrollingMovesThePointsWithThePointer)
{
    ChartView chart(1, 400, 350);
    chart.AddPoint(0, 0);
    chart.AddPoint(10, 5);
    chart.SetPlotArea(40, 20, 340, 300);
    const double x = chart.XPixel(10), y = chart.YPixel(5);
    for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{{30, 0}, {0, -20}, {-7, 11}}) {
        const double beforeX = chart.XPixel(10), beforeY = chart.YPixel(5);
        chart.Scroll(dx, dy);
        EXPECT_NEAR(chart.XPixel(10), beforeX + dx, 1e-9);
        EXPECT_NEAR(chart.YPixel(5), beforeY + dy, 1e-9);
    }
    EXPECT_FALSE(chart.Automatic());
    EXPECT_NEAR(chart.XPixel(10), x + 23, 1e-9);
    EXPECT_NEAR(chart.YPixel(5), y - 9, 1e-9);
}

TEST(ChartView, TicksAreRoundValuesInsideTheRange)
{
    struct Row {
        AxisRange range;
        std::vector<double> ticks;
    };
    for (const Row& row : {Row{{0, 1}, {0, 0.2, 0.4, 0.6000000000000001, 0.8, 1}},
                           Row{{-0.0995, 0.0995}, {-0.05, 0, 0.05}},
                           Row{{0.0001, 0.05}, {0.01, 0.02, 0.03, 0.04, 0.05}},
                           Row{{-1.5, 11}, {0, 2.5, 5, 7.5, 10}},
                           Row{{3, 3}, {}}}) {
        EXPECT_EQ(AxisTicks(row.range), row.ticks);
    }
}

TEST(BmpFile, WritesTwentyFourBitRowsBottomFirst)
{
    // Two by two: red, green on top; blue, white below.
    const std::string rgba("\xFF\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00\xFF\xFF\xFF\xFF\xFF\xFF", 16);
    const std::string bmp = BmpFileBytes(rgba, 2, 2);
    ASSERT_EQ(bmp.size(), 54u + 2 * 8);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(bmp.substr(54), std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00" // blue, white, padding
                                          "\x00\x00\xFF\x00\xFF\x00\x00\x00", // red, green, padding
                                          16));
    EXPECT_THROW(BmpFileBytes(rgba, 3, 2), std::invalid_argument);
}

} // namespace
} // namespace nelin
