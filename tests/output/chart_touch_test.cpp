/*
 * Checks ChartTouch, which turns touch events on a chart into the zooms, scrolls and restores a
 * mouse makes on ChartView, or into scrolling of the page. Each table row replays Down, Move, Up
 * and Hold events on one chart and applies its mouse equivalent to an identical twin. The test
 * then compares the two charts' ranges and automatic state, expects no band left over, and sums
 * the scrollY each event returns. A separate test covers a two-finger pinch, and another a band
 * ended by a cancel.
 */
#include "output/chart_touch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace nelin {
namespace {

// A chart with a sine on it, laid out as the page lays a chart out.
ChartView SineChart()
{
    // The plot spans (50, 30) to (350, 310) of the 400 by 350 chart, matching the layout the chart
    // view tests describe for the same call.
    ChartView chart(1, 400, 350);
    for (int i = 0; i <= 100; ++i) chart.AddPoint(i, std::sin(i * 0.1));
    chart.SetPlotArea(50, 30, 300, 280);
    return chart;
}

// The chart sits this far down the page.
constexpr double ChartTop = 500;

struct Event {
    // A Hold carries only a time; Send ignores its finger and coordinates.
    enum Kind { Down, Move, Up, Hold } kind;
    int finger;
    double x, y, time;
};

TouchOutcome Send(ChartTouch& touch, ChartView& chart, const Event& event)
{
    // Page x equals chart x here, while page y is shifted down by ChartTop.
    const Finger finger{event.finger, event.x, ChartTop + event.y, event.x, event.y};
    switch (event.kind) {
    case Event::Down: return touch.Down(chart, finger, event.time);
    case Event::Move: return touch.Move(chart, finger, event.time);
    case Event::Up: return touch.Up(chart, finger, event.time);
    case Event::Hold: return touch.Hold(chart, event.time);
    }
    return {};
}

struct GestureRow {
    std::string name;
    bool zoomedFirst;
    std::vector<Event> events;
    // What the same chart shows after the mouse (or nothing) did the same.
    std::function<void(ChartView&)> likeTheMouse;
    // The sum of scrollY over all the row's events; a finger moving up by 140 pixels gives 140.
    double pageScrollY;
};

class Gestures : public testing::TestWithParam<GestureRow> {};

TEST_P(Gestures, DoWhatTheirMouseTwinDoes)
{
    const GestureRow& row = GetParam();
    ChartView chart = SineChart(), twin = SineChart();
    // Zooming both charts first makes a restore visible, since on an automatic chart it would
    // change nothing.
    if (row.zoomedFirst) {
        chart.LeftDrag(100, 100, 250, 200);
        twin.LeftDrag(100, 100, 250, 200);
    }
    ChartTouch touch;
    double scrolled = 0;
    for (const Event& event : row.events) scrolled += Send(touch, chart, event).scrollY;
    row.likeTheMouse(twin);
    // The same ranges, to the rounding of a different sum.
    const auto same = [](const AxisRange& a, const AxisRange& b) {
        // The tolerance is one part in 10^12 of the twin's span, so it scales with the zoom level.
        const double near = 1e-12 * (b.upper - b.lower);
        return std::abs(a.lower - b.lower) <= near && std::abs(a.upper - b.upper) <= near;
    };
    EXPECT_TRUE(same(chart.XRange(), twin.XRange()));
    EXPECT_TRUE(same(chart.YRange(), twin.YRange()));
    EXPECT_EQ(chart.Automatic(), twin.Automatic());
    EXPECT_FALSE(chart.Band());
    // Compared exactly, because every event position in the rows is a whole pixel.
    EXPECT_EQ(scrolled, row.pageScrollY);
}

using E = Event;
const auto Unchanged = [](ChartView&) {};
const auto Restored = [](ChartView& chart) { chart.RestoreAutomatic(); };

// Scroll sums follow the finger's vertical travel: 200 to 60 gives 140, 200 to 260 gives -60, and
// 80 to 220 after an early hold gives -140. A hold at 500 ms after a down at 0 with little
// movement starts a band. It does not after the finger has already swiped, or at 200 ms. In the
// two-finger row both fingers move by (30, 20) together and the chart scrolls by that much. Finger
// 2 then moves alone, and this changes neither the chart nor the page.
INSTANTIATE_TEST_SUITE_P(Table, Gestures, testing::Values(
    GestureRow{"SwipeUpScrollsThePageAndKeepsTheZoom", true,
               {{E::Down, 1, 150, 200, 0}, {E::Move, 1, 150, 180, 16}, {E::Move, 1, 152, 60, 32},
                {E::Up, 1, 152, 60, 48}},
               Unchanged, 140},
    GestureRow{"SwipeLongerThanTheHoldStaysASwipe", true,
               {{E::Down, 1, 150, 200, 0}, {E::Move, 1, 150, 230, 100}, {E::Hold, 0, 0, 0, 500},
                {E::Move, 1, 150, 260, 600}, {E::Up, 1, 150, 260, 650}},
               Unchanged, -60},
    GestureRow{"TwoFingersTogetherScrollLikeTheRightDrag", true,
               {{E::Down, 1, 100, 100, 0}, {E::Down, 2, 200, 100, 10}, {E::Move, 1, 130, 120, 20},
                {E::Move, 2, 230, 120, 20}, {E::Up, 1, 130, 120, 40}, {E::Move, 2, 300, 300, 50},
                {E::Up, 2, 300, 300, 60}},
               [](ChartView& chart) { chart.Scroll(30, 20); }, 0},
    GestureRow{"LongPressThenDownRightZoomsToTheBand", false,
               {{E::Down, 1, 100, 80, 0}, {E::Move, 1, 103, 81, 100}, {E::Hold, 0, 0, 0, 500},
                {E::Move, 1, 200, 150, 600}, {E::Move, 1, 260, 220, 700}, {E::Up, 1, 260, 220, 800}},
               [](ChartView& chart) { chart.LeftDrag(100, 80, 260, 220); }, 0},
    GestureRow{"LongPressThenUpLeftRestores", true,
               {{E::Down, 1, 260, 220, 0}, {E::Hold, 0, 0, 0, 500}, {E::Move, 1, 100, 80, 600},
                {E::Up, 1, 100, 80, 700}},
               Restored, 0},
    GestureRow{"LongPressOutsideThePlotDoesNothing", true,
               {{E::Down, 1, 20, 20, 0}, {E::Hold, 0, 0, 0, 500}, {E::Move, 1, 200, 200, 600},
                {E::Up, 1, 200, 200, 700}},
               Unchanged, 0},
    GestureRow{"AHoldBeforeItsTimeIsNoLongPress", true,
               {{E::Down, 1, 100, 80, 0}, {E::Hold, 0, 0, 0, 200}, {E::Move, 1, 260, 220, 300},
                {E::Up, 1, 260, 220, 400}},
               Unchanged, -140},
    GestureRow{"DoubleTapRestores", true,
               {{E::Down, 1, 150, 150, 0}, {E::Up, 1, 151, 150, 80}, {E::Down, 1, 155, 152, 200},
                {E::Up, 1, 155, 152, 280}},
               Restored, 0},
    GestureRow{"SlowTapsKeepTheZoom", true,
               {{E::Down, 1, 150, 150, 0}, {E::Up, 1, 151, 150, 80}, {E::Down, 1, 150, 150, 500},
                {E::Up, 1, 150, 150, 560}},
               Unchanged, 0},
    GestureRow{"TapsFarApartKeepTheZoom", true,
               {{E::Down, 1, 100, 150, 0}, {E::Up, 1, 100, 150, 80}, {E::Down, 1, 200, 150, 200},
                {E::Up, 1, 200, 150, 280}},
               Unchanged, 0},
    GestureRow{"ASwipeBetweenTapsIsNoDoubleTap", true,
               {{E::Down, 1, 150, 150, 0}, {E::Up, 1, 150, 150, 60}, {E::Down, 1, 150, 150, 100},
                {E::Move, 1, 150, 170, 120}, {E::Up, 1, 150, 170, 140}, {E::Down, 1, 150, 150, 200},
                {E::Up, 1, 150, 150, 260}},
               Unchanged, -20}),
    [](const testing::TestParamInfo<GestureRow>& row) { return row.param.name; });

// Spreading two fingers to twice their distance halves both ranges, and
// the point under their midpoint stays under it.
TEST(ChartTouch, PinchZoomsAboutTheFingersMidpoint)
{
    ChartView chart = SineChart();
    const AxisRange x = chart.XRange(), y = chart.YRange();
    // The fingers start 60 apart around x 200 and end 120 apart around the same x, all at y 150.
    // So the data values under (200, 150) must not move.
    const double midX = chart.XAt(200), midY = chart.YAt(150);
    ChartTouch touch;
    touch.Down(chart, {1, 170, ChartTop + 150, 170, 150}, 0);
    touch.Down(chart, {2, 230, ChartTop + 150, 230, 150}, 5);
    // Each move reports a redraw, though the distance has doubled only after the second.
    EXPECT_TRUE(touch.Move(chart, {1, 140, ChartTop + 150, 140, 150}, 20).redraw);
    EXPECT_TRUE(touch.Move(chart, {2, 260, ChartTop + 150, 260, 150}, 20).redraw);
    EXPECT_DOUBLE_EQ(chart.XRange().upper - chart.XRange().lower, (x.upper - x.lower) / 2);
    EXPECT_DOUBLE_EQ(chart.YRange().upper - chart.YRange().lower, (y.upper - y.lower) / 2);
    EXPECT_NEAR(chart.XAt(200), midX, 1e-12);
    EXPECT_NEAR(chart.YAt(150), midY, 1e-12);
    // A pinch leaves the chart out of automatic ranging.
    EXPECT_FALSE(chart.Automatic());
}

// The browser taking a touch over ends a band under way, and the chart
// is drawn again without it.
TEST(ChartTouch, CancelEndsTheBand)
{
    ChartView chart = SineChart();
    ChartTouch touch;
    touch.Down(chart, {1, 100, ChartTop + 80, 100, 80}, 0);
    // A hold 500 ms after the down at (100, 80), inside the plot, starts a long press, and the
    // move then draws a band to (200, 200).
    touch.Hold(chart, 500);
    touch.Move(chart, {1, 200, ChartTop + 200, 200, 200}, 600);
    ASSERT_TRUE(chart.Band());
    EXPECT_TRUE(touch.Cancel(chart).redraw);
    EXPECT_FALSE(chart.Band());
    // The chart was never zoomed, so it stays automatic once the band is dropped.
    EXPECT_TRUE(chart.Automatic());
}

} // namespace
} // namespace nelin
