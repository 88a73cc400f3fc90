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

// The divisors of the right-hand side, made once for a run.
struct RhsDivisors {
    explicit RhsDivisors(const SimulationParameters& p) : L(p.L), C(p.C) {}
    Divisor L, C;
};

// What the right-hand side forms from uc alone: 1/R plus the diode's slope,
// and uc/L, kept from its last call. The integrator's second and third
// stages of a step call it at the same uc, so a run forms them once for
// both: the same operations on the same operands, so the same bits, and any
// fault among them would have ended the run at the first of the two calls.
class HeldVoltageTerms {
public:
    bool Holds(double uc) const { return held_ && std::memcmp(&uc, &uc_, sizeof uc) == 0; }
    void Keep(double uc, Extended damping, Extended b)
    {
        held_ = true;
        uc_ = uc;
        damping_ = damping;
        b_ = b;
    }
    const Extended& Damping() const { return damping_; }
    const Extended& B() const { return b_; }

private:
    bool held_ = false;
    double uc_ = 0;
    Extended damping_{}, b_{};
};

// The right-hand side with 1/R from `conductance`, called where the
// formula divides; 1/R + g and uc/L from `held` when it holds them for uc.
template <class Conductance>
double Rhs(const SimulationParameters& p, double uc, double duc, Conductance&& conductance, const RhsDivisors& by,
           HeldVoltageTerms& held)
{
    if (held.Holds(uc)) return RoundToDouble(Divide(-(held.Damping() * duc + held.B()), by.C));
    // The slope stays extended, so it is finite for any d: without the diode
    // it is multiplied by 0 and never faults. That product is 0 whatever the
    // slope is, and with the diode the factor is 1 and the product the slope
    // itself, exactly; so neither is formed.
    const std::int32_t factor = p.DiodeMode - WithoutDiode;
    const double d = DifferenceToDouble(p.Uo, uc);
    double g = 0.0;
    if (factor == 1) {
        g = HornerToDouble(DiodeSlopeCoeffs, d, false);
    } else if (factor != 0) {
        g = RoundToDouble(SlopePolynomial(d) * factor);
    }
    const Extended damping = conductance() + g;
    const Extended a = damping * duc;
    const Extended b = Divide(uc, by.L);
    held.Keep(uc, damping, b);
    return RoundToDouble(Divide(-(a + b), by.C));
}

} // namespace detail

// Uc'' [V/s^2] at capacitor voltage uc [V] and its rate of change duc [V/s];
// the time t does not enter. Throws FloatingPointError for R, L or C of 0 and
// for a result beyond the double range. Inline: the integrator calls it 4000
// times a run.
inline double CircuitRhs(const SimulationParameters& p, double /*t*/, double uc, double duc)
{
    detail::HeldVoltageTerms none;
    return detail::Rhs(p, uc, duc, [&p] { return Divide(1, p.R); }, detail::RhsDivisors(p), none);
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
