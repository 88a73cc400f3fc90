/*
 * The rules of one chart with no drawing in them: number text, padded automatic ranges, tick
 * spacing, the verdict on a left drag, and ChartView's state. Resize, ClearPoints, AddPoint and
 * RestoreAutomatic only mark the chart stale. Every reader of points or ranges calls Update first,
 * which sorts the points and recomputes the automatic ranges lazily. A zoom, scroll or Transform
 * clears automatic_, so later Updates leave x_ and y_ alone until RestoreAutomatic. Press, Move
 * and Release share drag_ between calls.
 */
#include "output/chart_view.h"

#include "platform/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace nelin {
namespace {

// A drag shorter than this in both directions does nothing.
constexpr int MinimumDrag = 4;
// Space kept between an extreme marker's centre and the plot's edge.
constexpr double MarkerMargin = 5;

// Drops the trailing zeros of a text's decimals, and the point with them.
void DropTrailingZeros(std::string& text)
{
    // A text without a point is a whole number whose zeros count, so "1200" keeps them.
    if (text.find('.') == std::string::npos) return;
    while (text.back() == '0') text.pop_back();
    // "1.000" loses its zeros to "1." and then the point to "1".
    if (text.back() == '.') text.pop_back();
}

} // namespace

std::string FourSignificantDigits(double x)
{
    // The exponent after 'e' in the scientific text decides the form, as %g decides it.
    constexpr int Significant = 4;
    char buffer[400];
    const char* end = WriteScientific(buffer, sizeof buffer, x, Significant - 1);
    const std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = scientific.find('e');
    int exponent = 0;
    const char* sign = scientific.data() + e + 1;
    // from_chars does not accept a leading '+', so it is stepped over.
    std::from_chars(*sign == '+' ? sign + 1 : sign, end, exponent);
    std::string text;
    // 0.0001 has exponent -4 and stays fixed, while an exponent of 4, as 12345 has, turns to
    // scientific.
    if (exponent < -4 || exponent >= Significant) {
        text = std::string(scientific.substr(0, e));
        DropTrailingZeros(text);
        text += scientific.substr(e);
    } else {
        // The decimals are 3 minus the exponent: 0.05 has exponent -2 and gets 5 decimals,
        // "0.05000", trimmed to "0.05".
        end = WriteFixed(buffer, sizeof buffer, x, Significant - 1 - exponent);
        text.assign(static_cast<const char*>(buffer), end);
        DropTrailingZeros(text);
    }
    return std::signbit(x) ? "-" + text : text;
}

AxisRange PaddedRange(double lowest, double highest, double pixels)
{
    if (lowest == highest) {
        // A single value gets 5% of its size on each side, so 2 gives 1.9 to 2.1, or 1 on each
        // side at zero, giving -1 to 1.
        const double half = lowest == 0 ? 1 : std::abs(lowest) * 0.05;
        return {lowest - half, highest + half};
    }
    // The pad is the share of the range that MarkerMargin pixels cover: 0 to 10 over 410 pixels
    // leaves 400 usable, pads 0.125 and gives -0.125 to 10.125. The floor of 1 keeps the division
    // positive on tiny charts.
    const double usable = std::max(pixels - 2 * MarkerMargin, 1.0);
    const double pad = (highest - lowest) * MarkerMargin / usable;
    return {lowest - pad, highest + pad};
}

DragAction LeftDrag(int fromX, int fromY, int toX, int toY)
{
    // A drag from (10,10) to (12,50) goes right and down, so it zooms; any drag with a coordinate
    // that does not grow undoes.
    if (std::abs(toX - fromX) < MinimumDrag && std::abs(toY - fromY) < MinimumDrag) return DragAction::Nothing;
    return toX > fromX && toY > fromY ? DragAction::Zoom : DragAction::Undo;
}

std::string ChartDescription(std::size_t count, double firstX, double lastX, double lowestY, double highestY)
{
    if (count == 0) return NoPointsDescription;
    // A count of 1, one of 2 to 4 and a larger one each take their own word; 0 returned above.
    const std::string points = count == 1   ? "1 bod"
                               : count <= 4 ? std::to_string(count) + " body"
                                            : std::to_string(count) + " bodov";
    return points + ", x od " + FourSignificantDigits(firstX) + " do " + FourSignificantDigits(lastX) + ", y od " +
           FourSignificantDigits(lowestY) + " do " + FourSignificantDigits(highestY) + ".";
}

double AxisTickStep(const AxisRange& range, int count)
{
    const double size = range.upper - range.lower;
    if (!(size > 0) || !std::isfinite(size) || count < 1) return 0;
    const double raw = size / (count + 1e-10);
    // For 0 to 10 with count 5, raw is just under 2, so the magnitude is 1 and the mantissa just
    // under 2. lower_bound finds 2, which is nearer than 1, so the step is 2.
    const double magnitude = std::pow(10.0, std::floor(std::log(raw) / std::log(10.0)));
    const double mantissa = raw / magnitude;
    constexpr std::array<double, 5> Factors{1, 2, 2.5, 5, 10};
    const auto above = std::lower_bound(Factors.begin(), Factors.end(), mantissa);
    // Only a mantissa past 10, which the logarithm's rounding can give, reaches the end.
    if (above == Factors.end()) return Factors.back() * magnitude;
    if (above == Factors.begin()) return *above * magnitude;
    const double below = *(above - 1);
    // The strict comparison takes the upper factor at a tie: a mantissa of 1.5 gives 2.
    return (mantissa - below < *above - mantissa ? below : *above) * magnitude;
}

