#pragma once
// A run measured from the samples it shows (the log's and the CSV's): the
// upward crossings of Uc through 0 V, the period and the frequency, the
// amplitudes of Uc and Ic over the last full period and the growth of Uc's
// amplitude from one period to the next. The circuit's equilibrium is 0 V
// (the inductance shorts the node for direct current), so an oscillation
// crosses it once a period. Every front end measures here.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nelin {

// The word for the growth per period: above 1.005 the oscillation grows,
// below 0.995 it dies away, between it holds its size.
inline constexpr double GrowthTolerance = 0.005;
std::string_view TrendWord(double growth);

struct Measurement {
    // The times of the upward crossings, each between the two samples
    // around it by linear interpolation.
    std::vector<double> crossings;
    std::optional<double> period, frequency;        // [s], [Hz]
    std::optional<double> ucAmplitude, icAmplitude; // [V], [A]
    std::optional<double> growth;                   // Uc's amplitude / the period before's
    // Why the quantities that are empty are so; empty when none is.
    std::string reason;
};

// The run's samples 0 ... count - 1: time, Uc and Ic.
Measurement MeasureRun(const double* time, const double* uc, const double* ic, std::size_t count);

// The measurement as a short Slovak block, a quantity a line, with the
// log's number texts and the units.
std::string MeasurementText(const Measurement& measurement);

} // namespace nelin
