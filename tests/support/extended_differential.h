#pragma once
// The software extended format against the x87's: the same operation on the
// same operands, and whether the results have the same bits. For the
// differential test, its fuzz target and the benchmark run; x86-64 only.

#include "model/circuit.h"
#include "model/integrator.h"
#include "platform/float_ops.h"
#include "platform/soft_extended.h"

#include <array>
#include <cfloat>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <locale.h>
#include <random>
#include <string>
#include <vector>

static_assert(LDBL_MANT_DIG == 64, "the differential test needs the x87 format as long double");

namespace nelin::testing_support {

inline SoftExtended ToSoft(long double x)
{
    std::uint64_t significand = 0;
    std::uint16_t top = 0;
    std::memcpy(&significand, &x, 8);
    std::memcpy(&top, reinterpret_cast<const char*>(&x) + 8, 2);
    return SoftExtended::FromParts((top & 0x8000) != 0, top & 0x7FFF, significand);
}

// The same bits: sign, exponent and significand; any NaN equals any NaN.
inline bool SameBits(const SoftExtended& soft, long double hard)
{
    if (hard != hard) return soft.IsNan();
    const SoftExtended expected = ToSoft(hard);
    return !soft.IsNan() && soft.Negative() == expected.Negative() &&
           soft.BiasedExponent() == expected.BiasedExponent() && soft.Significand() == expected.Significand();
}

inline bool SameDouble(double a, double b)
{
    if (a != a) return b != b;
    std::uint64_t x = 0, y = 0;
    std::memcpy(&x, &a, 8);
    std::memcpy(&y, &b, 8);
    return x == y;
}

// SumOfDoubles and ProductOfDoubles take the operands as doubles: the sum
// or product rounded to 64 bits and then to 53, as DoubleOfSum and
// DoubleOfProduct give it.
// HornerOfDouble takes the first operand as a double u: polynomials by
// Horner's rule at u, rounded as DoubleOfHorner gives them.
// StepFormulas takes them as doubles: the integrator's formulas of a step
// at values made of them, followed in doubles where they decide them.
enum class Operation {
    Add, Subtract, Multiply, Divide, Less, Equal, ToDouble, FromDouble, SumOfDoubles, ProductOfDoubles, HornerOfDouble,
    StepFormulas
};
inline constexpr Operation Operations[] = {Operation::Add,          Operation::Subtract,  Operation::Multiply,
                                           Operation::Divide,       Operation::Less,      Operation::Equal,
                                           Operation::ToDouble,     Operation::FromDouble, Operation::SumOfDoubles,
                                           Operation::ProductOfDoubles, Operation::HornerOfDouble,
                                           Operation::StepFormulas};

// A sum of doubles rounds twice differently from once only near a midpoint
// between two doubles, which a random b seldom reaches: b's significand is
// also put just below and just above half a unit of a, where it is.
inline bool SumOfDoublesAgrees(double a, double b)
{
    const auto agrees = [](double x, double y) {
        return SameDouble(DoubleOfSum(x, y), static_cast<double>(static_cast<long double>(x) + y));
    };
    if (!agrees(a, b)) return false;
    int ea = 0, eb = 0;
    std::frexp(a, &ea);
    const double significand = std::frexp(b, &eb); // in [1/2, 1)
    if (a == 0 || !std::isfinite(a) || !std::isfinite(b) || b == 0) return true;
    // a is in [2^(ea-1), 2^ea): half its unit is 2^(ea-54).
    for (const int e : {ea - 54, ea - 53}) {
        if (!agrees(a, std::ldexp(significand, e)) || !agrees(a, -std::ldexp(significand, e))) return false;
    }
    return true;
}

// The diode's slope and current, and (u - 3/4)^2 and (u - 3/4)^2 u, which
// cancel to nothing at a double: Horner's rule at u against the x87's.
// u also brought into (-4, 4), where the diode's voltages are, keeping
// its significand.
inline bool HornerAgrees(double u)
{
    static constexpr std::array<double, 5> Slope = DiodeSlopeCoeffs, Current = DiodeCurrentCoeffs;
    static constexpr std::array<double, 3> Square{0.5625, -1.5, 1};
    const auto agrees = [](const auto& c, double x, bool timesU) {
        return SameDouble(DoubleOfHorner(c, x, timesU),
                          static_cast<double>(Horner(c, static_cast<long double>(x), timesU)));
    };
    const auto all = [&](double x) {
        return agrees(Slope, x, false) && agrees(Current, x, true) && agrees(Square, x, false) && agrees(Square, x, true);
    };
    int exponent = 0;
    const double significand = std::frexp(u, &exponent);
    return all(u) && (!std::isfinite(u) || all(std::ldexp(significand, exponent % 12 - 9)));
}

// The integrator's formulas of a step followed in doubles, where they
// decide them, against the x87's: at steps of many sizes (the largest, a
// backward one, and beyond the quick range), at values made of a and b, and
// at values where a formula's terms nearly cancel.
inline bool StepFormulasAgree(double a, double b)
{
    using detail::ExtendedNumbers;
    using detail::QuickNumbers;
    const auto agrees = [](auto formula) {
        double quick = 0;
        return !formula(QuickNumbers{}).RoundsToDouble(quick) ||
               SameDouble(quick, static_cast<double>(formula(ExtendedNumbers{})));
    };
    static constexpr double Steps[] = {1e-4, -1e-4, 5e-5, 0.1, 3, 7e-300};
    for (const double h : Steps) {
        const detail::StepDivisor byH(h), byThreeH(h, 3), byThree(3);
        const double v = a, hv = h * v;
        // h v + y, and k1 + 2 k2 + 2 k3 + k4, nearly cancel in the second set.
        for (const std::array<double, 5>& values : {std::array<double, 5>{b, a * h * h, -b * h, b * 1e-3, a * 0.7},
                                                    std::array<double, 5>{-hv * (1 + 0x1p-45), b, a * h, -b, -2 * a * h - b}}) {
            const double y = values[0], k1 = values[1], k2 = values[2], k3 = values[3], k4 = values[4];
            if (!agrees([&](auto n) { return detail::MidPosition(n, h, v, y, k1); }) ||
                !agrees([&](auto n) { return detail::EndPosition(n, h, v, y, k3); }) ||
                !agrees([&](auto n) { return detail::StageVelocity(n, k2, 1, byH, v); }) ||
                !agrees([&](auto n) { return detail::StageVelocity(n, k3, 2, byH, v); }) ||
                !agrees([&](auto n) { return detail::NextPosition(n, h, v, y, k1, k2, k3, byThree); }) ||
                !agrees([&](auto n) { return detail::NextVelocity(n, k1, k2, k3, k4, byThreeH, v); })) {
                return false;
            }
        }
    }
    return true;
}

// One operation on hardware and software operands that hold the same value;
// true when the results agree bit for bit.
inline bool Agrees(Operation operation, long double a, long double b)
{
    const SoftExtended sa = ToSoft(a), sb = ToSoft(b);
    switch (operation) {
    case Operation::Add:
        return SameBits(sa + sb, a + b);
    case Operation::Subtract:
        return SameBits(sa - sb, a - b);
    case Operation::Multiply:
        return SameBits(sa * sb, a * b);
    case Operation::Divide: // by the value, and by a divisor made of it
        return SameBits(sa / sb, a / b) && SameBits(sa / SoftDivisor(sb), a / b);
    case Operation::Less:
        return (sa < sb) == (a < b) && (sa <= sb) == (a <= b) && (sa > sb) == (a > b) && (sa >= sb) == (a >= b);
    case Operation::Equal:
        return (sa == sb) == (a == b) && (sa != sb) == (a != b);
    case Operation::ToDouble:
        return SameDouble(static_cast<double>(sa), static_cast<double>(a));
    case Operation::FromDouble:
        break;
    case Operation::SumOfDoubles:
        return SumOfDoublesAgrees(static_cast<double>(a), static_cast<double>(b));
    case Operation::ProductOfDoubles: {
        const double x = static_cast<double>(a), y = static_cast<double>(b);
        return SameDouble(DoubleOfProduct(x, y), static_cast<double>(static_cast<long double>(x) * y));
    }
    case Operation::HornerOfDouble:
        return HornerAgrees(static_cast<double>(a));
    case Operation::StepFormulas:
        return StepFormulasAgree(static_cast<double>(a), static_cast<double>(b));
    }
    const double d = static_cast<double>(a);
    return SameBits(SoftExtended(d), static_cast<long double>(d));
}

// The decimal text 0.<digits> x 10^scale as strtold reads it, against the
// software conversion.
inline bool DecimalAgrees(const std::string& digits, long long scale)
{
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string text = "0." + digits + "e" + std::to_string(scale);
    return SameBits(SoftExtended::FromDecimal(digits, scale), strtold_l(text.c_str(), nullptr, classic));
}

// Operands that find the corners: any bits of a double (zeros, subnormals,
// the largest and smallest, infinities, NaNs), extended values beyond the
// double range and between doubles, and operands close to each other, whose
// sums and differences cancel and whose quotients tie.
class Operands {
public:
    explicit Operands(std::uint64_t seed) : random_(seed) {}

