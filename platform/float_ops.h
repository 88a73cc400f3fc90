#pragma once
// Checked floating-point arithmetic. Formulas are evaluated in the x87
// 80-bit extended format (the hardware's long double on x86-64, the software
// format elsewhere) and each value the model names is rounded to double
// through RoundToDouble. Faults are found by explicit tests, not traps: a
// division is tested before it is made, and a named value is tested when it
// is rounded. No infinity or NaN ever leaves these helpers.

#include "platform/errors.h"
#include "platform/soft_extended.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nelin {

// ExtendedInSoftware tells whether the extended format is the software
// one, where formulas whose results doubles can decide are worked out in
// doubles first.
#if LDBL_MANT_DIG == 64 && !defined(NELIN_SOFT_EXTENDED)
inline constexpr bool ExtendedInSoftware = false;
using Extended = long double;
inline Extended Abs(Extended x)
{
    return std::fabs(x);
}
inline bool IsInfinite(Extended x)
{
    return std::isinf(x);
}
inline bool IsZero(Extended x)
{
    return x == 0;
}
// A divisor for many divisions; the hardware divides by its value.
class Divisor {
public:
    explicit Divisor(Extended value) : value_(value) {}
    Extended Value() const { return value_; }
    friend Extended operator/(Extended a, const Divisor& b) { return a / b.value_; }

private:
    Extended value_;
};
#else
inline constexpr bool ExtendedInSoftware = true;
using Extended = SoftExtended;
// A divisor for many divisions, made once: the software format divides by
// the reciprocal of its significand.
using Divisor = SoftDivisor;
inline bool IsInfinite(Extended x)
{
    return x.IsInfinite();
}
inline bool IsZero(Extended x)
{
    return x.IsZero();
}
#endif

// The decimal number 0.<digits> x 10^scale rounded to the nearest extended
// value (digits without leading zeros).
Extended ExtendedFromDecimal(std::string_view digits, long long scale);

// q rounded to the nearest integer, ties to even, for |q| < 2^63.
std::int64_t NearestInteger(Extended q);

// NearestInteger(Extended{x} / f) for doubles x and f, found in doubles
// when x / f is below 2^50 in magnitude and not within 2^-12 of a
// half-integer: there the quotient's rounding to 64 bits cannot move it to
// the other integer. The double quotient's nearest integer k is checked
// against the exact remainder x - k f (Sterbenz's difference less Dekker's
// error). False otherwise, for the caller to divide.
inline bool QuickNearestQuotient(double x, double f, std::int64_t& n)
{
    const double q = x / f;
    if (!(q < 0x1p50 && -q < 0x1p50 && (f > 0x1p-900 || -f > 0x1p-900) && f < 0x1p900 && -f < 0x1p900)) return false;
    const double k = std::nearbyint(q);
    const double p = k * f;
    const double fraction = ((x - p) - soft_detail::ProductError(k, f, p)) / f; // of the quotient past k
    constexpr double Limit = 0.5 - 0x1p-12;
    if (!(fraction < Limit && -fraction < Limit)) return false;
    n = static_cast<std::int64_t>(k);
    return true;
}

// Zero, or a magnitude in [2^-300, 2^300]: what the quick paths below take
// as operands, whose products of two neither overflow nor underflow.
inline bool QuickOperand(double x)
{
    const double size = std::fabs(x);
    return size == 0 || (size >= 0x1p-300 && size <= 0x1p300);
}

// 1/x, or 1/(a x) exactly for a second double a, as the sum of two doubles
// within 2^-102 of it, for QuickOperands other than zero whose product is
// one; `usable` is false for any others.
struct ReciprocalSum {
    explicit ReciprocalSum(double x, double a = 1)
    {
        const double product = a * x;
        usable = x != 0 && a != 0 && QuickOperand(x) && QuickOperand(a) && QuickOperand(product);
        if (usable) soft_detail::ReciprocalAsSum(product, soft_detail::ProductError(a, x, product), high, low);
    }
    bool usable = false;
    double high = 0, low = 0;
};

