#pragma once
// What fingers do on a chart, with the gestures a phone's user already
// knows, so that a zoom is never lost by accident:
// - one finger that moves scrolls the page, and the chart stays as it is;
// - two fingers zoom the chart about their midpoint as they spread or pinch
//   and scroll it as they move together;
// - a long press, then a drag, is the mouse's left drag: the band, zooming
//   from upper left to lower right, restoring the automatic ranges the
//   other way;
// - a double tap restores the automatic ranges.
// The front end forwards each finger's touch, move and lift with the time
// and calls Hold when a finger has been down for HoldMilliseconds; it
// scrolls the page by what an outcome says and draws the chart again when
// it says so.

#include "output/chart_view.h"

#include <optional>

namespace nelin {

// A finger on the screen: its position in the viewport (which the page
// scrolls under) and in the chart's pixels.
struct Finger {
    int id = 0;
    double screenX = 0, screenY = 0;
    double x = 0, y = 0;
};

struct TouchOutcome {
    bool redraw = false;
    // By how much the page is to scroll, in its pixels.
    double scrollX = 0, scrollY = 0;
};

class ChartTouch {
public:
    static constexpr double HoldMilliseconds = 500;
    // A finger that moves less than this is still a tap or a press.
    static constexpr double SlopPixels = 10;
    // A second tap this soon and this near the first is a double tap.
    static constexpr double DoubleTapMilliseconds = 350;
    static constexpr double DoubleTapPixels = 30;

    TouchOutcome Down(ChartView& chart, const Finger& finger, double time);
    TouchOutcome Move(ChartView& chart, const Finger& finger, double time);
    TouchOutcome Up(ChartView& chart, const Finger& finger, double time);
    TouchOutcome Hold(ChartView& chart, double time);
    // The browser took the touch over: a band under way goes.
    TouchOutcome Cancel(ChartView& chart);

private:
    enum class Gesture { None, Pending, Swipe, Band, TwoFingers, Finished };
    Gesture gesture_ = Gesture::None;
    Finger first_, second_;
    // Where the gesture started: the first finger, and for two fingers
    // both of them with the chart's ranges then.
    Finger start_, secondStart_;
    AxisRange startX_, startY_;
    double startTime_ = 0;
    struct Tap {
        double time, x, y;
    };
    std::optional<Tap> lastTap_;
    int fingers_ = 0;
};

} // namespace nelin
