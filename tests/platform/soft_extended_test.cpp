// The software extended format against the x87 hardware, operation by
// operation, and the decimal conversion against strtold.
#include "model/circuit.h"
#include "platform/float_ops.h"
#include "platform/soft_extended.h"
#include "tests/support/extended_differential.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <random>

namespace nelin {
namespace {

using testing_support::Agrees;
using testing_support::DecimalAgrees;
using testing_support::Operands;
using testing_support::Operation;
using testing_support::Operations;

const char* Name(Operation operation)
{
    constexpr const char* Names[] = {"+", "-", "*", "/", "<", "==", "to double", "from double", "double + double",
                                     "double * double", "Horner's rule at a double",
                                     "a step's formulas"};
    return Names[static_cast<int>(operation)];
}

// Scaling by a power of two changes the exponent alone where the product
// stays normal; elsewhere, and for other factors, it is the product.
TEST(SoftExtended, ScaledAsMultiplied)
{
    Operands operands(20261214);
    const double factors[] = {0.5, 0.25, 2, 4, 0x1p-1000, 0x1p1000, 3, -2, 0, DBL_TRUE_MIN};
    for (int i = 0; i < 20'000; ++i) {
        const long double a = operands.Next();
        for (const double factor : factors) {
            ASSERT_TRUE(testing_support::SameBits(testing_support::ToSoft(a).Scaled(factor), a * factor))
                << std::hexfloat << a << " * " << factor;
        }
    }
}

// The quotient's nearest integer found in doubles, where it is, against
// the x87's quotient rounded to 64 bits and then to an integer: quotients of
// every size the log rounds to, and quotients beside half-integers, where
// the first rounding can land on the half.
TEST(QuickNearestQuotient, AgreesWithTheHardware)
{
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> unit(0, 1);
    long long quick = 0;
    for (int places = 0; places <= 22; ++places) {
        const double f = 1.0 / std::pow(10.0, places);
        const auto check = [&](double x) {
            std::int64_t n = 0;
            if (!QuickNearestQuotient(x, f, n)) return;
            ++quick;
            ASSERT_EQ(n, std::llrint(static_cast<long double>(x) / f)) << std::hexfloat << x << " / " << f;
        };
        for (int i = 0; i < 2000; ++i) {
            const double magnitude = std::pow(10.0, unit(random) * 20 - 4 - places);
            check(unit(random) < 0.5 ? magnitude : -magnitude);
            // Beside k + 1/2, a few units either way; small k most often, where
            // the quotient's distance from the half is least.
            const auto k = static_cast<long long>(std::ldexp(unit(random), static_cast<int>(random() % 8 == 0 ? random() % 50 : random() % 3)));
            double x = static_cast<double>((static_cast<long double>(k) + 0.5L) * f);
            for (int step = 0; step < 3; ++step) x = std::nextafter(x, 0.0);
            for (int step = 0; step < 6; ++step, x = std::nextafter(x, HUGE_VAL)) check(x);
        }
    }
    EXPECT_GT(quick, 0);
    std::int64_t n = 0;
    EXPECT_TRUE(QuickNearestQuotient(0.12345678, 1e-4, n));
    EXPECT_EQ(n, 1235);
}

// Horner's rule found in doubles, where they decide it, against the x87's:
// the diode's slope and current over its voltages, densely where the slope
// cancels most (about 0.03 to 0.12 V), and beside the double root of
// (u - 3/4)^2, where nothing is decided. Most of the diode's are decided,
// some must not be.
TEST(QuickHorner, AgreesWithTheHardwareWhereItDecides)
{
    static constexpr std::array<double, 3> Square{0.5625, -1.5, 1};
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> voltage(-1, 1), cancelling(0.03, 0.12), nearRoot(0.75 - 1e-6, 0.75 + 1e-6);
    const auto decides = [](const auto& c, double u, bool timesU) {
        double result = 0;
        if (!soft_detail::QuickHorner(c, u, timesU, result)) return false;
        EXPECT_TRUE(testing_support::SameDouble(result, static_cast<double>(Horner(c, static_cast<long double>(u), timesU))))
            << std::hexfloat << u << (timesU ? " times u" : "");
        return true;
    };
    long long decided = 0, refused = 0;
    for (int i = 0; i < 300'000 && !HasFailure(); ++i) {
        for (const double u : {voltage(random), cancelling(random), std::ldexp(voltage(random), -static_cast<int>(random() % 28))}) {
            for (const bool quick : {decides(DiodeSlopeCoeffs, u, false), decides(DiodeCurrentCoeffs, u, true)}) {
                ++(quick ? decided : refused);
            }
        }
        EXPECT_FALSE(decides(Square, nearRoot(random), false));
    }
    EXPECT_GT(decided, 9 * refused);
    EXPECT_GT(refused, 1000);
    // Outside the magnitudes its bounds allow for, of u or of a coefficient.
    double result = 0;
    for (const double u : {0.0, 0x1p-31, 0x1p31, 1e-310}) EXPECT_FALSE(soft_detail::QuickHorner(Square, u, false, result)) << u;
    for (const double coefficient : {0x1p31, 1e-310}) {
        EXPECT_FALSE(soft_detail::QuickHorner(std::array<double, 2>{coefficient, 1}, 0.7, false, result)) << coefficient;
    }
}

// What QuickFormula cannot bound it leaves to the format: operands outside
// its range, a reciprocal of zero, a second division.
TEST(QuickFormula, RefusesWhatItCannotBound)
{
    const ReciprocalSum three(3), zero(0);
    const QuickFormula one = QuickFormula::Of(1);
    struct Row { const char* name; QuickFormula formula; bool decides; };
    for (const Row& row : {Row{"1 + 2", one + QuickFormula::Of(2), true},
                           Row{"(1 + 4) / 3", Divide(one + QuickFormula::Of(4), three), true},
                           Row{"a subnormal", one + QuickFormula::Of(1e-310), false},
                           Row{"2^301", one + QuickFormula::Of(0x1p301), false},
                           Row{"a product with 2^-301", QuickFormula::Product(0x1p-301, 1), false},
                           Row{"over 0", Divide(one, zero), false},
                           Row{"two divisions", Divide(Divide(one, three) + one, three), false}}) {
        double result = 0;
        EXPECT_EQ(row.formula.RoundsToDouble(result), row.decides) << row.name;
    }
    double result = 0;
    ASSERT_TRUE(Divide(one + QuickFormula::Of(4), three).RoundsToDouble(result));
    EXPECT_EQ(result, static_cast<double>(5.0L / 3));
}

TEST(SoftExtended, AgreesWithTheHardwareOnRandomAndEdgeOperands)
{
    Operands operands(20261212);
    long long operations = 0;
    for (int i = 0; i < 200'000; ++i) {
        const long double a = operands.NextRemembered(), b = operands.Next();
        for (const Operation operation : Operations) {
            ++operations;
            ASSERT_TRUE(Agrees(operation, a, b)) << Name(operation) << " of " << std::hexfloat << a << " and " << b;
        }
    }
    EXPECT_EQ(operations, 2'400'000);
}

// The ties of each operation, rounded to even.
TEST(SoftExtended, RoundsTiesToEven)
{
    const long double two64 = std::ldexp(1.0L, 64);
    for (const long double x : {two64 + 1, two64 + 3, -(two64 + 5), two64 * 3 + 3}) {
        for (const Operation operation : Operations) {
            EXPECT_TRUE(Agrees(operation, x, 1.0L)) << Name(operation) << " " << std::hexfloat << x;
        }
    }
    // 2^64 + 1 and 2^64 + 3 as sums: halfway between two extended values.
    EXPECT_TRUE(Agrees(Operation::Add, two64, 1.0L));
    EXPECT_TRUE(Agrees(Operation::Add, two64, 3.0L));
    EXPECT_TRUE(Agrees(Operation::Subtract, two64, 0.5L));
    // Quotients and products at the halfway point between two doubles.
    EXPECT_TRUE(Agrees(Operation::ToDouble, 1.0L + std::ldexp(1.0L, -53), 0));
    EXPECT_TRUE(Agrees(Operation::ToDouble, 1.0L + 3 * std::ldexp(1.0L, -53), 0));
    EXPECT_TRUE(Agrees(Operation::ToDouble, DBL_TRUE_MIN * 0.5L, 0));
    EXPECT_TRUE(Agrees(Operation::ToDouble, DBL_TRUE_MIN * 1.5L, 0));
    EXPECT_TRUE(Agrees(Operation::ToDouble, static_cast<long double>(DBL_MAX) * (1 + std::ldexp(1.0L, -54)), 0));
    // Rounded up into the next binade, negative too.
    EXPECT_TRUE(Agrees(Operation::ToDouble, 2.0L - std::ldexp(1.0L, -60), 0));
    EXPECT_TRUE(Agrees(Operation::ToDouble, -(1.0L - std::ldexp(1.0L, -60)), 0));
}

TEST(SoftExtended, OverflowsAndUnderflowsAsTheHardware)
{
    const long double largest = LDBL_MAX, smallest = LDBL_TRUE_MIN;
    for (const Operation operation : Operations) {
        EXPECT_TRUE(Agrees(operation, largest, largest)) << Name(operation);
        EXPECT_TRUE(Agrees(operation, largest, 0.5L)) << Name(operation);
        EXPECT_TRUE(Agrees(operation, smallest, 2.0L)) << Name(operation);
        EXPECT_TRUE(Agrees(operation, smallest, smallest)) << Name(operation);
        EXPECT_TRUE(Agrees(operation, LDBL_MIN, 3.0L)) << Name(operation);
        EXPECT_TRUE(Agrees(operation, 0.0L, -0.0L)) << Name(operation);
        EXPECT_TRUE(Agrees(operation, 1.0L, 0.0L)) << Name(operation);
    }
}

TEST(SoftExtended, ReadsDecimalTextsAsStrtold)
{
    std::mt19937_64 random(7);
    const auto digits = [&random](std::size_t count) {
        std::string text(1, static_cast<char>('1' + random() % 9));
        while (text.size() < count) text += static_cast<char>('0' + random() % 10);
        return text;
    };
    for (int i = 0; i < 20'000; ++i) {
        const std::size_t count = i % 100 == 0 ? 1000 : 1 + random() % 40;
        long long scale = static_cast<long long>(random() % 700) - 350;
        if (i % 10 == 0) scale = static_cast<long long>(random() % 40) + (random() % 2 ? 4915 : -4965);
        const std::string text = digits(count);
        ASSERT_TRUE(DecimalAgrees(text, scale)) << "0." << text << "e" << scale;
    }
    // Texts exactly halfway between two extended values: 2^64 + odd, scaled
    // by powers of two as decimal fractions.
    for (int i = 0; i < 2'000; ++i) {
        const int shift = static_cast<int>(random() % 27);
        __extension__ unsigned __int128 n = (static_cast<unsigned __int128>(1) << 64) + 2 * (random() >> 2) + 1;
        for (int k = 0; k < shift; ++k) n *= 5; // n / 2^shift = n * 5^shift / 10^shift
        std::string text;
        for (; n != 0; n /= 10) text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
        ASSERT_TRUE(DecimalAgrees(text, static_cast<long long>(text.size()) - shift)) << text << "e-" << shift;
    }
    for (const auto& [text, scale] : std::vector<std::pair<std::string, long long>>{
             {"1", 4933}, {"11897314953572317650", 4933}, {"11897314953572317651", 4933}, {"36", -4950},
             {"18", -4950}, {"182", -4950}, {"3", -307}, {"24703282292062327", -323}}) {
        EXPECT_TRUE(DecimalAgrees(text, scale)) << text << "e" << scale;
    }
}

} // namespace
} // namespace nelin
