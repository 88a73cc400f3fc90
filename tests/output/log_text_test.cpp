/*
 * Tests the number texts of the run log. FormatGeneral writes at most 15 significant digits, in
 * fixed form from 1E-4 up to below 1E15 and with an E exponent outside that range. RoundDecimals
 * scales a value by a power of ten and throws FloatingPointError once the scaled value reaches
 * 2^63. WriteRunHeader and WriteColumnHeader write the parameter lines into a VectorLog.
 * FormatSampleLine rounds time, Uc, Ic and Id to 8, 4, 5 and 5 places and joins their texts in one
 * of two styles.
 */
#include "app/parameter_fields.h"
#include "model/circuit.h"
#include "output/log_text.h"
#include "platform/errors.h"

#include "tests/support/fakes.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace nelin {
namespace {

struct NumberRow {
    const char* name;
    double value;
    const char* text;
};

class GeneralText : public testing::TestWithParam<NumberRow> {};

TEST_P(GeneralText, Formats)
{
    EXPECT_EQ(FormatGeneral(GetParam().value), GetParam().text);
}

// The borders of fixed form are 0.0001 and 999999999999999; 0.00005 and 1E15 take an exponent. 2/3
// stops at 15 digits, and 0.9999999999999999 rounds up to "1". Negative zero prints as "0".
INSTANTIATE_TEST_SUITE_P(Table, GeneralText, testing::Values(
    NumberRow{"Zero", 0.0, "0"},
    NumberRow{"NegativeZero", -0.0, "0"},
    NumberRow{"Thousand", 1000, "1000"},
    NumberRow{"FiveE_5", 0.00005, "5E-5"},
    NumberRow{"OneE_5", 0.00001, "1E-5"},
    NumberRow{"SmallestFixed", 0.0001, "0.0001"},
    NumberRow{"NegativeExponent", -0.00000035, "-3.5E-7"},
    NumberRow{"TwoThirds", 2.0 / 3.0, "0.666666666666667"},
    NumberRow{"CarryToOne", 0.9999999999999999, "1"},
    NumberRow{"LargestFixed", 999999999999999, "999999999999999"},
    NumberRow{"TenToFifteen", 1e15, "1E15"},
    NumberRow{"Mixed", 12345.678, "12345.678"},
    NumberRow{"DefaultStep", 0.0001, "0.0001"},
    NumberRow{"Uo", 0.12, "0.12"},
    NumberRow{"NegativeFixed", -1.5, "-1.5"},
    NumberRow{"DoubleNearTwoTenths", 0.1 + 0.2, "0.3"},
    NumberRow{"Large", 1.5e300, "1.5E300"},
    NumberRow{"Largest", std::numeric_limits<double>::max(), "1.79769313486232E308"},
    NumberRow{"Subnormal", 5e-324, "4.94065645841247E-324"},
    NumberRow{"StepAsEntered", 0.000100005, "0.000100005"},
    NumberRow{"CarryRaisesExponent", 9.9999999999999995e-5, "0.0001"}),
    testing_support::RowName());

// value is rounded to places decimals, and text is the FormatGeneral text expected for the result.
struct RoundRow {
    const char* name;
    double value;
    int places;
    const char* text; // of the rounded value
};

class Rounding : public testing::TestWithParam<RoundRow> {};

// r * f is formed from the double nearest 10^-p, so the result need not be
// the double nearest the decimal; its text is.
TEST_P(Rounding, RoundsToDecimals)
{
    const double r = RoundDecimals(GetParam().value, GetParam().places);
    EXPECT_EQ(FormatGeneral(r), GetParam().text);
    // A negative value that rounds to zero, as -0.000004 at 5 places does, must come out as +0.
    EXPECT_FALSE(std::signbit(r)) << "negative zero";
}

// 5.00000000000000125e14 at 4 places scales to about 5.0e18, which is above 2^62 but still below
// 2^63 and so still allowed. Ties go to even: 0.5 becomes 0 and 1.5 becomes 2.
INSTANTIATE_TEST_SUITE_P(Table, Rounding, testing::Values(
    RoundRow{"FourPlaces", 0.12345678, 4, "0.1235"},
    RoundRow{"NegativeToZero", -0.000004, 5, "0"},
    RoundRow{"TieToEvenDown", 0.5, 0, "0"},
    RoundRow{"TieToEvenUp", 1.5, 0, "2"},
    RoundRow{"TieToEvenDecimals", 0.00125, 5, "0.00125"},
    RoundRow{"Time", 0.00030000000000000003, 8, "0.0003"},
    RoundRow{"AboveTwoTo62", 5.00000000000000125e14, 4, "500000000000000"},
    RoundRow{"NearLimit", 9.2e14, 4, "920000000000000"}),
    testing_support::RowName());

TEST(RoundDecimals, NegativeValuesKeepTheirSign)
{
    // -0.0000123 scaled by 10^5 is -1.23, which rounds to -1 and gives -1E-5. -2.5 ties to the
    // even -2.
    EXPECT_EQ(FormatGeneral(RoundDecimals(-0.0000123, 5)), "-1E-5");
    EXPECT_EQ(RoundDecimals(-2.5, 0), -2.0);
}

TEST(RoundDecimals, QuotientOf2To63OrMoreIsInvalid)
{
    // With 4 places, 9.3e14 scales to 9.3e18, which is at or above 2^63 (about 9.22e18). 9.2e14 in
    // the NearLimit row scales to 9.2e18, which is below it.
    for (double x : {9.3e14, -9.3e14, 1e300}) {
        try {
            RoundDecimals(x, 4);
            FAIL() << x;
        } catch (const FloatingPointError& e) {
            EXPECT_EQ(e.fault(), FloatFault::InvalidOperation);
            EXPECT_STREQ(e.what(), "Invalid floating point operation");
        }
    }
    // With 5 places the same border falls between 9.2e13 and 9.3e13.
    EXPECT_THROW(RoundDecimals(9.3e13, 5), FloatingPointError);
    EXPECT_NO_THROW(RoundDecimals(9.2e13, 5));
}

using testing_support::VectorLog;

TEST(RunHeader, DefaultParameters)
{
    VectorLog log;
    WriteRunHeader(log, DefaultParameters(), false);
    WriteColumnHeader(log);
    // Seven parameter lines, the line for the circuit without the diode, a blank line, then the
    // column header.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
        "počet krokov= 500", "veľkosť kroku= 0.0001 s", "Uo= 0.12 V", "R= 1000 ohm", "C= 0.0001 F",
        "L= 0.01 H", "Uc= 0.1 V", "obvod bez diódy.", "", "čas[s], Uc[V], Ic[A], Id[A]"}));
}

