#pragma once
// The rules of the four charts, apart from whoever draws them: the titles
// and label patterns, the automatic ranges, what a drag of the mouse does,
// the ticks of an axis and what a screen reader is told. The window's
// charts (QCustomPlot) and the page's (a canvas) both follow them; ChartView
// is the whole state of one chart for a front end that draws by itself.

#include "output/number_pattern.h"
#include "output/point_chart.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nelin {

// The four charts of a run, Chart1 ... Chart4: title and the number pattern
// of the vertical axis labels.
struct ChartSpec {
    const char* title; // UTF-8
    std::string_view verticalPattern;
};
inline constexpr std::array<ChartSpec, 4> RunChartSpecs{{
    {"Uc[V] vs. čas[s]", "0.#####"},
    {"Ic[A] vs. Uc[V]", "0.#####"},
    {"Ic[A] vs. čas[s]", "#,##0.####"},
    {"Id[A] vs. Ud[V]", "0.#####"},
}};
inline constexpr std::string_view HorizontalPattern = "#,##0.###";

// The size of each chart in the window, and so of its saved picture.
inline constexpr int SavedChartWidth = 400;
inline constexpr int SavedChartHeight = 350;

// The side of a marker's square, in pixels.
inline constexpr int MarkerSize = 5;

struct AxisRange {
    double lower = 0, upper = 1;
    friend bool operator==(const AxisRange& a, const AxisRange& b) { return a.lower == b.lower && a.upper == b.upper; }
};

// The range that puts lowest and highest a few pixels inside an axis of the
// given length, so that the markers at the ends are drawn whole. The
// chart's own width or height stands for the axis's, which is shorter by
// the title and the labels: the margin on screen is then a little smaller,
// still more than half a marker, and the ranges do not depend on the labels
// they produce. A single value gets a range around it.
AxisRange PaddedRange(double lowest, double highest, double pixels);

// What a left drag inside the plotting area does: from upper left to lower
// right it zooms into the rectangle; in any other direction it undoes the
// zoom and the scrolling; shorter than a few pixels both ways, nothing.
// Pixels count right and down.
enum class DragAction { Nothing, Zoom, Undo };
DragAction LeftDrag(int fromX, int fromY, int toX, int toY);

// What a screen reader is told of a chart beyond its title: how many points
// it shows and the ranges of x and y they cover, with four significant
// digits ("500 bodov, x od 0.0001 do 0.05, y od -0.09836 do 0.0995.").
std::string ChartDescription(std::size_t count, double firstX, double lastX, double lowestY, double highestY);
inline constexpr char NoPointsDescription[] = "Graf bez bodov.";

// The values of an axis's ticks: multiples of 1, 2, 2.5 or 5 times a power
// of ten, about `count` of them across the range.
std::vector<double> AxisTicks(const AxisRange& range, int count = 5);

// One chart: its points in the order the charts keep them (ascending x,
// equal x in the order they were added), its ranges, automatic until
// zoomed or scrolled, and the plotting area it is drawn in, in pixels.
class ChartView : public PointChart {
public:
    ChartView(int number, int width, int height); // number: 1 ... 4

    void ClearPoints() override;
    void AddPoint(double x, double y) override;

    const std::vector<std::pair<double, double>>& Points();
    const ChartSpec& Spec() const { return spec_; }
    bool Automatic() const { return automatic_; }
    AxisRange XRange();
    AxisRange YRange();
    std::string Description();

    // The plotting area inside the chart, as the front end laid it out.
    void SetPlotArea(int left, int top, int width, int height);
    // The coordinate at a pixel of the plotting area, and back.
    double XAt(double pixel);
    double YAt(double pixel);
    double XPixel(double x);
    double YPixel(double y);

    // A left drag, and a right drag by the pixels moved: the points follow
    // the pointer. True when the ranges changed.
    bool LeftDrag(int fromX, int fromY, int toX, int toY);
    void Scroll(int dx, int dy);

    // The ticks and their labels, after the chart's patterns with the
    // given thousands separator.
    std::vector<double> XTicks();
    std::vector<double> YTicks();
    std::string XLabel(double tick, std::string_view thousandsSeparator) const;
    std::string YLabel(double tick, std::string_view thousandsSeparator) const;

private:
    void Update();

    ChartSpec spec_;
    NumberPattern xPattern_, yPattern_;
    int width_, height_;
    int plotLeft_ = 0, plotTop_ = 0, plotWidth_ = 1, plotHeight_ = 1;
    std::vector<std::pair<double, double>> points_;
    bool sorted_ = true;
    bool stale_ = false;
    bool automatic_ = true;
    AxisRange automaticX_, automaticY_, x_, y_;
    double lowestY_ = 0, highestY_ = 0;
};

} // namespace nelin