    long double Next()
    {
        switch (random_() % 8) {
        case 0: { // any double
            const std::uint64_t bits = random_();
            double d = 0;
            std::memcpy(&d, &bits, 8);
            return d;
        }
        case 1: // a double of ordinary size
            return std::ldexp(static_cast<double>(random_() >> 11), static_cast<int>(random_() % 200) - 150) *
                   (random_() % 2 ? 1 : -1);
        case 2: { // an edge
            static constexpr double Edges[] = {0.0, -0.0, DBL_MIN, DBL_MAX, DBL_TRUE_MIN, -DBL_TRUE_MIN, 1.0, -1.0,
                                               0.5, 3.0, 1e-4, 0.12, 1000, 0.01};
            return Edges[random_() % (sizeof Edges / sizeof Edges[0])];
        }
        case 3: { // any finite extended of moderate exponent
            const int exponent = static_cast<int>(random_() % 2000) + 16383 - 1000;
            return FromBits(random_() % 2 != 0, exponent, random_() | (std::uint64_t{1} << 63));
        }
        case 4: { // an extended near the ends of its range, or subnormal
            const int exponent = static_cast<int>(
                random_() % 3 == 0 ? 0 : random_() % 2 ? 1 + random_() % 70 : 0x7FFE - random_() % 70);
            const std::uint64_t bits = random_();
            return FromBits(random_() % 2 != 0, exponent,
                            exponent == 0 ? bits >> (random_() % 64) : bits | (std::uint64_t{1} << 63));
        }
        case 5: // the last one again, a little changed: cancellation
            return Perturbed(last_);
        case 6: // a small integer: exact ties in quotients and sums
            return static_cast<long double>(static_cast<std::int64_t>(random_() % 2001) - 1000);
        default: // a power of two, or its neighbour
            return std::ldexp(1.0L, static_cast<int>(random_() % 400) - 200) + (random_() % 2 ? 0.0L : Tiny());
        }
    }
    long double NextRemembered()
    {
        last_ = Next();
        return last_;
    }
    std::mt19937_64& Random() { return random_; }