std::vector<double> AxisTicks(const AxisRange& range, int count)
{
    return AxisTicksAt(range, AxisTickStep(range, count));
}

std::vector<double> AxisTicksAt(const AxisRange& range, double step)
{
    std::vector<double> ticks;
    // A step of 0, as AxisTickStep returns for an empty range, yields no ticks.
    if (!(step > 0) || !std::isfinite(range.lower) || !std::isfinite(range.upper)) return ticks;
    // The first multiple at or above the lower end: -0.125 to 10.125 with step 2 gives 0, 2 and so
    // on to 10.
    const double first = std::ceil(range.lower / step);
    for (double k = first; k * step <= range.upper && ticks.size() < 100; ++k) {
        const double tick = k * step;
        // A near zero from rounding becomes exactly 0, so the ticks' zero test and the label see
        // 0.
        ticks.push_back(std::abs(tick) < step * 1e-9 ? 0.0 : tick);
    }
    return ticks;
}

// number 1 to 4 picks the spec; any other makes at() throw std::out_of_range.
ChartView::ChartView(int number, int width, int height)
    : ChartView(RunChartSpecs.at(static_cast<std::size_t>(number - 1)).title,
                RunChartSpecs.at(static_cast<std::size_t>(number - 1)).verticalPattern, width, height)
{
}

ChartView::ChartView(std::string title, std::string_view verticalPattern, int width, int height)
    : title_(std::move(title)),
      xPattern_(ParseNumberPattern(HorizontalPattern)),
      yPattern_(ParseNumberPattern(verticalPattern)),
      width_(width),
      height_(height)
{
    // The plotting area is the whole chart until the front end lays it out.
    SetPlotArea(0, 0, width, height);
}

void ChartView::Resize(int width, int height)
{
    // An unchanged size keeps the automatic ranges; otherwise the next Update pads them anew.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    stale_ = true;
}

void ChartView::ClearPoints()
{
    points_.clear();
    sorted_ = true;
    stale_ = true;
}

void ChartView::AddPoint(double x, double y)
{
    // One point with a smaller x than the last is enough to sort at the next Update; the stable
    // sort keeps equal x in the order they were added.
    if (!points_.empty() && x < points_.back().first) sorted_ = false;
    points_.emplace_back(x, y);
    stale_ = true;
}

const std::vector<std::pair<double, double>>& ChartView::Points()
{
    Update();
    return points_;
}

