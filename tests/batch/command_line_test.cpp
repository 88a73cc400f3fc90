// The command line of nelin-batch.
#include "app/parameter_fields.h"
#include "batch/command_line.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>


namespace nelin {
namespace {

// Every field option is tried with four values, and all the other fields must keep their defaults.
TEST(CommandLine, EachFieldOptionSetsItsFieldAndOnlyThat)
{
    for (const ParameterField& field : ParameterFields) {
        SCOPED_TRACE(std::string(field.option));
        // The values include a negative, an empty text and one with a space, so the text must be
        // stored as typed, not converted.
        for (const std::string value : {"1.5", "", "-2", "x y"}) {
            const ParsedCommandLine parsed = ParseCommandLine({"--" + std::string(field.option), value});
            ParameterFieldTexts expected = DefaultFieldTexts();
            // Member pointer from the field table picks the one text this option should change.
            expected.*field.text = value; // an empty text is a text, not the default
            for (const ParameterField& other : ParameterFields) {
                EXPECT_EQ(parsed.options.run.fields.*other.text, expected.*other.text) << value;
            }
        }
        // The last of several counts, with "=" or without.
        const std::string name = "--" + std::string(field.option);
        // "=1" then a separate "2" gives "2"; only the first "=" splits, so "=1=2" keeps "1=2"; a
        // trailing "=" sets an empty text over "3".
        EXPECT_EQ(ParseCommandLine({name + "=1", name, "2"}).options.run.fields.*field.text, "2");
        EXPECT_EQ(ParseCommandLine({name + "=1=2"}).options.run.fields.*field.text, "1=2");
        EXPECT_EQ(ParseCommandLine({name, "3", name + "="}).options.run.fields.*field.text, "");
    }
}

// The expected log, csv and charts flags for one --outputs setting.
struct OutputsRow {
    const char* name;
    std::vector<std::string> arguments;
    bool log, csv, charts;
};

class TableOutputs : public testing::TestWithParam<OutputsRow> {};

TEST_P(TableOutputs, AreThoseNamed)
{
    // --table and --out come first because --outputs only applies with a table.
    std::vector<std::string> arguments{"--table", "t.csv", "--out", "o"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const BatchOptions options = ParseCommandLine(arguments).options;
    EXPECT_EQ(options.tableLog, GetParam().log);
    EXPECT_EQ(options.tableCsv, GetParam().csv);
    EXPECT_EQ(options.tableCharts, GetParam().charts);
}

// Without --outputs the table writes log and csv but no charts; a comma list turns on each named
// output in any order.
INSTANTIATE_TEST_SUITE_P(Table, TableOutputs, testing::Values(
    OutputsRow{"Default", {}, true, true, false},
    OutputsRow{"Log", {"--outputs", "log"}, true, false, false},
    OutputsRow{"Csv", {"--outputs", "csv"}, false, true, false},
    OutputsRow{"Charts", {"--outputs", "charts"}, false, false, true},
    OutputsRow{"All", {"--outputs", "charts,log,csv"}, true, true, true}
), testing_support::RowName{});

struct UsageRow {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;
};

class Usage : public testing::TestWithParam<UsageRow> {};

// Passes only when a UsageError carries the exact message; a normal return fails, and any other
// exception escapes and fails the test too.
TEST_P(Usage, ErrorsSayWhatIsWrong)
{
    try {
        ParseCommandLine(GetParam().arguments);
        FAIL() << "no usage error";
    } catch (const UsageError& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

// --outputs must name only known outputs, and a trailing comma gives an empty name, which is also
// rejected. --jobs takes 1 to 1024, so "0" and "2x" fail. --size takes 16 to 10000 per side, so 15
// and 10001 fail. Standard output "-" may be taken by only one writer, and never by --charts.
INSTANTIATE_TEST_SUITE_P(Table, Usage, testing::Values(
    UsageRow{"MissingValue", {"--diode", "--uo"}, "voľba --uo potrebuje hodnotu"},
    UsageRow{"SwitchWithAValue", {"--diode=0"}, "voľba --diode nemá hodnotu"},
    UsageRow{"UnknownOptionWithAValue", {"--voltage=2"}, "neznáma voľba „--voltage=2“"},
    UsageRow{"UnknownOption", {"--voltage", "1"}, "neznáma voľba „--voltage“"},
    UsageRow{"Positional", {"run"}, "neočakávaný argument „run“"},
    UsageRow{"UnknownOutput", {"--table", "t", "--out", "o", "--outputs", "log,pdf"}, "neznámy výstup „pdf“"},
    UsageRow{"EmptyOutput", {"--table", "t", "--out", "o", "--outputs", "log,"}, "neznámy výstup „“"},
    UsageRow{"FormatWithoutCharts", {"--format", "svg"}, "--format patrí k --charts"},
    UsageRow{"SizeWithoutCharts", {"--csv", "x.csv", "--size", "800x700"}, "--size patrí k --charts"},
    UsageRow{"FormatWithoutTableCharts", {"--table", "t", "--out", "o", "--format", "svg"},
             "--format patrí k --outputs charts"},
    UsageRow{"ChartsToStandardOutput", {"--charts", "-"},
             "--charts potrebuje začiatok mien súborov, obrázky nejdú na štandardný výstup"},
    UsageRow{"TwoOutputsToStandardOutput", {"--log", "-", "--csv", "-"},
             "--log a --csv nemôžu písať oba na štandardný výstup"},
    UsageRow{"ForceWithoutTable", {"--force"}, "--force patrí k --table alebo --sweep"},
    UsageRow{"JobsWithoutTable", {"--jobs", "2"}, "--jobs patrí k --table alebo --sweep"},
    UsageRow{"JobsNotACount", {"--table", "t", "--out", "o", "--jobs", "0"}, "voľba --jobs: „0“ nie je počet od 1 do 1024"},
    UsageRow{"JobsTooMany", {"--table", "t", "--out", "o", "--jobs", "2x"}, "voľba --jobs: „2x“ nie je počet od 1 do 1024"},
    UsageRow{"MeasureAndLogOnStandardOutput", {"--measure", "--log", "-"},
             "--measure a --log nemôžu písať oba na štandardný výstup"},
    UsageRow{"SizeNotANumber", {"--charts", "x", "--size", "big"},
             "--size potrebuje ŠÍRKAxVÝŠKA v pixeloch od 16 do 10000, napríklad 800x700, nie „big“"},
    UsageRow{"SizeTooSmall", {"--charts", "x", "--size", "15x100"},
             "--size potrebuje ŠÍRKAxVÝŠKA v pixeloch od 16 do 10000, napríklad 800x700, nie „15x100“"},
    UsageRow{"SizeTooLarge", {"--charts", "x", "--size", "100x10001"},
             "--size potrebuje ŠÍRKAxVÝŠKA v pixeloch od 16 do 10000, napríklad 800x700, nie „100x10001“"}
), testing_support::RowName{});

// Without --size and --format, pictures are 400x350 PNG. The bounds 16 and 10000 are accepted, and
// the PDF format also sets the file extension.
TEST(CommandLine, PicturesTakeTheirSizeAndFormat)
{
    const BatchOptions plain = ParseCommandLine({"--charts", "run-"}).options;
    EXPECT_EQ(plain.width, 400);
    EXPECT_EQ(plain.height, 350);
    EXPECT_EQ(plain.extension, "png");
    const BatchOptions sized = ParseCommandLine({"--charts", "run-", "--size", "16x10000", "--format", "pdf"}).options;
    EXPECT_EQ(sized.width, 16);
    EXPECT_EQ(sized.height, 10000);
    EXPECT_EQ(sized.format, PictureFormat::Pdf);
    EXPECT_EQ(sized.extension, "pdf");
}

// Each parameter needs its own option line and a range that ends a line.
TEST(CommandLine, HelpNamesEveryOptionAndEachParametersRange)
{
    const std::string help = CommandLineHelp();
    for (const ParameterField& field : ParameterFields) {
        EXPECT_NE(help.find("\n  --" + std::string(field.option) + " <text> "), std::string::npos) << field.option;
        EXPECT_NE(help.find("rozsah " + std::string(field.range) + "\n"), std::string::npos) << field.option;
    }
    // The switches and output options in this list only need to appear somewhere in the help text.
    for (const char* option : {"--diode", "--stepping", "--log", "--csv", "--charts", "--format", "--size", "--table",
                               "--out", "--outputs", "--force", "--help", "--version"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

} // namespace
} // namespace nelin
