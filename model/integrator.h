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

namespace detail {

// The kinds of number a step's formulas are written for: the extended
// format, and the same formula followed in doubles (QuickFormula).
struct ExtendedNumbers {
    Extended operator()(double x) const { return x; }
    static Extended Product(double a, double b) { return Extended{a} * b; }
};
struct QuickNumbers {
    QuickFormula operator()(double x) const { return QuickFormula::Of(x); }
    static QuickFormula Product(double a, double b) { return QuickFormula::Product(a, b); }
};

// A divisor of the steps, x or a x for doubles a and x, made once: the
// format's, and its reciprocal as the sum of two doubles.
struct StepDivisor {
    explicit StepDivisor(double x, double a = 1) : exact(Extended{a} * x), reciprocal(x, a) {}
    Divisor exact;
    ReciprocalSum reciprocal;
};
inline Extended Divide(const Extended& x, const StepDivisor& by)
{
    return nelin::Divide(x, by.exact);
}
inline QuickFormula Divide(const QuickFormula& x, const StepDivisor& by)
{
    return Divide(x, by.reciprocal);
}

// RoundToDouble(formula(ExtendedNumbers{})), with the same bits and
// faults; where the format is the software one, from doubles first where
// they decide it.
template <class Formula>
double RoundedFormula(Formula&& formula)
{
    if constexpr (ExtendedInSoftware) {
        double result = 0;
        if (formula(QuickNumbers{}).RoundsToDouble(result)) return result;
    }
    return RoundToDouble(formula(ExtendedNumbers{}));
}

// The formulas of a step, each for either kind of number n: h v + y + k3,
// and so on, each operation rounded to 64 bits in the order written. The
// scalings by 1/2, 1/4 and 2 are exact.
template <class Numbers>
auto MidPosition(Numbers n, double h, double v, double y, double k1)
{
    return (Scaled(n.Product(h, v), 0.5) + n(y)) + Scaled(n(k1), 0.25);
}
template <class Numbers>
auto EndPosition(Numbers n, double h, double v, double y, double k3)
{
    return (n.Product(h, v) + n(y)) + n(k3);
}
// k factor / h + v, factor 1 or 2.
template <class Numbers>
auto StageVelocity(Numbers n, double k, double factor, const StepDivisor& byH, double v)
{
    return Divide(Scaled(n(k), factor), byH) + n(v);
}
template <class Numbers>
auto NextPosition(Numbers n, double h, double v, double y, double k1, double k2, double k3, const StepDivisor& byThree)
{
    return (n.Product(h, v) + n(y)) + Divide((n(k1) + n(k2)) + n(k3), byThree);
}
template <class Numbers>
auto NextVelocity(Numbers n, double k1, double k2, double k3, double k4, const StepDivisor& byThreeH, double v)
{
    return Divide(((Scaled(n(k2), 2) + n(k1)) + Scaled(n(k3), 2)) + n(k4), byThreeH) + n(v);
}

} // namespace detail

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
    const detail::StepDivisor byH(h), byThreeH(h, 3), byThree(3);

    double t = t0;
    double y = y0;
    double v = v0;
    using detail::RoundedFormula;
    for (std::size_t i = 1; i <= last; ++i) {
        const double k1 = ProductToDouble(f(t, y, v), hh);
        const double tm = halfExact ? SumToDouble(t, halfh) : RoundToDouble(halfH + t);
        const double ym = RoundedFormula([&](auto numbers) { return detail::MidPosition(numbers, h, v, y, k1); });
        const double w2 = RoundedFormula([&](auto numbers) { return detail::StageVelocity(numbers, k1, 1, byH, v); });
        const double k2 = ProductToDouble(f(tm, ym, w2), hh);
        const double w3 = RoundedFormula([&](auto numbers) { return detail::StageVelocity(numbers, k2, 1, byH, v); });
        const double k3 = ProductToDouble(f(tm, ym, w3), hh);
        const double te = SumToDouble(t, h); // the next step's time too
        const double ye = RoundedFormula([&](auto numbers) { return detail::EndPosition(numbers, h, v, y, k3); });
        const double w4 = RoundedFormula([&](auto numbers) { return detail::StageVelocity(numbers, k3, 2, byH, v); });
        const double k4 = ProductToDouble(f(te, ye, w4), hh);

        const double newY =
            RoundedFormula([&](auto numbers) { return detail::NextPosition(numbers, h, v, y, k1, k2, k3, byThree); });
        const double newV =
            RoundedFormula([&](auto numbers) { return detail::NextVelocity(numbers, k1, k2, k3, k4, byThreeH, v); });
        positions[i] = newY;
        velocities[i] = newV;
        t = te;
        y = newY;
        v = newV;
    }
}

} // namespace nelin
