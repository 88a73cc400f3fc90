/*
 * Tests the data behind the sweep charts. ScaleAxis picks an SI prefix so that the largest value
 * lies between 1 and 1000, puts the prefixed unit in the axis title and scales values by it.
 * SweepCharts draws amplitude and growth per period against the first swept parameter.
 * SweepAmplitudeMap lays out the amplitudes of a two-parameter sweep as a grid stored column by
 * column, the second parameter varying fastest. The lower-case axis names uo, r and c appear as
 * Uo, R and C in the titles.
 */
#include "output/sweep_charts.h"

#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nelin {
namespace {

struct ScaleRow {
    const char* name;
    const char* symbol;
    const char* unit;
    double largest;
    const char* title;
    // value is converted through the axis, and scaled is what it must become.
    double value, scaled; // a value in the prefixed unit
};

class Scale : public testing::TestWithParam<ScaleRow> {};

TEST_P(Scale, PutsTheLargestValueBetweenOneAndAThousand)
{
    const ScaleRow& row = GetParam();
    const ScaledAxis axis = ScaleAxis(row.symbol, row.unit, row.largest);
    EXPECT_EQ(axis.title, row.title);
    EXPECT_EQ(axis.Scaled(row.value), row.scaled);
}

// 999.9999999999999 keeps volts, while 0.9999999999999999 already moves to millivolts. A largest
// value of 0 keeps the plain unit, and an empty unit leaves the symbol without brackets.
INSTANTIATE_TEST_SUITE_P(Table, Scale, testing::Values(
    ScaleRow{"Millivolts", "Uo", "V", 0.25, "Uo[mV]", 0.12, 120},
    ScaleRow{"Volts", "Uo", "V", 1, "Uo[V]", 0.5, 0.5},
    ScaleRow{"JustBelowAThousand", "Uo", "V", 999.9999999999999, "Uo[V]", 2, 2},
    ScaleRow{"JustBelowOne", "Uc", "V", 0.9999999999999999, "Uc[mV]", 0.001, 1},
    ScaleRow{"Kiloohms", "R", "Ω", 10000, "R[kΩ]", 1500, 1.5},
    ScaleRow{"Microfarads", "C", "F", 0.0001, "C[µF]", 0.00001, 10},
    ScaleRow{"Microseconds", "krok", "s", 0.0001, "krok[µs]", 0.00005, 50},
    ScaleRow{"Picofarads", "C", "F", 1e-15, "C[pF]", 1e-12, 1},
    ScaleRow{"Gigaohms", "R", "Ω", 1e15, "R[GΩ]", 1e9, 1},
    ScaleRow{"NothingMeasured", "Uc", "V", 0, "Uc[V]", 3, 3},
    ScaleRow{"NoUnit", "počet krokov", "", 1000, "počet krokov", 1000, 1000}),
    testing_support::RowName{});

// Four runs along uo: the second is not measured, and the fourth has no number, only the text "x".
SweepResults FourRuns()
{
    SweepResults results;
    results.axes.push_back({"uo", {"0.05", "0.1", "0.15", "x"}, {0.05, 0.1, 0.15, std::nan("")}});
    results.amplitude = {0.002, std::nullopt, 0.004, 0.001};
    results.growth = {0.9, std::nullopt, 1.1, 1};
    return results;
}

// Only measured runs with a number for the swept value are points, in
// their order, in the axes' units.
TEST(SweepChartsTest, ShowTheMeasuredRunsInTheAxesUnits)
{
    const std::array<SweepChart, 2> charts = SweepCharts(FourRuns());
    EXPECT_EQ(charts[0].title, "Amplitúda Uc[mV] vs. Uo[mV]");
    // Only runs 1 and 3 remain. The largest uo of 0.15 puts the axis in mV, so 0.05 becomes 50,
    // and the largest amplitude of 0.004 puts Uc in mV, so 0.002 becomes 2.
    EXPECT_EQ(charts[0].points, (std::vector<std::pair<double, double>>{{50, 2}, {150, 4}}));
    EXPECT_EQ(charts[1].title, "Rast za periódu vs. Uo[mV]");
    // Growth has no unit, so its values are drawn as they are.
    EXPECT_EQ(charts[1].points, (std::vector<std::pair<double, double>>{{50, 0.9}, {150, 1.1}}));
}

// The first parameter across, the second up; a run not measured is NaN.
TEST(SweepChartsTest, TheMapHasACellForEachPair)
{
    SweepResults results;
    results.axes.push_back({"r", {"100", "200"}, {100, 200}});
    results.axes.push_back({"c", {"0.001", "0.002", "0.003"}, {0.001, 0.002, 0.003}});
    results.amplitude = {1, 2, 3, 4, std::nullopt, 6};
    const SweepMap map = SweepAmplitudeMap(results);
    EXPECT_EQ(map.title, "Amplitúda Uc[V]");
    EXPECT_EQ(map.xTitle, "R[Ω]");
    EXPECT_EQ(map.yTitle, "C[F]");
    EXPECT_EQ(map.scaleTitle, "Uc[V]");
    EXPECT_EQ(map.yLabels, results.axes[1].texts);
    ASSERT_EQ(map.columns * map.rows, 6u);
    // Column 1 (r = 200), row 2 (c = 0.003): the sixth run.
    EXPECT_EQ(map.cells[1 * map.rows + 2], 6);
    EXPECT_EQ(map.cells[0 * map.rows + 1], 2);
    // Run 5, which is not measured, is column 1, row 1.
    EXPECT_TRUE(std::isnan(map.cells[1 * map.rows + 1]));
}

} // namespace
} // namespace nelin
