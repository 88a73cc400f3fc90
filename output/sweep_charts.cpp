/*
 * Turns a sweep's results, run by run, into chart data apart from any drawing code. Each swept
 * option is looked up for its symbol and unit. ScaleAxis picks a unit prefix from the largest
 * finite magnitude, and SweepCharts or SweepAmplitudeMap rescale the values into that unit. The
 * one-parameter charts skip runs that have no result or a non-finite x. The two-parameter map
 * leaves NaN in each cell without an amplitude.
 */
#include "output/sweep_charts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nelin {
namespace {

struct Quantity {
    std::string_view option, symbol, unit;
};
constexpr std::array<Quantity, 7> SweptQuantities{{
    {"steps", "počet krokov", ""},
    {"step", "krok", "s"},
    {"uo", "Uo", "V"},
    {"r", "R", "Ω"},
    {"l", "L", "H"},
    {"c", "C", "F"},
    {"uc", "Uc", "V"},
}};

const Quantity& QuantityOf(std::string_view option)
{
    for (const Quantity& quantity : SweptQuantities) {
        if (quantity.option == option) return quantity;
    }
    // An unknown option falls back to the first entry, the step count, which has no unit and so
    // gets no prefix.
    return SweptQuantities[0];
}

double LargestMagnitude(const std::vector<double>& values)
{
    double largest = 0;
    for (const double value : values) {
        // NaN and infinities are skipped; an empty list gives 0, which ScaleAxis takes as no
        // prefix.
        if (std::isfinite(value)) largest = std::max(largest, std::abs(value));
    }
    return largest;
}

double LargestMagnitude(const std::vector<std::optional<double>>& values)
{
    std::vector<double> known;
    for (const std::optional<double>& value : values) {
        if (value) known.push_back(*value);
    }
    return LargestMagnitude(known);
}

// The powers of ten of the prefixes, exact in a double.
constexpr std::array<double, 5> Thousands{1, 1e3, 1e6, 1e9, 1e12};

} // namespace

double ScaledAxis::Scaled(double value) const
{
    // By an exact power of ten, so that a value written with the prefix
    // ("0.001" F as 1 mF) comes out as the number written.
    const auto power = Thousands[static_cast<std::size_t>(std::abs(exponent) / 3)];
    // A negative exponent multiplies: -6 picks 1e6, so 4.7e-6 F becomes 4.7 µF.
    return exponent < 0 ? value * power : value / power;
}

ScaledAxis ScaleAxis(std::string_view symbol, std::string_view unit, double largestMagnitude)
{
    ScaledAxis axis;
    axis.title = std::string(symbol);
    if (unit.empty()) return axis;
    if (largestMagnitude > 0 && std::isfinite(largestMagnitude)) {
        // For 0.0047, log10 is about -2.33; divided by 3 that is about -0.78, which floors to -1,
        // so the exponent is -3 (milli) and the value shows as 4.7.
        const int thousands = static_cast<int>(std::floor(std::log10(largestMagnitude) / 3));
        axis.exponent = 3 * std::clamp(thousands, -4, 3);
        // log10 of a value just below a power of 1000 may round up to it.
        if (axis.exponent > -12 && axis.Scaled(largestMagnitude) < 1) axis.exponent -= 3;
    }
    static constexpr std::array<std::string_view, 8> Prefixes{"p", "n", "µ", "m", "", "k", "M", "G"};
    // exponent / 3 + 4 indexes Prefixes: -12 gives p, 0 gives no prefix and 9 gives G.
    axis.title += "[" + std::string(Prefixes[static_cast<std::size_t>(axis.exponent / 3 + 4)]) + std::string(unit) + "]";
    return axis;
}

ScaledAxis SweptAxis(const SweptValues& axis)
{
    const Quantity& quantity = QuantityOf(axis.option);
    return ScaleAxis(quantity.symbol, quantity.unit, LargestMagnitude(axis.values));
}

std::array<SweepChart, 2> SweepCharts(const SweepResults& results)
{
    // at() throws std::out_of_range when there are no axes; the map below needs two.
    const SweptValues& swept = results.axes.at(0);
    const ScaledAxis x = SweptAxis(swept);
    const ScaledAxis amplitude = ScaleAxis("Uc", "V", LargestMagnitude(results.amplitude));
    std::array<SweepChart, 2> charts{{
        {"Amplitúda " + amplitude.title + " vs. " + x.title, "0.###", {}},
        {"Rast za periódu vs. " + x.title, "0.####", {}},
    }};
    // Only runs that have both a swept value and an amplitude slot are plotted; growth is checked
    // against its own length.
    const std::size_t runs = std::min(swept.values.size(), results.amplitude.size());
    for (std::size_t i = 0; i < runs; ++i) {
        const double at = x.Scaled(swept.values[i]);
        if (!std::isfinite(at)) continue;
        if (results.amplitude[i]) charts[0].points.emplace_back(at, amplitude.Scaled(*results.amplitude[i]));
        if (i < results.growth.size() && results.growth[i]) charts[1].points.emplace_back(at, *results.growth[i]);
    }
    return charts;
}

SweepMap SweepAmplitudeMap(const SweepResults& results)
{
    const SweptValues &across = results.axes.at(0), &up = results.axes.at(1);
    const ScaledAxis amplitude = ScaleAxis("Uc", "V", LargestMagnitude(results.amplitude));
    SweepMap map;
    map.title = "Amplitúda " + amplitude.title;
    map.scaleTitle = amplitude.title;
    const auto unscaled = [](const SweptValues& axis) {
        const Quantity& quantity = QuantityOf(axis.option);
        // A largest magnitude of 1 gives exponent 0, so the map's axis titles carry the plain
        // unit, matching labels that are the values' own texts.
        return ScaleAxis(quantity.symbol, quantity.unit, 1).title;
    };
    map.xTitle = unscaled(across);
    map.yTitle = unscaled(up);
    map.xLabels = across.texts;
    map.yLabels = up.texts;
    map.columns = across.texts.size();
    map.rows = up.texts.size();
    // Cells start as NaN, so runs without an amplitude, and cells past the end of the results,
    // stay unmeasured.
    map.cells.assign(map.columns * map.rows, std::numeric_limits<double>::quiet_NaN());
    for (std::size_t i = 0; i < map.cells.size() && i < results.amplitude.size(); ++i) {
        if (results.amplitude[i]) map.cells[i] = amplitude.Scaled(*results.amplitude[i]);
    }
    return map;
}

std::vector<std::string> SweepPictureNames(std::size_t axes, std::string_view extension)
{
    const std::string dot = "." + std::string(extension);
    // Any axis count other than one gets the map's single name.
    if (axes == 1) return {"sweep_amplitude" + dot, "sweep_growth" + dot};
    return {"sweep_map" + dot};
}

} // namespace nelin