// Sorts the points and computes the automatic ranges once after a run has
// added its points.
void ChartView::Update()
{
    if (!stale_) return;
    stale_ = false;
    if (!sorted_) {
        std::stable_sort(points_.begin(), points_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        sorted_ = true;
    }
    // With no points the automatic ranges keep their last values, 0 to 5 for a chart that never
    // had points.
    if (!points_.empty()) {
        const auto [low, high] = std::minmax_element(points_.begin(), points_.end(),
                                                     [](const auto& a, const auto& b) { return a.second < b.second; });
        lowestY_ = low->second;
        highestY_ = high->second;
        automaticX_ = PaddedRange(points_.front().first, points_.back().first, width_);
        automaticY_ = PaddedRange(lowestY_, highestY_, height_);
    }
    // A zoomed or scrolled chart keeps its ranges when new points arrive.
    if (automatic_) {
        x_ = automaticX_;
        y_ = automaticY_;
    }
}

AxisRange ChartView::XRange()
{
    Update();
    return x_;
}

AxisRange ChartView::YRange()
{
    Update();
    return y_;
}

std::string ChartView::Description()
{
    Update();
    if (points_.empty()) return NoPointsDescription;
    return ChartDescription(points_.size(), points_.front().first, points_.back().first, lowestY_, highestY_);
}

void ChartView::SetPlotArea(int left, int top, int width, int height)
{
    plotLeft_ = left;
    plotTop_ = top;
    // At least one pixel, so XAt and YAt never divide by zero.
    plotWidth_ = std::max(width, 1);
    plotHeight_ = std::max(height, 1);
}

double ChartView::XAt(double pixel)
{
    Update();
    return x_.lower + (pixel - plotLeft_) / plotWidth_ * (x_.upper - x_.lower);
}

double ChartView::YAt(double pixel)
{
    Update();
    // Pixel rows count down, so the plot's bottom row maps to y_.lower.
    return y_.lower + (plotTop_ + plotHeight_ - pixel) / plotHeight_ * (y_.upper - y_.lower);
}

double ChartView::XPixel(double x)
{
    Update();
    return plotLeft_ + (x - x_.lower) / (x_.upper - x_.lower) * plotWidth_;
}

double ChartView::YPixel(double y)
{
    Update();
    return plotTop_ + plotHeight_ - (y - y_.lower) / (y_.upper - y_.lower) * plotHeight_;
}

bool ChartView::InPlot(int x, int y) const
{
    return x >= plotLeft_ && x < plotLeft_ + plotWidth_ && y >= plotTop_ && y < plotTop_ + plotHeight_;
}

bool ChartView::LeftDrag(int fromX, int fromY, int toX, int toY)
{
    switch (nelin::LeftDrag(fromX, fromY, toX, toY)) {
    case DragAction::Nothing:
        return false;
    case DragAction::Zoom: {
        // toY lies lower on the screen than fromY, so it gives the band's lower y.
        SetRanges({XAt(fromX), XAt(toX)}, {YAt(toY), YAt(fromY)});
        return true;
    }
    case DragAction::Undo:
        break;
    }
    RestoreAutomatic();
    return true;
}

void ChartView::RestoreAutomatic()
{
    automatic_ = true;
    stale_ = true;
    Update();
}

void ChartView::SetRanges(const AxisRange& x, const AxisRange& y)
{
    automatic_ = false;
    x_ = x;
    y_ = y;
}

void ChartView::Transform(double fromX, double fromY, double toX, double toY, double scale)
{
    const double x = XAt(fromX), y = YAt(fromY);
    // With x_ 0 to 10, a plot 100 wide from 0, from and to both at 50 and scale 2: x is 5, the
    // width 5, lowerX 5 - 0.5 * 5 = 2.5, so 2.5 to 7.5 and the point stays under the pixel.
    const double width = (x_.upper - x_.lower) / scale, height = (y_.upper - y_.lower) / scale;
    const double lowerX = x - (toX - plotLeft_) / plotWidth_ * width;
    const double lowerY = y - (plotTop_ + plotHeight_ - toY) / plotHeight_ * height;
    SetRanges({lowerX, lowerX + width}, {lowerY, lowerY + height});
}

void ChartView::Scroll(int dx, int dy)
{
    // Pixels turned into coordinates: a drag right gives a negative move, so the points follow the
    // pointer.
    const double moveX = XAt(plotLeft_) - XAt(plotLeft_ + dx);
    const double moveY = YAt(plotTop_) - YAt(plotTop_ + dy);
    automatic_ = false;
    x_ = {x_.lower + moveX, x_.upper + moveX};
    y_ = {y_.lower + moveY, y_.upper + moveY};
}

bool ChartView::Press(DragButton button, int x, int y)
{
    // Cleared first, so a press outside the plot also ends an earlier drag.
    drag_ = Drag{};
    if (!InPlot(x, y)) return false;
    drag_ = Drag{true, button, x, y, x, y, false};
    return true;
}

bool ChartView::Move(int x, int y)
{
    if (!drag_.active) return false;
    const int dx = x - drag_.lastX, dy = y - drag_.lastY;
    drag_.lastX = x;
    drag_.lastY = y;
    drag_.moved = true;
    if (drag_.button == DragButton::Right) Scroll(dx, dy);
    return true;
}

bool ChartView::Release(int x, int y)
{
    // Copied and cleared before the checks, so every release ends the drag.
    const Drag drag = drag_;
    drag_ = Drag{};
    if (!drag.active) return false;
    if (drag.button == DragButton::Right) {
        // The scroll since the last Move, which has not been applied yet.
        Scroll(x - drag.lastX, y - drag.lastY);
        return true;
    }
    LeftDrag(drag.fromX, drag.fromY, x, y);
    return true; // the band goes, whatever the drag did
}

std::optional<DragBand> ChartView::Band() const
{
    // Only a left drag that has moved shows a band, so a mere press draws none.
    if (!drag_.active || drag_.button != DragButton::Left || !drag_.moved) return std::nullopt;
    return DragBand{std::min(drag_.fromX, drag_.lastX), std::min(drag_.fromY, drag_.lastY),
                    std::abs(drag_.lastX - drag_.fromX), std::abs(drag_.lastY - drag_.fromY)};
}

std::vector<AxisTick> ChartView::XTicks(std::string_view thousandsSeparator)
{
    std::vector<AxisTick> ticks;
    for (const double value : AxisTicks(XRange())) {
        // Exact comparison suffices because AxisTicksAt snaps near zero ticks to 0.
        ticks.push_back({value, XPixel(value), XLabel(value, thousandsSeparator), value == 0});
    }
    return ticks;
}

std::vector<AxisTick> ChartView::YTicks(std::string_view thousandsSeparator)
{
    std::vector<AxisTick> ticks;
    for (const double value : AxisTicks(YRange())) {
        ticks.push_back({value, YPixel(value), YLabel(value, thousandsSeparator), value == 0});
    }
    return ticks;
}

std::string ChartView::XLabel(double tick, std::string_view thousandsSeparator) const
{
    return FormatWithPattern(tick, xPattern_, thousandsSeparator);
}

std::string ChartView::YLabel(double tick, std::string_view thousandsSeparator) const
{
    return FormatWithPattern(tick, yPattern_, thousandsSeparator);
}

} // namespace nelin