// A formula of doubles in the extended format, each of its steps rounded to
// 64 bits, followed in doubles: its exact value lies within 2^-100 `size`
// of high + low (Knuth's sums and Dekker's products keep the errors of the
// doubles' steps beside them, the reciprocals are sums of two doubles), and
// the format's roundings move its value from the exact one by at most
// 2^-64 `size`, which adds up the magnitudes of the rounded steps, carried
// through the divisions after them. Only for QuickOperands, scalings by 2,
// 1/2 and 1/4 and at most one division: then the numbers formed neither
// overflow nor underflow where an exact error is taken, and what underflow
// elsewhere loses is below 2^-900; anything else makes it unusable.
// RoundsToDouble then gives the formula's value rounded to double where
// every value within the bounds rounds to the same double.
class QuickFormula {
public:
    // x, exactly.
    static QuickFormula Of(double x) { return {x, 0, 0, QuickOperand(x), false}; }
    // a x b rounded to 64 bits.
    static QuickFormula Product(double a, double b)
    {
        const double p = a * b;
        return {p, soft_detail::ProductError(a, b, p), std::fabs(p), QuickOperand(a) && QuickOperand(b), false};
    }
    // Rounded to 64 bits.
    friend QuickFormula operator+(const QuickFormula& a, const QuickFormula& b)
    {
        const double s = a.high_ + b.high_;
        return {s, soft_detail::SumError(a.high_, b.high_, s) + (a.low_ + b.low_), a.size_ + b.size_ + std::fabs(s),
                a.usable_ && b.usable_, a.divided_ || b.divided_};
    }
    // x times a power of two, exactly.
    friend QuickFormula Scaled(const QuickFormula& x, double factor)
    {
        return {x.high_ * factor, x.low_ * factor, x.size_ * std::fabs(factor), x.usable_, x.divided_};
    }
    // x over the number whose reciprocal `over` is, rounded to 64 bits.
    friend QuickFormula Divide(const QuickFormula& x, const ReciprocalSum& over)
    {
        const double q = x.high_ * over.high;
        const double low = soft_detail::ProductError(x.high_, over.high, q) + (x.high_ * over.low + x.low_ * over.high);
        return {q, low, x.size_ * std::fabs(over.high) + std::fabs(q), x.usable_ && over.usable && !x.divided_, true};
    }
    // The formula's value rounded to double, where the doubles decide it.
    bool RoundsToDouble(double& result) const
    {
        const double r = high_ + low_;
        if (!usable_ || !soft_detail::RoundsAllWithin(r, soft_detail::SumError(high_, low_, r),
                                                       0x1.01p-64 * size_ + 0x1p-900)) {
            return false;
        }
        result = r;
        return true;
    }

private:
    QuickFormula(double high, double low, double size, bool usable, bool divided)
        : high_(high), low_(low), size_(size), usable_(usable), divided_(divided)
    {
    }
    double high_, low_, size_;
    bool usable_, divided_;
};

[[noreturn]] void RaiseFloatFault(FloatFault fault);

// The fault of a / b, if any: 0/0 is an invalid operation, any other x/0 a
// division by zero.
[[gnu::always_inline]] inline void CheckDivision(Extended a, Extended b)
{
    if (IsZero(b)) {
        RaiseFloatFault(IsZero(a) ? FloatFault::InvalidOperation : FloatFault::DivisionByZero);
    }
}

// a / b, checked.
[[gnu::always_inline]] inline Extended Divide(Extended a, Extended b)
{
    CheckDivision(a, b);
    return a / b;
}

// a / b, checked, as Divide(a, b.Value()) gives it.
[[gnu::always_inline]] inline Extended Divide(Extended a, const Divisor& b)
{
    CheckDivision(a, b.Value());
    return a / b;
}

// d, which must be finite: beyond the double range is an overflow.
[[gnu::always_inline]] inline double Finite(double d)
{
    if (!std::isfinite(d)) {
        RaiseFloatFault(FloatFault::Overflow);
    }
    return d;
}

// Rounds to the nearest double, ties to even; a result beyond the double
// range is an overflow. Underflow passes silently as zero or a subnormal.
[[gnu::always_inline]] inline double RoundToDouble(Extended x)
{
    return Finite(static_cast<double>(x));
}

// x * factor for a factor that is a power of two: exact but at the ends of
// the range, and in the software format a change of exponent.
#if LDBL_MANT_DIG == 64 && !defined(NELIN_SOFT_EXTENDED)
[[gnu::always_inline]] inline Extended Scaled(Extended x, double factor)
{
    return x * factor;
}
#else
[[gnu::always_inline]] inline Extended Scaled(Extended x, double factor)
{
    return x.Scaled(factor);
}
#endif

// RoundToDouble(Extended{a} + b), RoundToDouble(Extended{a} - b) and
// RoundToDouble(Extended{a} * b) of two doubles: the same bits and faults,
// without the software format where the doubles give them.
#if LDBL_MANT_DIG == 64 && !defined(NELIN_SOFT_EXTENDED)
[[gnu::always_inline]] inline double SumToDouble(double a, double b)
{
    return RoundToDouble(Extended{a} + b);
}
[[gnu::always_inline]] inline double DifferenceToDouble(double a, double b)
{
    return RoundToDouble(Extended{a} - b);
}
[[gnu::always_inline]] inline double ProductToDouble(double a, double b)
{
    return RoundToDouble(Extended{a} * b);
}
#else
[[gnu::always_inline]] inline double SumToDouble(double a, double b)
{
    return Finite(DoubleOfSum(a, b));
}
[[gnu::always_inline]] inline double DifferenceToDouble(double a, double b)
{
    return Finite(DoubleOfSum(a, -b));
}
[[gnu::always_inline]] inline double ProductToDouble(double a, double b)
{
    return Finite(DoubleOfProduct(a, b));
}
#endif

// RoundToDouble(Horner(c, Extended{u}, timesU)): the same bits and faults,
// without the software format where doubles give them.
template <std::size_t N>
double HornerToDouble(const std::array<double, N>& c, double u, bool timesU)
{
    if constexpr (ExtendedInSoftware) {
        return Finite(DoubleOfHorner(c, u, timesU));
    } else {
        return RoundToDouble(Horner(c, Extended{u}, timesU));
    }
}

} // namespace nelin
