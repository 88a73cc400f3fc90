// Sweeps written as options: their exact values, their rows, their errors.
#include "batch/sweep.h"

#include <gtest/gtest.h>

namespace nelin {
namespace {

TEST(SweepOption, ValuesAreExactDecimalTexts)
{
    struct Row {
        const char* option;
        std::vector<std::string> values;
    };
    for (const Row& row : {Row{"uo=0:0.3:0.1", {"0", "0.1", "0.2", "0.3"}},
                           Row{"UO=0:0.25:0.1", {"0", "0.1", "0.2"}},
                           Row{"r=1000:500:-250", {"1000", "750", "500"}},
                           Row{"c=0.0001:0.0001:1", {"0.0001"}},
                           Row{"uc=-0.2:0.2:0.15", {"-0.2", "-0.05", "0.1"}},
                           Row{"step=0.00001:0.00003:0.00001", {"0.00001", "0.00002", "0.00003"}},
                           Row{"steps=10,20,1e3", {"10", "20", "1e3"}},
                           Row{"l=0.01", {"0.01"}}}) {
        EXPECT_EQ(ReadSweep(row.option).values, row.values) << row.option;
    }
    // 0 to 0.25 by 0.01 gives 26 values, and the eighth is exactly "0.07".
    EXPECT_EQ(ReadSweep("uo=0:0.25:0.01").values.size(), 26u);
    EXPECT_EQ(ReadSweep("uo=0:0.25:0.01").values[7], "0.07");
}

TEST(SweepOption, RefusesWhatItCannotRunNamingTheOption)
{
    for (const char* option : {"uo=0:1:0", "uo=0:1:-0.1", "uo=1:0:0.1", "uo=0:1:0.00001", "diode=0:1:1",
                               "x=1:2:1", "uo", "uo=a:1:0.1", "uo=1e-3:1:0.1", "uo=0:1", "uo=0:1:0.5:1",
                               "uo=0.1,,0.2"}) {
        try {
            ReadSweep(option);
            ADD_FAILURE() << option;
        } catch (const UsageError& error) {
            // rfind with position 0 tests a prefix: every refusal must begin with the option's own
            // text.
            EXPECT_EQ(std::string(error.what()).rfind("voľba --sweep: „", 0), 0u) << error.what();
        }
    }
}

// Two axes: a grid, the first name slowest, rows numbered from 1.
TEST(SweepOption, AGridChangesTheFirstNameSlowest)
{
    // Two values of r times three of uo give six rows; uo changes fastest and lines count from 1.
    SweepRows rows(BatchRun{}, {ReadSweep("r=100,200"), ReadSweep("uo=0:0.2:0.1")});
    ASSERT_EQ(rows.Count(), 6u);
    std::vector<std::string> seen;
    TableRow row;
    while (rows.Next(row)) seen.push_back(std::to_string(row.line) + ":" + row.run.fields.R + "/" + row.run.fields.Uo);
    EXPECT_EQ(seen, (std::vector<std::string>{"1:100/0", "2:100/0.1", "3:100/0.2", "4:200/0", "5:200/0.1",
                                              "6:200/0.2"}));
    // A grid of 400 × 301 = 120,400 rows is refused, and so is one parameter swept twice under
    // differently cased names.
    EXPECT_THROW(SweepRows(BatchRun{}, {ReadSweep("r=1:400:1"), ReadSweep("uo=0:0.3:0.001")}), UsageError);
    EXPECT_THROW(SweepRows(BatchRun{}, {ReadSweep("r=1,2"), ReadSweep("R=3,4")}), UsageError);
}

} // namespace
} // namespace nelin