TEST(RunHeader, OtherValues)
{
    SimulationParameters p = DefaultParameters();
    // A negative step count is printed as given, and negative zero for Uo prints as "0".
    p.StepCount = -5;
    p.StepSize = 0.00001;
    p.Uo = -0.0;
    p.C = 5000;
    VectorLog log;
    WriteRunHeader(log, p, true);
    ASSERT_EQ(log.lines.size(), 9u);
    EXPECT_EQ(log.lines[0], "počet krokov= -5");
    EXPECT_EQ(log.lines[1], "veľkosť kroku= 1E-5 s");
    EXPECT_EQ(log.lines[2], "Uo= 0 V");
    EXPECT_EQ(log.lines[4], "C= 5000 F");
    EXPECT_EQ(log.lines[7], "obvod s diódou.");
    EXPECT_EQ(log.lines[8], "");
}

TEST(SampleLine, WorkedExampleInBothStyles)
{
    // Worked case: 3 × 0.0001 gives 0.0003 at 8 places, Uc 0.09999123 gives 0.1 at 4, Ic
    // -0.000123456 gives -0.00012 at 5, and Id 0.0000345 gives 0.00003, written 3E-5. FullRun puts
    // two blanks between the columns.
    EXPECT_EQ(FormatSampleLine(3, 0.0001, 0.09999123, -0.000123456, 0.0000345, SampleLineStyle::FullRun),
              "0.0003  0.1  -0.00012  3E-5");
    // In these cases Stepping puts three blanks after the first two columns and one before the
    // last.
    EXPECT_EQ(FormatSampleLine(3, 0.0001, 0.09999123, -0.000123456, 0.0000345, SampleLineStyle::Stepping),
              "0.0003   0.1   -0.00012 3E-5");
}