    static long double FromBits(bool negative, int biasedExponent, std::uint64_t significand)
    {
        long double x = 0;
        std::memcpy(&x, &significand, 8);
        const std::uint16_t top = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (biasedExponent & 0x7FFF));
        std::memcpy(reinterpret_cast<char*>(&x) + 8, &top, 2);
        return x;
    }

private:
    // A few representable steps away, up or down.
    long double Perturbed(long double x)
    {
        const long double towards = random_() % 2 ? LDBL_MAX : -LDBL_MAX;
        for (std::uint64_t steps = random_() % 3; steps > 0; --steps) x = std::nextafter(x, towards);
        return x;
    }
    long double Tiny() { return std::ldexp(1.0L, static_cast<int>(random_() % 100) - 300); }

    std::mt19937_64 random_;
    long double last_ = 1;
};

// The circuit's right-hand side found in doubles, where they decide it,
// against the x87's formula: circuits across the fields' ranges, voltages
// and rates of many sizes, slopes of either sign, and every other rate one
// at which (G + g) duc nearly cancels uc/L.
class RhsCases {
public:
    explicit RhsCases(std::uint64_t seed) : random_(seed)
    {
        struct Values { double r, l, c; };
        for (const Values& v : {Values{1000, 0.01, 0.0001}, Values{5, 1, 0.00001}, Values{10000, 10000, 10000},
                                Values{1e-6, 1e-6, 1e-6}, Values{0.3, 0.007, 3e-7}}) {
            SimulationParameters p;
            p.R = v.r;
            p.L = v.l;
            p.C = v.c;
            circuits_.push_back({p, detail::Conductance(p.R), detail::RhsDivisors(p)});
            circuits_.back().conductance.Value();
        }
    }

    // The next case; false when the doubles decide a result other than the
    // x87's. Counts what they decided and refused, of the random rates and
    // of the cancelling ones.
    bool NextAgrees()
    {
        Circuit& circuit = circuits_[cases_++ % circuits_.size()];
        const long double G = circuit.conductance.Value(), L = circuit.p.L;
        const double uc = Sized(30, 4), g = random_() % 4 == 0 ? 0.0 : Sized(10, 3);
        const bool cancelling = random_() % 2 == 0;
        const double duc = cancelling ? static_cast<double>(-(uc / L) / (G + g)) * (1 + Sized(60, 0)) : Sized(10, 20);
        double quick = 0;
        const bool decides = detail::QuickRhs(circuit.conductance, circuit.by, g, uc, duc, quick);
        ++(decides ? decided : refused)[cancelling ? 1 : 0];
        if (!decides) return true;
        // The model's own right-hand side in the x87's format, with the
        // slope g held for uc.
        detail::HeldVoltageTerms held;
        held.Keep(uc, g);
        return SameDouble(quick, detail::Rhs(circuit.p, uc, duc, circuit.conductance, circuit.by, held));
    }

    long long decided[2] = {}, refused[2] = {}; // of the random rates, of the cancelling ones

private:
    struct Circuit {
        SimulationParameters p;
        detail::Conductance conductance;
        detail::RhsDivisors by;
    };
    // A random double in (-2^above, 2^above), as small as 2^-below.
    double Sized(int below, int above)
    {
        std::uniform_real_distribution<double> unit(-1, 1);
        return std::ldexp(unit(random_), static_cast<int>(random_() % static_cast<std::uint64_t>(below + above + 1)) - below);
    }

    std::mt19937_64 random_;
    std::vector<Circuit> circuits_;
    std::size_t cases_ = 0;
};

} // namespace nelin::testing_support
