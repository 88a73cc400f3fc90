/*
 * Turns touch events on a chart into gestures. The first finger down enters Pending. Moving it
 * past SlopPixels makes a swipe that scrolls the page, and a Hold call after HoldMilliseconds
 * starts a band drag on the chart. A second finger makes a pan and zoom, and lifting the first
 * finger counts as a tap; two close taps restore automatic ranges. Finished ignores further events
 * until every finger is lifted, when the state returns to None. Each call returns whether to
 * redraw and how far to scroll.
 */
#include "output/chart_touch.h"

#include <cmath>

namespace nelin {
namespace {

double Distance(double x0, double y0, double x1, double y1)
{
    return std::hypot(x1 - x0, y1 - y0);
}

// Below this the fingers are as good as one point, and no scale is read
// from them.
constexpr double LeastSpread = 4;

} // namespace

TouchOutcome ChartTouch::Down(ChartView& chart, const Finger& finger, double time)
{
    // Counted in every state, so that Up can tell when the last finger leaves.
    ++fingers_;
    switch (gesture_) {
    case Gesture::None:
        gesture_ = Gesture::Pending;
        first_ = start_ = finger;
        startTime_ = time;
        break;
    case Gesture::Pending:
    case Gesture::Swipe:
        gesture_ = Gesture::TwoFingers;
        // The pinch is measured from the first finger's current place and the chart's current
        // ranges; each Move starts again from these.
        start_ = first_;
        second_ = secondStart_ = finger;
        startX_ = chart.XRange();
        startY_ = chart.YRange();
        // A touch that became two fingers never counts as half of a double tap.
        lastTap_.reset();
        break;
    case Gesture::Band:
    case Gesture::TwoFingers:
    case Gesture::Finished:
        break; // a finger more changes nothing
    }
    return {};
}

TouchOutcome ChartTouch::Move(ChartView& chart, const Finger& finger, double time)
{
    (void)time;
    TouchOutcome outcome;
    switch (gesture_) {
    case Gesture::Pending:
        // While Pending, only the first finger is followed.
        if (finger.id != first_.id) break;
        if (Distance(start_.screenX, start_.screenY, finger.screenX, finger.screenY) <= SlopPixels) {
            // Tracked within the slop, so that Hold can carry the band to the finger's latest
            // place.
            first_ = finger;
            break;
        }
        // From here on a swipe: the page follows the finger from where it
        // touched, as it does everywhere else.
        gesture_ = Gesture::Swipe;
        lastTap_.reset();
        // Reset to the touch point, so that the first scroll, in the fall-through, covers the
        // whole travel, slop included.
        first_ = start_;
        [[fallthrough]];
    case Gesture::Swipe:
        if (finger.id != first_.id) break;
        // The previous screen position minus the current one: a finger moving 10 px down gives
        // scrollY -10.
        outcome.scrollX = first_.screenX - finger.screenX;
        outcome.scrollY = first_.screenY - finger.screenY;
        first_ = finger;
        break;
    case Gesture::Band:
        if (finger.id == first_.id) outcome.redraw = chart.Move(static_cast<int>(std::lround(finger.x)),
                                                                static_cast<int>(std::lround(finger.y)));
        break;
    case Gesture::TwoFingers: {
        // A third finger is ignored.
        if (finger.id != first_.id && finger.id != second_.id) break;
        (finger.id == first_.id ? first_ : second_) = finger;
        // Measured from where the fingers touched, so that fingers that
        // move together scroll by exactly their travel.
        const double spread = Distance(start_.x, start_.y, secondStart_.x, secondStart_.y);
        const double newSpread = Distance(first_.x, first_.y, second_.x, second_.y);
        // For example, a start spread of 100 px and a new spread of 150 px give a scale of 1.5.
        // When either spread is under LeastSpread, the scale stays 1 and the gesture only pans.
        const double scale = spread >= LeastSpread && newSpread >= LeastSpread ? newSpread / spread : 1;
        // Restoring the start ranges before each Transform keeps successive moves from
        // compounding.
        chart.SetRanges(startX_, startY_);
        chart.Transform((start_.x + secondStart_.x) / 2, (start_.y + secondStart_.y) / 2, (first_.x + second_.x) / 2,
                        (first_.y + second_.y) / 2, scale);
        outcome.redraw = true;
        break;
    }
    case Gesture::None:
    case Gesture::Finished:
        break;
    }
    return outcome;
}

TouchOutcome ChartTouch::Up(ChartView& chart, const Finger& finger, double time)
{
    TouchOutcome outcome;
    // Guards the count against an Up without a matching Down.
    if (fingers_ > 0) --fingers_;
    switch (gesture_) {
    case Gesture::Pending:
        if (finger.id != first_.id) break;
        // This is a double tap only when the previous tap was close enough in both time and screen
        // distance. Otherwise this tap is recorded as the first of a possible pair.
        if (lastTap_ && time - lastTap_->time <= DoubleTapMilliseconds &&
            Distance(lastTap_->x, lastTap_->y, finger.screenX, finger.screenY) <= DoubleTapPixels) {
            chart.RestoreAutomatic();
            outcome.redraw = true;
            lastTap_.reset();
        } else {
            lastTap_ = Tap{time, finger.screenX, finger.screenY};
        }
        gesture_ = Gesture::Finished;
        break;
    case Gesture::Swipe:
        // A swipe ends only when its own finger lifts.
        if (finger.id == first_.id) gesture_ = Gesture::Finished;
        break;
    case Gesture::Band:
        if (finger.id != first_.id) break;
        outcome.redraw = chart.Release(static_cast<int>(std::lround(finger.x)), static_cast<int>(std::lround(finger.y)));
        gesture_ = Gesture::Finished;
        break;
    case Gesture::TwoFingers:
        // One finger left on the chart does nothing until all are lifted.
        if (finger.id == first_.id || finger.id == second_.id) gesture_ = Gesture::Finished;
        break;
    case Gesture::None:
    case Gesture::Finished:
        break;
    }
    // Once every finger is lifted, the next Down starts a fresh gesture, whatever state this one
    // reached.
    if (fingers_ == 0) gesture_ = Gesture::None;
    return outcome;
}

TouchOutcome ChartTouch::Hold(ChartView& chart, double time)
{
    // A timer may fire a little early against the events' clock.
    constexpr double Jitter = 20;
    // Acts only on an untouched Pending gesture, and accepts a timer that fires up to 20 ms early.
    if (gesture_ != Gesture::Pending || time - startTime_ < HoldMilliseconds - Jitter) return {};
    lastTap_.reset();
    // The drag starts at the touch point. If the chart refuses it, the gesture finishes, so later
    // events do nothing.
    if (!chart.Press(DragButton::Left, static_cast<int>(std::lround(start_.x)), static_cast<int>(std::lround(start_.y)))) {
        gesture_ = Gesture::Finished;
        return {};
    }
    gesture_ = Gesture::Band;
    TouchOutcome outcome;
    // When the finger moved within the slop before the hold, the band is brought to its latest
    // place.
    if (first_.x != start_.x || first_.y != start_.y) {
        outcome.redraw = chart.Move(static_cast<int>(std::lround(first_.x)), static_cast<int>(std::lround(first_.y)));
    }
    return outcome;
}

TouchOutcome ChartTouch::Cancel(ChartView& chart)
{
    const bool band = gesture_ == Gesture::Band;
    // Only a band has a drag on the chart to cancel. fingers_ is cleared, so the next Down starts
    // from None.
    if (band) chart.CancelDrag();
    gesture_ = Gesture::None;
    fingers_ = 0;
    return {band, 0, 0};
}

} // namespace nelin
