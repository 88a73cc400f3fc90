#pragma once
// The charts of a sweep, apart from whoever draws them: Uc's amplitude and
// the growth per period against the swept parameter (one parameter), or a
// map of the amplitude over the grid (two). Each axis shows its quantity in
// the unit's prefix that puts the largest value between 1 and 1000, so
// that the window's label patterns show it ("C[µF]", "Uc[mV]").

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nelin {

// One swept parameter: its option name ("uo") and its values, as texts and
// as numbers.
struct SweptValues {
    std::string option;
    std::vector<std::string> texts;
    std::vector<double> values;
};

// What a sweep measured, a run each in the order of the runs (the first
// parameter changes slowest); empty where a run has no such quantity.
struct SweepResults {
    std::vector<SweptValues> axes; // one or two
    std::vector<std::optional<double>> amplitude, growth;
};

// A quantity's axis: the prefix of its unit and its title with the
// prefixed unit ("C[µF]"); no prefix for a quantity without a unit.
struct ScaledAxis {
    int exponent = 0; // of the prefix: -12 (p) ... 9 (G)
    std::string title;
    // A value in the prefixed unit.
    double Scaled(double value) const;
};
ScaledAxis ScaleAxis(std::string_view symbol, std::string_view unit, double largestMagnitude);

// The axis of a swept parameter (by its option name) for its values.
ScaledAxis SweptAxis(const SweptValues& axis);

// A chart of points as the run's charts draw them.
struct SweepChart {
    std::string title;
    std::string_view verticalPattern;
    std::vector<std::pair<double, double>> points;
};

// One parameter: Uc's amplitude, then the growth per period, against it.
std::array<SweepChart, 2> SweepCharts(const SweepResults& results);

// Two parameters: the amplitude in a cell for each pair of values, the
// first parameter across, the second up; NaN where not measured.
struct SweepMap {
    std::string title, xTitle, yTitle, scaleTitle;
    std::vector<std::string> xLabels, yLabels; // the values' texts
    std::size_t columns = 0, rows = 0;
    std::vector<double> cells; // cells[column * rows + row], scaled
};
SweepMap SweepAmplitudeMap(const SweepResults& results);

// The names of a sweep's pictures in its folder: "sweep_amplitude.bmp" and
// "sweep_growth.bmp" for one parameter, "sweep_map.bmp" for two.
std::vector<std::string> SweepPictureNames(std::size_t axes, std::string_view extension);

} // namespace nelin
