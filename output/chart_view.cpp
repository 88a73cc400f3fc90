#include "output/chart_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace nelin {
namespace {

// A drag shorter than this in both directions does nothing.
constexpr int MinimumDrag = 4;
// Space kept between an extreme marker's centre and the plot's edge.
constexpr double MarkerMargin = 5;

// x with four significant digits, as a screen reader hears it.
std::string FourDigits(double x)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", x);
    return text;
}

} // namespace

AxisRange PaddedRange(double lowest, double highest, double pixels)
{
    if (lowest == highest) {
        const double half = lowest == 0 ? 1 : std::abs(lowest) * 0.05;
        return {lowest - half, highest + half};
    }
    const double usable = std::max(pixels - 2 * MarkerMargin, 1.0);
    const double pad = (highest - lowest) * MarkerMargin / usable;
    return {lowest - pad, highest + pad};
}

DragAction LeftDrag(int fromX, int fromY, int toX, int toY)
{
    if (std::abs(toX - fromX) < MinimumDrag && std::abs(toY - fromY) < MinimumDrag) return DragAction::Nothing;
    return toX > fromX && toY > fromY ? DragAction::Zoom : DragAction::Undo;
}

std::string ChartDescription(std::size_t count, double firstX, double lastX, double lowestY, double highestY)
{
    if (count == 0) return NoPointsDescription;
    const std::string points = count == 1   ? "1 bod"
                               : count <= 4 ? std::to_string(count) + " body"
                                            : std::to_string(count) + " bodov";
    return points + ", x od " + FourDigits(firstX) + " do " + FourDigits(lastX) + ", y od " + FourDigits(lowestY) +
           " do " + FourDigits(highestY) + ".";
}

std::vector<double> AxisTicks(const AxisRange& range, int count)
{
    std::vector<double> ticks;
    const double size = range.upper - range.lower;
    if (!(size > 0) || !std::isfinite(size) || count < 1) return ticks;
    const double raw = size / count;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude * 10;
    for (const double factor : {1.0, 2.0, 2.5, 5.0}) {
        if (raw <= factor * magnitude) {
            step = factor * magnitude;
            break;
        }
    }
    const double first = std::ceil(range.lower / step);
    for (double k = first; k * step <= range.upper && ticks.size() < 100; ++k) {
        const double tick = k * step;
        ticks.push_back(std::abs(tick) < step * 1e-9 ? 0.0 : tick);
    }
    return ticks;
}

ChartView::ChartView(int number, int width, int height)
    : spec_(RunChartSpecs.at(static_cast<std::size_t>(number - 1))),
      xPattern_(ParseNumberPattern(HorizontalPattern)),
      yPattern_(ParseNumberPattern(spec_.verticalPattern)),
      width_(width),
      height_(height)
{
    SetPlotArea(0, 0, width, height);
}

void ChartView::ClearPoints()
{
    points_.clear();
    sorted_ = true;
    stale_ = true;
}

void ChartView::AddPoint(double x, double y)
{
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
    if (!points_.empty()) {
        const auto [low, high] = std::minmax_element(points_.begin(), points_.end(),
                                                     [](const auto& a, const auto& b) { return a.second < b.second; });
        lowestY_ = low->second;
        highestY_ = high->second;
        automaticX_ = PaddedRange(points_.front().first, points_.back().first, width_);
        automaticY_ = PaddedRange(lowestY_, highestY_, height_);
    }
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

bool ChartView::LeftDrag(int fromX, int fromY, int toX, int toY)
{
    switch (nelin::LeftDrag(fromX, fromY, toX, toY)) {
    case DragAction::Nothing:
        return false;
    case DragAction::Zoom: {
        const AxisRange x{XAt(fromX), XAt(toX)}, y{YAt(toY), YAt(fromY)};
        automatic_ = false;
        x_ = x;
        y_ = y;
        return true;
    }
    case DragAction::Undo:
        break;
    }
    automatic_ = true;
    stale_ = true;
    Update();
    return true;
}

void ChartView::Scroll(int dx, int dy)
{
    const double moveX = XAt(plotLeft_) - XAt(plotLeft_ + dx);
    const double moveY = YAt(plotTop_) - YAt(plotTop_ + dy);
    automatic_ = false;
    x_ = {x_.lower + moveX, x_.upper + moveX};
    y_ = {y_.lower + moveY, y_.upper + moveY};
}

std::vector<double> ChartView::XTicks()
{
    return AxisTicks(XRange());
}

std::vector<double> ChartView::YTicks()
{
    return AxisTicks(YRange());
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
