// A run measured: the definition on made-up samples, and the circuit's
// physics on the model's own runs.
#include "app/measurement.h"
#include "app/batch_run.h"
#include "model/circuit.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace nelin {
namespace {

constexpr double Pi = 3.14159265358979323846;

struct Samples {
    std::vector<double> t, uc, ic;
    Measurement Measure() const { return MeasureRun(t.data(), uc.data(), ic.data(), t.size()); }
};

// `count` samples `h` apart of uc(t), and ic = 2 uc(t).
Samples Sampled(std::size_t count, double h, const std::function<double(double)>& uc)
{
    Samples s;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) * h;
        s.t.push_back(t);
        s.uc.push_back(uc(t));
        s.ic.push_back(2 * uc(t));
    }
    return s;
}

struct DefinitionRow {
    const char* name;
    Samples samples;
    std::size_t crossings;
    double period, ucAmplitude, growth; // 0: to be empty
    const char* trend;
};

class Definition : public testing::TestWithParam<DefinitionRow> {};

TEST_P(Definition, MeasuresWhatTheSamplesHold)
{
    const DefinitionRow& row = GetParam();
    const Measurement m = row.samples.Measure();
    EXPECT_EQ(m.crossings.size(), row.crossings);
    const auto near = [](const std::optional<double>& value, double expected, double relative) {
        if (expected == 0) return !value.has_value();
        return value && std::abs(*value - expected) <= relative * std::abs(expected);
    };
    EXPECT_TRUE(near(m.period, row.period, 1e-6)) << (m.period ? *m.period : -1);
    EXPECT_TRUE(near(m.frequency, row.period ? 1 / row.period : 0, 1e-6));
    EXPECT_TRUE(near(m.ucAmplitude, row.ucAmplitude, 2e-3)) << (m.ucAmplitude ? *m.ucAmplitude : -1);
    EXPECT_TRUE(near(m.icAmplitude, 2 * row.ucAmplitude, 2e-3));
    EXPECT_TRUE(near(m.growth, row.growth, 2e-3)) << (m.growth ? *m.growth : -1);
    EXPECT_EQ(m.growth ? std::string(TrendWord(*m.growth)) : "", row.trend);
    EXPECT_EQ(m.reason.empty(), row.growth != 0);
}

// A period of 1 s sampled every 0.001 s (a thousand samples a period) at a
// phase that puts no sample on a crossing.
const auto Phase = 0.3;
INSTANTIATE_TEST_SUITE_P(Table, Definition, testing::Values(
    DefinitionRow{"SineAtAnOddPhase", Sampled(4001, 0.001, [](double at) { return 0.5 * std::sin(2 * Pi * at + Phase); }),
                  4, 1, 0.5, 1, "ustálené"},
    DefinitionRow{"DecayingSine",
                  Sampled(4001, 0.001, [](double at) { return std::exp(-0.1 * at) * std::sin(2 * Pi * at + Phase); }),
                  // The last period's extremes: at phases pi/2 and 3 pi/2.
                  4, 1, (std::exp(-0.1 * 3.2023) + std::exp(-0.1 * 3.7023)) / 2, std::exp(-0.1), "tlmí sa"},
    DefinitionRow{"GrowingSine",
                  Sampled(4001, 0.001, [](double at) { return std::exp(0.2 * at) * std::sin(2 * Pi * at + Phase); }),
                  4, 1, (std::exp(0.2 * 3.2023) + std::exp(0.2 * 3.7023)) / 2, std::exp(0.2), "rastie"},
    // Two crossings: one full period, no growth yet.
    DefinitionRow{"OnePeriodOnly", Sampled(2001, 0.001, [](double at) { return std::sin(2 * Pi * at + Phase); }), 2, 1,
                  1, 0, ""},
    DefinitionRow{"FewerThanTwoCrossings", Sampled(1500, 0.001, [](double at) { return std::sin(2 * Pi * at + Phase); }),
                  1, 0, 0, 0, ""},
    DefinitionRow{"NoCrossingAtAll", Sampled(100, 0.001, [](double) { return 0.25; }), 0, 0, 0, 0, ""},
    // Samples every 1/8 of a period from phase 0: every third crossing lies
    // exactly on a sample (sin(2 pi k) is not exactly 0 in doubles, so the
    // samples are set to 0 there).
    DefinitionRow{"CrossingsExactlyAtSamples",
                  Sampled(41, 0.125,
                          [](double at) {
                              const double x = std::sin(2 * Pi * at);
                              return std::abs(x) < 1e-12 ? 0.0 : x;
                          }),
                  5, 1, 1, 1, "ustálené"}
), testing_support::RowName{});

