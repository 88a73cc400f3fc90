// The names of a table's files: made once, recognised again in the folder.
#include "batch/result_names.h"

#include <gtest/gtest.h>

namespace nelin {
namespace {

// Every name a row can get, for every choice of outputs and every picture
// format, is recognised as a result, and so is it with a temporary suffix.
TEST(ResultNames, RoundTripOverEveryOutputAndFormat)
{
    for (const PictureFormatName& format : PictureFormats) {
        for (int choice = 0; choice < 8; ++choice) {
            const RowOutputs outputs{(choice & 1) != 0, (choice & 2) != 0, (choice & 4) != 0, format.extension};
            const std::vector<std::string> suffixes = RowFileSuffixes(outputs);
            EXPECT_EQ(suffixes.size(), (outputs.log ? 1u : 0u) + (outputs.csv ? 1u : 0u) + (outputs.charts ? 4u : 0u));
            for (const std::size_t line : {2u, 9u, 10u, 12345u}) {
                for (const std::string& suffix : suffixes) {
                    const std::string name = RowStem(line, 12345) + suffix;
                    EXPECT_TRUE(IsResultName(name)) << name;
                    EXPECT_TRUE(IsLeftTemporary(name + ".a1B2c3")) << name;
                    EXPECT_FALSE(IsLeftTemporary(name)) << name;
                }
            }
        }
    }
    EXPECT_EQ(RowFileSuffixes({true, true, true, "pdf"}),
              (std::vector<std::string>{".txt", ".csv", "graf1.pdf", "graf2.pdf", "graf3.pdf", "graf4.pdf"}));
    EXPECT_TRUE(IsResultName("summary.csv"));
    EXPECT_TRUE(IsLeftTemporary("summary.csv.XYZ123"));
    for (const char* name : {"sweep_amplitude.png", "sweep_growth.svg", "sweep_map.pdf"}) {
        EXPECT_TRUE(IsResultName(name)) << name;
    }
}

TEST(ResultNames, OthersAreNotResults)
{
    for (const char* name : {"summary.txt", "1graf5.png", "1graf1.gif", "graf1.png", "1.TXT", "x1.csv", "1.csv.bak",
                             "1graf1.png.abc", "1graf1.png.abc12!", ".txt", "1.txt.", "poznamky.txt",
                             "sweep_map.gif", "sweep.png"}) {
        EXPECT_FALSE(IsResultName(name)) << name;
        EXPECT_FALSE(IsLeftTemporary(name)) << name;
    }
}

// A stem has the digits of the table's last line, whatever the number of
// rows: nine rows on lines 2 ... 10 are 02 ... 10.
TEST(ResultNames, StemsArePaddedToTheLastLine)
{
    EXPECT_EQ(RowStem(2, 10), "02");
    EXPECT_EQ(RowStem(10, 10), "10");
    EXPECT_EQ(RowStem(2, 9), "2");
    EXPECT_EQ(RowStem(7, 1000), "0007");
    EXPECT_EQ(RowStem(1, 0), "1");
}

} // namespace
} // namespace nelin
