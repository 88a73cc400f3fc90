#pragma once
// The circuit model:
//
//     C * Uc'' = -(1/R + (DiodeMode - 1) * DiodeSlope(Uo - Uc)) * Uc' - Uc/L
//
// with the diode current a fixed fifth-degree polynomial of the diode
// voltage, and the formulas that complete each sample after the integration.

#include "model/parameters.h"
#include "platform/float_ops.h"

#include <array>
#include <cmath>
#include <cstring>

namespace nelin {

// Coefficients of Ud^1 ... Ud^5 of the diode current [A].
inline constexpr std::array<double, 5> DiodeCurrentCoeffs{0.01742, -0.255, 1.402, -3.422, 3.32};
// Coefficients of Ud^0 ... Ud^4 of its derivative dId/dUd [A/V]; stored as
// literals, not derived from the current's table.
inline constexpr std::array<double, 5> DiodeSlopeCoeffs{0.01742, -0.51, 4.206, -13.688, 16.6};

// The largest step a run integrates with [s].
inline constexpr double MaxStepSize = 0.0001;

double DiodeCurrent(double ud);
double DiodeSlope(double ud);

namespace detail {

// The slope by Horner's rule: (((b4 u + b3) u + b2) u + b1) u + b0.
inline Extended SlopePolynomial(Extended u)
{
    return Horner(DiodeSlopeCoeffs, u, false);
}

// 1/R, divided at the first call that needs it, so that a fault of R = 0
// comes where the formula divides; also as the exact sum of two doubles,
// for QuickRhs.
class Conductance {
public:
    explicit Conductance(double r) : r_(r) {}
    const Extended& Value()
    {
        if (!formed_) {
            value_ = Divide(1, r_);
            formed_ = true;
            high_ = static_cast<double>(value_);
            low_ = static_cast<double>(value_ - Extended{high_});
        }
        return value_;
    }
    // value = high + low exactly; both are infinite beyond the double range.
    double High() const { return high_; }
    double Low() const { return low_; }

private:
    double r_;
    bool formed_ = false;
    Extended value_{};
    double high_ = 0, low_ = 0;
};

// The divisors of the right-hand side, made once for a run; also 1/L and
// 1/C as sums of two doubles, for QuickRhs.
struct RhsDivisors {
    explicit RhsDivisors(const SimulationParameters& p) : L(p.L), C(p.C), overL(p.L), overC(p.C) {}
    Divisor L, C;
    ReciprocalSum overL, overC;
};

// -((G + g) duc + uc/L) / C, as Rhs forms it in the extended format, rounded
// to double: found in doubles where they decide it, as QuickHorner finds a
// polynomial. Doubles give the exact value within 2^-100 of
// ((|G| + |g|) |duc| + |uc/L|) / |C| as the sum of two (Knuth's sum,
// Dekker's product, the reciprocals as sums). The format's five roundings
// move its value from the exact one by at most 4 x 2^-64 of the same.
inline bool QuickRhs(const Conductance& conductance, const RhsDivisors& by, double g, double uc, double duc,
                     double& result)
{
    using namespace soft_detail;
    const double gHigh = conductance.High(), gLow = conductance.Low();
    if (!by.overL.usable || !by.overC.usable || !QuickOperand(gHigh) || !QuickOperand(uc) ||
        !QuickOperand(duc)) {
        return false;
    }
    const double dHigh = gHigh + g; // G + g
    if (!QuickOperand(dHigh)) return false;
    const double dLow = SumError(gHigh, g, dHigh) + gLow;
    const double aHigh = dHigh * duc; // (G + g) duc
    const double aLow = ProductError(dHigh, duc, aHigh) + dLow * duc;
    const double bHigh = uc * by.overL.high; // uc / L
    const double bLow = ProductError(uc, by.overL.high, bHigh) + uc * by.overL.low;
    const double sHigh = aHigh + bHigh;
    const double sLow = SumError(aHigh, bHigh, sHigh) + (aLow + bLow);
    const double qHigh = sHigh * by.overC.high; // over C; Dekker's error is exact where the result is above 2^-800
    const double qLow = ProductError(sHigh, by.overC.high, qHigh) + (sHigh * by.overC.low + sLow * by.overC.high);
    const double q = qHigh + qLow;
    const double size = ((std::fabs(gHigh) + std::fabs(g)) * std::fabs(duc) + std::fabs(bHigh)) * std::fabs(by.overC.high);
    if (!RoundsAllWithin(q, SumError(qHigh, qLow, q), 0x1.01p-62 * size + 0x1p-900)) return false;
    result = -q;
    return true;
}

// What the right-hand side forms from uc alone, kept from its last call:
// the diode's slope, and once formed, 1/R plus the slope and uc/L. The
// integrator's second and third stages of a step call it at the same uc,
// so a run forms them once for both: the same operations on the same
// operands, so the same bits, and any fault among them would have ended
// the run at the first of the two calls.
class HeldVoltageTerms {
public:
    bool Holds(double uc) const { return held_ && std::memcmp(&uc, &uc_, sizeof uc) == 0; }
    void Keep(double uc, double slope)
    {
        held_ = true;
        formed_ = false;
        uc_ = uc;
        slope_ = slope;
    }
    double Slope() const { return slope_; }
    bool Formed() const { return formed_; }
    void Form(Extended damping, Extended b)
    {
        formed_ = true;
        damping_ = damping;
        b_ = b;
    }
    const Extended& Damping() const { return damping_; }
    const Extended& B() const { return b_; }

private:
    bool held_ = false, formed_ = false;
    double uc_ = 0, slope_ = 0;
    Extended damping_{}, b_{};
};

// The right-hand side with 1/R from `conductance`; the slope, 1/R + g and
// uc/L from `held` when it holds them for uc. In the software format the
// result comes from doubles where they decide it.
inline double Rhs(const SimulationParameters& p, double uc, double duc, Conductance& conductance, const RhsDivisors& by,
                  HeldVoltageTerms& held)
{
    double g = 0.0;
    if (held.Holds(uc)) {
        g = held.Slope();
    } else {
        // The slope stays extended, so it is finite for any d: without the
        // diode it is multiplied by 0 and never faults. That product is 0
        // whatever the slope is, and with the diode the factor is 1 and the
        // product the slope itself, exactly; so neither is formed.
        const std::int32_t factor = p.DiodeMode - WithoutDiode;
        const double d = DifferenceToDouble(p.Uo, uc);
        if (factor == 1) {
            g = HornerToDouble(DiodeSlopeCoeffs, d, false);
        } else if (factor != 0) {
            g = RoundToDouble(SlopePolynomial(d) * factor);
        }
        held.Keep(uc, g);
    }
    const Extended& G = conductance.Value();
    if constexpr (ExtendedInSoftware) {
        double quick = 0;
        if (QuickRhs(conductance, by, g, uc, duc, quick)) return quick;
    }
    if (!held.Formed()) held.Form(G + g, Divide(uc, by.L));
    return RoundToDouble(Divide(-(held.Damping() * duc + held.B()), by.C));
}

} // namespace detail

// Uc'' [V/s^2] at capacitor voltage uc [V] and its rate of change duc [V/s];
// the time t does not enter. Throws FloatingPointError for R, L or C of 0 and
// for a result beyond the double range. Inline: the integrator calls it 4000
// times a run.
inline double CircuitRhs(const SimulationParameters& p, double /*t*/, double uc, double duc)
{
    detail::HeldVoltageTerms none;
    detail::Conductance conductance(p.R);
    return detail::Rhs(p, uc, duc, conductance, detail::RhsDivisors(p), none);
}

// A step above MaxStepSize is lowered to it; every other step stays.
void ApplyStepLimit(SimulationParameters& p);

// Sets the initial sample (time 0, Uc0, rate 0), applies the step limit and
// integrates StepCount steps into UcSamples and IcSamples (IcSamples then hold
// dUc/dt).
void IntegrateCircuit(SimulationParameters& p, SampleBuffers& s);

// The same for a walk of steps through a run: what an integration wrote is
// kept in `held`, and copied back instead of integrating again while the
// parameters stay the same. The samples are the same bits either way.
void IntegrateCircuit(SimulationParameters& p, SampleBuffers& s, HeldIntegration& held);

// Completes sample i after the integration: its time (i >= 1, from the time
// of sample i - 1), Ud, Id, and Ic = C * dUc/dt in place. Must run once per
// index and integration, for i = 0, 1, ... in order.
void DeriveSample(const SimulationParameters& p, SampleBuffers& s, std::int32_t i);

} // namespace nelin
