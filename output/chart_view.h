#pragma once
// The rules of the four charts, apart from whoever draws them: the titles
// and label patterns, the automatic ranges, what a drag of the mouse does,
// the ticks of an axis and what a screen reader is told. The window's
// charts (QCustomPlot) and the page's (a canvas) both follow them; ChartView
// is the whole state of one chart for a front end that draws by itself.

#include "output/number_pattern.h"
#include "output/point_chart.h"

#include <array>
#include <optional>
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
// digits and "." whatever the locale ("500 bodov, x od 0.0001 do 0.05, y od
// -0.09836 do 0.0995.").
std::string ChartDescription(std::size_t count, double firstX, double lastX, double lowestY, double highestY);
inline constexpr char NoPointsDescription[] = "Graf bez bodov.";

// x with four significant digits as printf's "%.4g" writes it in the C
// locale, whatever the process's locale.
std::string FourSignificantDigits(double x);

// The spacing of an axis's ticks: the range divided into `count` steps,
// rounded to the nearest of 1, 2, 2.5, 5 or 10 times its power of ten
// (the upper one at a tie), so that between about 3 and 7 round values
// are labelled; 0 for an empty or unbounded range.
inline constexpr int TickCount = 5;
double AxisTickStep(const AxisRange& range, int count = TickCount);

// The multiples of `step` inside the range, a tick within a billionth of a
// step of 0 at 0 exactly; at most 100.
std::vector<double> AxisTicksAt(const AxisRange& range, double step);

// The values of an axis's ticks: the multiples of AxisTickStep.
std::vector<double> AxisTicks(const AxisRange& range, int count = TickCount);

// A tick as a front end draws it: its value, its pixel on the axis, its
// label and whether it is the zero line.
struct AxisTick {
    double value;
    double pixel;
    std::string label;
    bool zero;
};

// The mouse buttons, and the fingers, that drag on a chart.
enum class DragButton { Left, Right };

// The rubber band of a left drag under way, in pixels.
struct DragBand {
    int left, top, width, height;
};

// One chart apart from whoever draws it: its points in the order the
// charts keep them (ascending x, equal x in the order they were added), its
// ranges, automatic until zoomed or scrolled, the plotting area it is drawn
// in, and the drags on it. A front end forwards the pointer's presses,
// moves and releases in the chart's pixels and draws what this holds.
class ChartView : public PointChart {
public:
    ChartView(int number, int width, int height); // number: 1 ... 4
    // A chart of other points, with the run's charts' horizontal pattern.
    ChartView(std::string title, std::string_view verticalPattern, int width, int height);
    // The chart's whole size, which the automatic ranges are padded for.
    void Resize(int width, int height);

    void ClearPoints() override;
    void AddPoint(double x, double y) override;

    const std::vector<std::pair<double, double>>& Points();
    const std::string& Title() const { return title_; } // UTF-8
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

    bool InPlot(int x, int y) const;

    // A left drag, and a right drag by the pixels moved: the points follow
    // the pointer. True when the ranges changed.
    bool LeftDrag(int fromX, int fromY, int toX, int toY);
    void Scroll(int dx, int dy);
    // Back to the automatic ranges, as a reverse left drag does.
    void RestoreAutomatic();
    // Ranges set by hand, as a zoom sets them.
    void SetRanges(const AxisRange& x, const AxisRange& y);
    // What two fingers do: the point under pixel `from` moves to pixel
    // `to`, and the ranges shrink by `scale` about it (above 1 zooms in).
    // With a scale of 1 it is the right drag's scroll.
    void Transform(double fromX, double fromY, double toX, double toY, double scale);

    // A drag as the pointer makes it. Press starts one when it lands in the
    // plotting area (true) and does nothing elsewhere; Move scrolls with a
    // right drag and moves the band of a left one; Release ends it, zooming,
    // undoing or doing nothing as LeftDrag decides. Move and Release return
    // true when the chart is to be drawn again.
    bool Press(DragButton button, int x, int y);
    bool Move(int x, int y);
    bool Release(int x, int y);
    void CancelDrag() { drag_ = Drag{}; }
    bool Dragging() const { return drag_.active; }
    bool Scrolling() const { return drag_.active && drag_.button == DragButton::Right; }
    // The band from the press to the pointer while a left drag goes on.
    std::optional<DragBand> Band() const;

    // The ticks of the ranges in force, with their pixels and their labels
    // after the chart's patterns with the given thousands separator.
    std::vector<AxisTick> XTicks(std::string_view thousandsSeparator);
    std::vector<AxisTick> YTicks(std::string_view thousandsSeparator);
    std::string XLabel(double tick, std::string_view thousandsSeparator) const;
    std::string YLabel(double tick, std::string_view thousandsSeparator) const;

private:
    void Update();

    struct Drag {
        bool active = false;
        DragButton button = DragButton::Left;
        int fromX = 0, fromY = 0, lastX = 0, lastY = 0;
        bool moved = false;
    };

    std::string title_;
    NumberPattern xPattern_, yPattern_;
    int width_, height_;
    int plotLeft_ = 0, plotTop_ = 0, plotWidth_ = 1, plotHeight_ = 1;
    std::vector<std::pair<double, double>> points_;
    bool sorted_ = true;
    bool stale_ = false;
    bool automatic_ = true;
    // A chart that never had points shows 0 to 5 on both axes.
    AxisRange automaticX_{0, 5}, automaticY_{0, 5}, x_{0, 5}, y_{0, 5};
    double lowestY_ = 0, highestY_ = 0;
    Drag drag_;
};

} // namespace nelin
