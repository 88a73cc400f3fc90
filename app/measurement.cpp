/*
 * Measures the oscillation in a run's samples. MeasureRun finds the upward crossings of Uc through
 * 0 V by linear interpolation. From the last two or three crossings it derives the period, the
 * frequency, the half-swing amplitudes of Uc and Ic over the last period, and Uc's amplitude ratio
 * to the period before. A Slovak reason is set for the first quantities that cannot be found.
 * MeasurementText prints the result one quantity per line, with TrendWord naming the growth.
 */
#include "app/measurement.h"

#include "output/log_text.h"

#include <algorithm>

namespace nelin {
namespace {

// Half of (largest - smallest) of the samples from time `from` to `to`.
double HalfSwing(const double* time, const double* values, std::size_t count, double from, double to)
{
    // With no sample in the window, both stay 0 and the swing is 0.
    double lowest = 0, highest = 0;
    bool any = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (time[i] < from || time[i] > to) continue;
        // The first sample in the window seeds both extremes.
        lowest = any ? std::min(lowest, values[i]) : values[i];
        highest = any ? std::max(highest, values[i]) : values[i];
        any = true;
    }
    return (highest - lowest) / 2;
}

} // namespace

std::string_view TrendWord(double growth)
{
    // The comparisons are strict, so 1.01 is "rastie", 0.99 is "tlmí sa", and exactly 1.005 is
    // "ustálené".
    if (growth > 1 + GrowthTolerance) return "rastie";
    if (growth < 1 - GrowthTolerance) return "tlmí sa";
    return "ustálené";
}

Measurement MeasureRun(const double* time, const double* uc, const double* ic, std::size_t count)
{
    Measurement m;
    // Upward: from below 0 V to 0 V or above; a sample at exactly 0 V is
    // the crossing itself.
    for (std::size_t k = 1; k < count; ++k) {
        if (!(uc[k - 1] < 0 && uc[k] >= 0)) continue;
        // The denominator is positive, since uc[k] >= 0 > uc[k - 1]. With Uc = -1 at t = 0 and 3
        // at t = 1, the crossing is 0 + 1 * 1 / 4 = 0.25.
        m.crossings.push_back(time[k - 1] + (0 - uc[k - 1]) * (time[k] - time[k - 1]) / (uc[k] - uc[k - 1]));
    }
    const std::size_t n = m.crossings.size();
    if (n < 2) {
        m.reason = "menej ako jedna celá perióda: Uc neprešlo nulou nahor aspoň dvakrát";
        return m;
    }
    const double last = m.crossings[n - 1], before = m.crossings[n - 2];
    // With three crossings or more, this averages the last two periods. Crossings 1.0, 2.1 and 3.0
    // give (3.0 - 1.0) / 2 = 1.0; with two crossings the period is 3.0 - 2.1.
    m.period = n >= 3 ? (last - m.crossings[n - 3]) / 2 : last - before;
    m.frequency = 1 / *m.period;
    m.ucAmplitude = HalfSwing(time, uc, count, before, last);
    m.icAmplitude = HalfSwing(time, ic, count, before, last);
    // With exactly two crossings, the period, the frequency and the amplitudes are set but the
    // growth is not.
    if (n < 3) {
        m.reason = "rast za periódu potrebuje dve celé periódy";
        return m;
    }
    const double earlier = HalfSwing(time, uc, count, m.crossings[n - 3], before);
    // For example, an amplitude of 0.6 after 0.5 gives a growth of 1.2, which reads as "rastie".
    if (earlier > 0) m.growth = *m.ucAmplitude / earlier;
    else m.reason = "amplitúda predošlej periódy je 0";
    return m;
}

std::string MeasurementText(const Measurement& m)
{
    const auto line = [](std::string_view what, const std::optional<double>& value, std::string_view unit) {
        std::string text(what);
        text += ": ";
        // A missing quantity is shown as an en dash.
        if (!value) return text + "–\n";
        text += FormatGeneral(*value);
        if (!unit.empty()) text += " " + std::string(unit);
        return text + "\n";
    };
    std::string text = line("Perióda", m.period, "s") + line("Frekvencia", m.frequency, "Hz") +
                       line("Amplitúda Uc", m.ucAmplitude, "V") + line("Amplitúda Ic", m.icAmplitude, "A");
    text += line("Rast za periódu", m.growth, "");
    // Inserted before the growth line's final newline, giving "Rast za periódu: <value> (rastie)".
    if (m.growth) text.insert(text.size() - 1, " (" + std::string(TrendWord(*m.growth)) + ")");
    if (!m.reason.empty()) text += "Prečo chýba: " + m.reason + "\n";
    return text;
}

} // namespace nelin
