/*
 * Tests the circuit model: the diode's current and slope, the right-hand side for the capacitor
 * voltage and the floating-point faults it raises, the step limit, and the integration.
 * IntegrateCircuit fills the Uc and dUc/dt samples. DeriveSample then turns each sample into time,
 * capacitor current, diode voltage and diode current, so it must run after integration.
 * IntegrateRKN driven by CircuitRhs serves as the reference that IntegrateCircuit must match bit
 * for bit. QuickRhs is checked for declining the cases that doubles cannot settle.
 */
#include "app/parameter_fields.h"
#include "model/circuit.h"
#include "model/integrator.h"
#include "platform/errors.h"
#include "tests/support/extended_differential.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace nelin {
namespace {

// |actual - expected| within one unit in the digits-th significant digit.
void ExpectDigits(double actual, double expected, int digits)
{
    // Half a unit in the digits-th significant digit: an expected 0.1 at 12 digits allows 0.1 ×
    // 1e-11 / 2 = 5e-13. An expected 0 allows nothing.
    const double tolerance = std::fabs(expected) * std::pow(10.0, 1 - digits) / 2;
    EXPECT_NEAR(actual, expected, tolerance);
}

SimulationParameters Defaults(bool diode)
{
    SimulationParameters p = DefaultParameters();
    p.DiodeMode = DiodeModeFor(diode);
    return p;
}

RunState FullRun(const SimulationParameters& p)
{
    RunState state;
    state.Parameters = p;
    IntegrateCircuit(state.Parameters, state.Samples);
    // The loop includes StepCount, because sample 0 is the starting state and StepCount steps give
    // StepCount + 1 samples.
    for (std::int32_t i = 0; i <= state.Parameters.StepCount; ++i) {
        DeriveSample(state.Parameters, state.Samples, i);
    }
    return state;
}

TEST(Diode, KnownValues)
{
    struct Row { double ud, current, slope; };
    // The slope is negative at 0.1 V, so the current falls there.
    for (const Row& row : {Row{0.02, 0.000257079104, 0.008795552}, Row{0.1, 0.000285, -0.003548},
                           Row{0.2, 0.0000872, 0.000716}, Row{1, 1.06242, 6.62542}}) {
        ExpectDigits(DiodeCurrent(row.ud), row.current, 9);
        ExpectDigits(DiodeSlope(row.ud), row.slope, 9);
    }
    // At zero voltage the current is exactly 0 and the slope exactly 0.01742.
    EXPECT_EQ(DiodeCurrent(0), 0.0);
    EXPECT_EQ(DiodeSlope(0), 0.01742);
}

TEST(CircuitRhs, DefaultCircuit)
{
    // The result does not depend on t. At a rate of 0 both modes give -100000; at a rate of 10,
    // the result without the diode is -100100 and with it -100979.5552.
    for (double t : {0.0, 0.5, -3.0}) {
        EXPECT_EQ(CircuitRhs(Defaults(false), t, 0.1, 0), -100000);
        EXPECT_EQ(CircuitRhs(Defaults(true), t, 0.1, 0), -100000);
        EXPECT_NEAR(CircuitRhs(Defaults(false), t, 0.1, 10), -100100, 1e-9);
        ExpectDigits(CircuitRhs(Defaults(true), t, 0.1, 10), -100979.5552, 10);
    }
    // Without the diode Uo does not enter, and the slope never faults.
    SimulationParameters p = Defaults(false);
    const double reference = CircuitRhs(p, 0, 0.05, 3);
    // Without the diode, even Uo = 1e300 leaves the result bit-identical, because Uo is never
    // used.
    for (double uo : {-10.0, 0.0, 10.0, 1e300}) {
        p.Uo = uo;
        EXPECT_EQ(CircuitRhs(p, 0, 0.05, 3), reference);
    }
}

TEST(CircuitRhs, ZeroParametersFaultAtTheFirstDivision)
{
    struct Row { double r, l, c, uc; FloatFault fault; double uo = DefaultParameters().Uo; };
    // Uo - Uc beyond the double range faults before R is divided by.
    for (const Row& row : {Row{0, 0.01, 0.0001, -1e308, FloatFault::Overflow, 1e308},
                           Row{0, 0.01, 0.0001, 0.1, FloatFault::DivisionByZero},
                           Row{0, 0, 0, 0, FloatFault::DivisionByZero},
                           Row{1000, 0, 0.0001, 0.1, FloatFault::DivisionByZero},
                           Row{1000, 0, 0.0001, 0, FloatFault::InvalidOperation},
                           Row{1000, 0.01, 0, 0.1, FloatFault::DivisionByZero},
                           Row{1000, 0.01, 0, 0, FloatFault::InvalidOperation}}) {
        for (bool diode : {false, true}) {
            SimulationParameters p = Defaults(diode);
            p.R = row.r;
            p.L = row.l;
            p.C = row.c;
            p.Uc0 = row.uc;
            p.Uo = row.uo;
            RunState state;
            state.Parameters = p;
            try {
                IntegrateCircuit(state.Parameters, state.Samples);
                ADD_FAILURE() << "no fault for R " << row.r << " L " << row.l << " C " << row.c;
            } catch (const FloatingPointError& e) {
                EXPECT_EQ(e.fault(), row.fault) << "R " << row.r << " L " << row.l << " C " << row.c;
            }
            // With no step there is no evaluation and no division fault.
            state.Parameters.StepCount = 0;
            if (row.fault != FloatFault::Overflow) {
                EXPECT_NO_THROW(FullRun(state.Parameters));
            }
        }
    }
}

// The right-hand side found in doubles, where they decide it, against the
// x87's (the cases are in RhsCases). Most random rates are decided; of the
// rates at which the two terms cancel, many must not be.
TEST(QuickRhs, AgreesWithTheHardwareWhereItDecides)
{
    // A fixed seed makes every case repeatable.
    testing_support::RhsCases cases(20261213);
    for (int i = 0; i < 200'000; ++i) ASSERT_TRUE(cases.NextAgrees()) << "case " << i;
    // Index 0 counts random rates and index 1 counts rates where the terms cancel. Random rates
    // must be decided over 20 times as often as refused, and over 1000 cancelling cases must be
    // refused.
    EXPECT_GT(cases.decided[0], 20 * cases.refused[0]);
    EXPECT_GT(cases.refused[1], 1000);
}

// What the doubles cannot take, the format works out: an L or C of 0 (where
// the format faults), a conductance or a voltage outside their magnitudes.
TEST(QuickRhs, LeavesWhatItCannotTakeToTheFormat)
{
    struct Row { const char* name; double r, l, c, uc; };
    for (const Row& row : {Row{"L = 0", 1000, 0, 0.0001, 0.1}, Row{"C = 0", 1000, 0.01, 0, 0.1},
                           Row{"R = 1e-320", 1e-320, 0.01, 0.0001, 0.1}, Row{"a subnormal Uc", 1000, 0.01, 0.0001, 1e-310}}) {
        SimulationParameters p = Defaults(false);
        p.R = row.r;
        p.L = row.l;
        p.C = row.c;
        detail::Conductance conductance(p.R);
        conductance.Value();
        double result = 0;
        // A false return means the doubles did not decide, and the result is left to the extended
        // evaluation.
        EXPECT_FALSE(detail::QuickRhs(conductance, detail::RhsDivisors(p), 0.001, row.uc, 3, result)) << row.name;
    }
}

TEST(StepLimit, LowersOnlyStepsAboveTheMaximum)
{
    struct Row { double entered, used; };
    // Only positive steps above 0.0001 are lowered: 0.000100005 and 0.00010001 both become 0.0001,
    // while negative steps of any size stay as entered.
    for (const Row& row : {Row{0.000100005, 0.0001}, Row{0.00010001, 0.0001}, Row{0.0001, 0.0001},
                           Row{0.00005, 0.00005}, Row{-0.0001, -0.0001}, Row{-0.00010001, -0.00010001}}) {
        SimulationParameters p = DefaultParameters();
        p.StepSize = row.entered;
        ApplyStepLimit(p);
        EXPECT_EQ(p.StepSize, row.used) << row.entered;
    }
}

// One recorded right-hand-side call: time, voltage and rate.
struct Call {
    double t, y, v;
};

TEST(CircuitIntegration, FirstStepMatchesTheWorkedValues)
{
    struct Row {
        bool diode;
        std::array<Call, 4> calls;
        double y, v;
    };
    // Four calls make one step of 0.0001, at 0, twice at 0.00005, and at 0.0001. The second call's
    // rate is 0 + 0.00005 × -100000 = -5. Its voltage is 0.1 - 0.00005² / 2 × 100000 = 0.099875.
    // Both modes agree until the third call, where the rate is first non-zero.
    const Row rows[] = {
        {false,
         {Call{0, 0.1, 0}, Call{0.00005, 0.099875, -5}, Call{0.00005, 0.099875, -4.99125},
          Call{0.0001, 0.0995008745625, -9.98250875}},
         0.0995005831875, -9.97835374125},
        {true,
         {Call{0, 0.1, 0}, Call{0.00005, 0.099875, -5}, Call{0.00005, 0.099875, -4.96937275329},
          Call{0.0001, 0.0995030477925, -9.93904414976}},
         0.0995020368391, -9.93504730245},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.diode ? "with the diode" : "without the diode");
        const SimulationParameters p = Defaults(row.diode);
        std::vector<Call> calls;
        std::array<double, 2> y{}, v{};
        // The lambda logs each call before evaluating it. y and v hold two samples, the start and
        // the one step asked for.
        IntegrateRKN([&](double t, double uc, double duc) {
            calls.push_back({t, uc, duc});
            return CircuitRhs(p, t, uc, duc);
        }, y, v, 0.0, p.Uc0, 0.0, p.StepSize, 1);
        ASSERT_EQ(calls.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(calls[i].t, row.calls[i].t) << i;
            ExpectDigits(calls[i].y, row.calls[i].y, 12);
            // A rate expected to be 0 is skipped, because ExpectDigits would then demand an exact
            // match.
            if (row.calls[i].v != 0) ExpectDigits(calls[i].v, row.calls[i].v, 12);
        }
        ExpectDigits(y[1], row.y, 12);
        ExpectDigits(v[1], row.v, 12);
    }
}

TEST(CircuitIntegration, DefaultRunsAfter500And1000Steps)
{
    struct Row { bool diode; double y500, v500, y1000, v1000; };
    for (const Row& row : {Row{false, 0.0750360482120, 20.4821617691, 0.0521089001818, 30.7799614988},
                           Row{true, 0.102973633163, 28.0376732932, 0.0935129881335, 56.2184988925}}) {
        SCOPED_TRACE(row.diode ? "with the diode" : "without the diode");
        SimulationParameters p = Defaults(row.diode);
        p.StepCount = 1000;
        RunState state;
        state.Parameters = p;
        IntegrateCircuit(state.Parameters, state.Samples);
        const SampleBuffers& s = state.Samples;
        // After IntegrateCircuit, IcSamples holds the rate dUc/dt and not yet the current.
        ExpectDigits(s.UcSamples[500], row.y500, 12);
        ExpectDigits(s.IcSamples[500], row.v500, 12);
        ExpectDigits(s.UcSamples[1000], row.y1000, 12);
        ExpectDigits(s.IcSamples[1000], row.v1000, 12);

        // Deriving scales the rate into the capacitor current.
        const RunState full = FullRun(p);
        // The values must be exactly equal, because deriving performs the same product.
        EXPECT_EQ(full.Samples.IcSamples[500], p.C * s.IcSamples[500]);
    }
}

// A run keeps the slope and uc/L of the last call for the next at the same
// voltage: its samples must be those of the right-hand side formed anew at
// every call, bit for bit.
TEST(CircuitIntegration, SameBitsAsTheRightHandSideFormedAtEveryCall)
{
    struct Row { const char* name; bool diode; double uo, r, uc0, step; };
    const Row rows[] = {
        {"without the diode", false, 0.12, 1000, 0.1, 0.0001},
        {"with the diode", true, 0.12, 1000, 0.1, 0.0001},
        {"a strong diode current", true, 0.3, 5, 0.05, 0.00005},
        {"backward steps", true, 0.12, 1000, 0.1, -0.0001},
        {"at rest at zero", true, 0, 1000, 0, 0.0001},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimulationParameters p = Defaults(row.diode);
        p.Uo = row.uo;
        p.R = row.r;
        p.Uc0 = row.uc0;
        p.StepSize = row.step;
        p.StepCount = 1000;
        RunState run;
        run.Parameters = p;
        IntegrateCircuit(run.Parameters, run.Samples);
        // The buffers are sized MaxStepCount + 1, like the run's own sample arrays.
        std::array<double, MaxStepCount + 1> y{}, v{};
        IntegrateRKN([&p](double t, double uc, double duc) { return CircuitRhs(p, t, uc, duc); }, y, v, 0.0, p.Uc0, 0.0,
                     p.StepSize, p.StepCount);
        for (std::int32_t i = 0; i <= p.StepCount; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // memcmp compares bits, so -0.0 against 0.0 or differing NaN payloads would fail where
            // EXPECT_EQ would not.
            ASSERT_EQ(std::memcmp(&run.Samples.UcSamples[k], &y[k], sizeof y[k]), 0) << "Uc at " << i;
            ASSERT_EQ(std::memcmp(&run.Samples.IcSamples[k], &v[k], sizeof v[k]), 0) << "dUc/dt at " << i;
        }
    }
}

TEST(DeriveSample, TimesAccumulateStepByStep)
{
    SimulationParameters p = Defaults(false);
    p.StepCount = 1000;
    const RunState state = FullRun(p);
    // Times grow by repeated addition of the step, so the rounding error builds up: sample 500 is
    // 0.050000000000000405, not 0.05.
    EXPECT_EQ(state.Samples.TimeSamples[500], 0.050000000000000405);
    EXPECT_EQ(state.Samples.TimeSamples[1000], 0.10000000000000184);
}

TEST(DeriveSample, InitialSampleAndDiodeQuantities)
{
    for (bool diode : {false, true}) {
        const RunState state = FullRun(Defaults(diode));
        const SampleBuffers& s = state.Samples;
        EXPECT_EQ(s.TimeSamples[0], 0);
        EXPECT_EQ(s.UcSamples[0], 0.1);
        EXPECT_EQ(s.IcSamples[0], 0);
        EXPECT_EQ(s.UdSamples[0], 0.12 - 0.1);
        EXPECT_EQ(s.IdSamples[0], DiodeCurrent(0.12 - 0.1));
        for (int i = 1; i <= 500; ++i) {
            if (diode) {
                ASSERT_EQ(s.UdSamples[i], 0.12 - s.UcSamples[i]) << i;
            } else { // every sample keeps the diode voltage of the start
                // 0.01999999999999999 is 0.12 - 0.1 in doubles.
                ASSERT_EQ(s.UdSamples[i], 0.01999999999999999) << i;
                ASSERT_EQ(s.IdSamples[i], s.IdSamples[0]) << i;
            }
        }
    }
    // The current at that voltage matches the 0.02 row of Diode.KnownValues to 9 digits.
    ExpectDigits(DiodeCurrent(0.01999999999999999), 0.000257079104, 9);
}

TEST(DeriveSample, NoInitialChargeStaysAtRest)
{
    for (bool diode : {false, true}) {
        SimulationParameters p = Defaults(diode);
        p.Uc0 = 0;
        const RunState state = FullRun(p);
        for (int i = 0; i <= 500; ++i) {
            ASSERT_EQ(state.Samples.UcSamples[i], 0) << i;
            ASSERT_EQ(state.Samples.IcSamples[i], 0) << i;
            // With no charge, every sample stays exactly 0 and Ud stays at 0.12, the full Uo.
            ASSERT_EQ(state.Samples.UdSamples[i], 0.12) << i;
        }
        ExpectDigits(state.Samples.IdSamples[500], 0.000214082304, 9);
    }
}

TEST(CircuitIntegration, UnstableSettingsOverflowAtTheKnownStep)
{
    // C = 1e-8 overflows at step 84 without the diode and at step 2 with it; C = 1e-6 with the
    // diode runs to the end.
    struct Row { double c; bool diode; int failingStep; }; // 0: runs to the end
    for (const Row& row : {Row{0.00000001, false, 84}, Row{0.00000001, true, 2},
                           Row{0.000000001, false, 38}, Row{0.000001, true, 0}}) {
        SCOPED_TRACE(testing::Message() << "C " << row.c << (row.diode ? " with" : " without") << " the diode");
        SimulationParameters p = Defaults(row.diode);
        p.C = row.c;
        p.StepCount = 1000;
        RunState state;
        state.Parameters = p;
        constexpr double Untouched = 7.0;
        // The value 7.0 marks the samples the run never wrote.
        state.Samples.UcSamples.fill(Untouched);
        if (row.failingStep == 0) {
            EXPECT_NO_THROW(FullRun(p));
            continue;
        }
        try {
            IntegrateCircuit(state.Parameters, state.Samples);
            FAIL() << "no overflow";
        } catch (const FloatingPointError& e) {
            EXPECT_EQ(e.fault(), FloatFault::Overflow);
        }
        const auto step = static_cast<std::size_t>(row.failingStep);
        // Sample failingStep - 1 has been written and is finite, while sample failingStep still
        // holds 7.0, so a step that overflows stores no voltage.
        EXPECT_NE(state.Samples.UcSamples[step - 1], Untouched);
        EXPECT_TRUE(std::isfinite(state.Samples.UcSamples[step - 1]));
        EXPECT_EQ(state.Samples.UcSamples[step], Untouched);
    }
}

} // namespace
} // namespace nelin
