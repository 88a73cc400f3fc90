#pragma once
// Fixed-step fourth-order Runge-Kutta-Nystrom integration of y'' = f(t, y, y').
//
// The integrator knows nothing of what it integrates. The right-hand side is
// any callable with the shape
//
//     double f(double t, double y, double v)
//
// returning y'' at time t, position y and velocity v. It is called exactly
// four times per step and may throw; an exception ends the integration at
// once, with entries 0 ... i-1 written and entry i and above untouched.
//
// Each value of a step is formed in extended precision and rounded to double
// when it is named, so every argument passed to f is a double. A division by
// zero or an overflow throws FloatingPointError.

#include "platform/float_ops.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace nelin {

// Writes y and v of steps 0 ... n into positions and velocities, which need at
// least max(n, 0) + 1 entries (checked before anything is written); entries
// beyond n are left alone. Entry 0 is always written, also when n <= 0.
template <class Rhs, class Positions, class Velocities>
void IntegrateRKN(Rhs&& f, Positions& positions, Velocities& velocities,
                  double t0, double y0, double v0, double h, std::int32_t n)
{
    const std::size_t last = n > 0 ? static_cast<std::size_t>(n) : 0;
    if (last >= positions.size() || last >= velocities.size()) {
        throw std::length_error("IntegrateRKN: sample arrays too short for the step count");
    }
    positions[0] = y0;
    velocities[0] = v0;
    const Extended H = h;
    const double hh = RoundToDouble(H * H / 2);
    if (n <= 0) return;
    // What is the same in every step is formed once, the divisors too.
    // Halving, quartering and doubling are exact in the extended format
    // (nothing a double gives comes near the ends of its range), so they are
    // scalings, which change only the exponent where the format is emulated;
    // the results are the same bits.
    const Extended halfH = Scaled(H, 0.5);
    // Half a step as a double when it is one, as it is for every step but
    // the subnormal ones: then the mid-step time is a sum of two doubles.
    const double halfh = h * 0.5;
    const bool halfExact = halfh * 2 == h;
    const Divisor byH(H), byThreeH(3 * H), byThree(3);
    // The velocities of the stages, k / h + v, come from doubles where they
    // decide them and the format is the software one.
    const ReciprocalSum overH(h);
    const auto stageVelocity = [&overH, &byH](double k, const Extended& K, double v, const Extended& V) {
        double w = 0;
        if (ExtendedInSoftware && QuickQuotientSum(k, overH, v, w)) return w;
        return RoundToDouble(Divide(K, byH) + V);
    };

    double t = t0;
    double y = y0;
    double v = v0;
    for (std::size_t i = 1; i <= last; ++i) {
        // Each double that several formulas take is made extended once.
        const Extended V = v, Y = y;
        const double k1 = ProductToDouble(f(t, y, v), hh);
        const Extended K1 = k1;
        const Extended Hv = H * V;
        const double tm = halfExact ? SumToDouble(t, halfh) : RoundToDouble(halfH + t);
        const double ym = RoundToDouble((Scaled(Hv, 0.5) + Y) + Scaled(K1, 0.25));
        const double w2 = stageVelocity(k1, K1, v, V);
        const double k2 = ProductToDouble(f(tm, ym, w2), hh);
        const Extended K2 = k2;
        const double w3 = stageVelocity(k2, K2, v, V);
        const double k3 = ProductToDouble(f(tm, ym, w3), hh);
        const Extended K3 = k3;
        const double te = SumToDouble(t, h); // the next step's time too
        const Extended HvY = Hv + Y;
        const double ye = RoundToDouble(HvY + K3);
        const double w4 = stageVelocity(2 * k3, Scaled(K3, 2), v, V);
        const double k4 = ProductToDouble(f(te, ye, w4), hh);

        const double newY = RoundToDouble(HvY + ((K1 + K2) + K3) / byThree);
        const double newV = RoundToDouble(Divide(((Scaled(K2, 2) + K1) + Scaled(K3, 2)) + k4, byThreeH) + V);
        positions[i] = newY;
        velocities[i] = newV;
        t = te;
        y = newY;
        v = newV;
    }
}

} // namespace nelin