TEST(SampleLine, TimeColumnIsKTimesTheStep)
{
    // Returns the first column, the time, which ends at the first blank.
    auto time = [](std::int32_t k, double h) {
        const std::string line = FormatSampleLine(k, h, 0, 0, 0, SampleLineStyle::FullRun);
        return line.substr(0, line.find(' '));
    };
    // The time is k times h rounded to 8 places: 1 × 0.00005 is below 1E-4 and so takes an
    // exponent, and 3 × 0.00005 gives 0.00015. A negative step gives a negative time.
    EXPECT_EQ(time(1, 0.00005), "5E-5");
    EXPECT_EQ(time(2, 0.00005), "0.0001");
    EXPECT_EQ(time(3, 0.00005), "0.00015");
    EXPECT_EQ(time(500, 0.0001), "0.05");
    EXPECT_EQ(time(1000, 0.0001), "0.1");
    EXPECT_EQ(time(2, -0.0001), "-0.0002");
}

TEST(SampleLine, ValueBeyondTheRoundingRangeFaults)
{
    // 1e15 scaled for Uc's 4 places and 1e14 scaled for Ic's 5 places both reach 1e19, past 2^63.
    EXPECT_THROW(FormatSampleLine(1, 0.0001, 1e15, 0, 0, SampleLineStyle::FullRun), FloatingPointError);
    EXPECT_THROW(FormatSampleLine(1, 0.0001, 0, 1e14, 0, SampleLineStyle::Stepping), FloatingPointError);
}

// A sample line is the number texts of the rounded values; checked here on
// many random values of every magnitude a run can print.
TEST(SampleLine, EqualsTheTextsOfTheRoundedValues)
{
    std::mt19937_64 random(20261211);
    std::uniform_real_distribution<double> exponent(-12.0, 14.0);
    std::uniform_int_distribution<int> step(1, 1000);
    // A random sign times 10 to a random power in [-12, 14).
    auto value = [&] { return ((random() & 1) ? -1 : 1) * std::pow(10.0, exponent(random)); };
    for (int n = 0; n < 100000; ++n) {
        const std::int32_t k = step(random);
        // The scaling keeps every rounded value far below 2^63: at most 1000 × 1e5 × 10^8 is 1e16
        // for the time, so no case throws.
        const double h = value() * 1e-9;
        const double uc = value() / 10, ic = value() / 100, id = value() / 100;
        const std::string expected = FormatGeneral(RoundDecimals(k * h, 8)) + "  " +
                                     FormatGeneral(RoundDecimals(uc, 4)) + "  " +
                                     FormatGeneral(RoundDecimals(ic, 5)) + "  " +
                                     FormatGeneral(RoundDecimals(id, 5));
        // Hexfloat prints the failing doubles exactly, so the case can be rerun.
        ASSERT_EQ(FormatSampleLine(k, h, uc, ic, id, SampleLineStyle::FullRun), expected)
            << std::hexfloat << k << " " << h << " " << uc << " " << ic << " " << id;
    }
}

// Sample 500 of the default run, from its known values (Uc 0.0750360482120,
// dUc/dt 20.4821617691 without the diode; 0.102973633163 and 28.0376732932
// with it).
TEST(SampleLine, KnownRunInBothStyles)
{
    struct Row { bool diode; const char* full; const char* stepping; };
    for (const Row& row : {Row{false, "0.05  0.075  0.00205  0.00026", "0.05   0.075   0.00205 0.00026"},
                           Row{true, "0.05  0.103  0.0028  0.00023", "0.05   0.103   0.0028 0.00023"}}) {
        RunState state;
        state.Parameters = DefaultParameters();
        state.Parameters.DiodeMode = DiodeModeFor(row.diode);
        // IntegrateCircuit fills the buffers first; DeriveSample then runs on each index from 0
        // through 500 before sample 500 is formatted.
        IntegrateCircuit(state.Parameters, state.Samples);
        for (std::int32_t i = 0; i <= 500; ++i) DeriveSample(state.Parameters, state.Samples, i);
        const SampleBuffers& s = state.Samples;
        for (auto [style, text] : {std::pair{SampleLineStyle::FullRun, row.full},
                                   std::pair{SampleLineStyle::Stepping, row.stepping}}) {
            EXPECT_EQ(FormatSampleLine(500, state.Parameters.StepSize, s.UcSamples[500], s.IcSamples[500],
                                       s.IdSamples[500], style), text);
        }
    }
}

} // namespace
} // namespace nelin