// The linear circuit's period against 2 pi / omega with omega^2 = 1/(LC) -
// 1/(2RC)^2, over several circuits.
TEST(Measurement, LinearPeriodIsTheFormulas)
{
    struct Circuit {
        const char *r, *l, *c;
    };
    for (const Circuit& circuit : {Circuit{"1000", "0.01", "0.0001"}, Circuit{"500", "0.02", "0.0001"},
                                   Circuit{"2000", "0.01", "0.00005"}, Circuit{"1000", "0.005", "0.0002"},
                                   Circuit{"300", "0.01", "0.0001"}, Circuit{"5000", "0.03", "0.0001"}}) {
        BatchRun run;
        run.fields.StepCount = "1000";
        run.fields.R = circuit.r;
        run.fields.L = circuit.l;
        run.fields.C = circuit.c;
        DiscardingChart none;
        const BatchResult result = RunBatch(run, {&none, &none, &none, &none});
        ASSERT_EQ(result.outcome, BatchOutcome::Ok);
        const auto count = static_cast<std::size_t>(result.lastSample + 1);
        const Measurement m = MeasureRun(result.samples->TimeSamples.data(), result.samples->UcSamples.data(),
                                         result.samples->IcSamples.data(), count);
        const double r = std::stod(circuit.r), l = std::stod(circuit.l), c = std::stod(circuit.c);
        const double omega = std::sqrt(1 / (l * c) - 1 / ((2 * r * c) * (2 * r * c)));
        ASSERT_TRUE(m.period) << circuit.r;
        EXPECT_NEAR(*m.period, 2 * Pi / omega, 1e-5 * 2 * Pi / omega) << circuit.r << " " << circuit.l << " " << circuit.c;
    }
}

// With the diode and a small start the amplitude changes per period by
// exp(-(1/R + dId/dUd(Uo)) T / (2C)): it grows exactly where 1/R + dId/dUd < 0.
TEST(Measurement, DiodeGrowthIsTheSmallSignalFormulasAndStartsWhereItShould)
{
    const auto growthAt = [](double uo, double& formula) {
        BatchRun run;
        run.fields.StepCount = "1000";
        run.fields.Uc0 = "0.001";
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", uo);
        run.fields.Uo = text;
        run.diode = true;
        DiscardingChart none;
        const BatchResult result = RunBatch(run, {&none, &none, &none, &none});
        EXPECT_EQ(result.outcome, BatchOutcome::Ok) << uo;
        const Measurement m =
            MeasureRun(result.samples->TimeSamples.data(), result.samples->UcSamples.data(),
                       result.samples->IcSamples.data(), static_cast<std::size_t>(result.lastSample + 1));
        const double r = 1000, c = 0.0001;
        formula = std::exp(-(1 / r + DiodeSlope(std::stod(text))) * m.period.value_or(0) / (2 * c));
        return m.growth.value_or(0);
    };
    for (int k = 0; k <= 25; ++k) {
        const double uo = k * 0.01;
        double formula = 0;
        const double measured = growthAt(uo, formula);
        EXPECT_NEAR(measured, formula, 0.01 * formula) << "Uo " << uo;
    }
    double formula = 0;
    EXPECT_LT(growthAt(0.06, formula), 1);
    EXPECT_GT(growthAt(0.07, formula), 1);
    EXPECT_GT(growthAt(0.17, formula), 1);
    EXPECT_LT(growthAt(0.18, formula), 1);
}

TEST(Measurement, TextSaysEachQuantityWithItsUnitOrWhyItIsEmpty)
{
    Measurement m;
    m.period = 0.0062832;
    m.frequency = 159.15;
    m.ucAmplitude = 0.1;
    m.icAmplitude = 0.00025;
    m.growth = 1.0839;
    EXPECT_EQ(MeasurementText(m), "Perióda: 0.0062832 s\nFrekvencia: 159.15 Hz\nAmplitúda Uc: 0.1 V\n"
                                  "Amplitúda Ic: 0.00025 A\nRast za periódu: 1.0839 (rastie)\n");
    EXPECT_EQ(MeasurementText(Measurement{{}, {}, {}, {}, {}, {}, "menej ako jedna perióda"}),
              "Perióda: –\nFrekvencia: –\nAmplitúda Uc: –\nAmplitúda Ic: –\nRast za periódu: –\n"
              "Prečo chýba: menej ako jedna perióda\n");
}

} // namespace
} // namespace nelin
