// nelin-batch in-process: its command line, and the program run on a
// console that records, with charts that record what they are asked.
#include "app/parameter_fields.h"
#include "batch/batch_program.h"
#include "batch/command_line.h"
#include "output/csv_text.h"
#include "platform/file_stream.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace nelin {
namespace {

TEST(CommandLine, EachFieldOptionSetsItsFieldAndOnlyThat)
{
    for (const ParameterField& field : ParameterFields) {
        SCOPED_TRACE(std::string(field.option));
        for (const std::string value : {"1.5", "", "-2", "x y"}) {
            const ParsedCommandLine parsed = ParseCommandLine({"--" + std::string(field.option), value});
            ParameterFieldTexts expected = DefaultFieldTexts();
            expected.*field.text = value; // an empty text is a text, not the default
            for (const ParameterField& other : ParameterFields) {
                EXPECT_EQ(parsed.options.run.fields.*other.text, expected.*other.text) << value;
            }
        }
        // The last of several counts, with "=" or without.
        const std::string name = "--" + std::string(field.option);
        EXPECT_EQ(ParseCommandLine({name + "=1", name, "2"}).options.run.fields.*field.text, "2");
    }
}

struct OutputsRow {
    const char* name;
    std::vector<std::string> arguments;
    bool log, csv, charts;
};

class TableOutputs : public testing::TestWithParam<OutputsRow> {};

TEST_P(TableOutputs, AreThoseNamed)
{
    std::vector<std::string> arguments{"--table", "t.csv", "--out", "o"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const BatchOptions options = ParseCommandLine(arguments).options;
    EXPECT_EQ(options.tableLog, GetParam().log);
    EXPECT_EQ(options.tableCsv, GetParam().csv);
    EXPECT_EQ(options.tableCharts, GetParam().charts);
}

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

TEST_P(Usage, ErrorsSayWhatIsWrong)
{
    try {
        ParseCommandLine(GetParam().arguments);
        FAIL() << "no usage error";
    } catch (const UsageError& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Usage, testing::Values(
    UsageRow{"MissingValue", {"--diode", "--uo"}, "voľba --uo potrebuje hodnotu"},
    UsageRow{"UnknownOption", {"--voltage", "1"}, "neznáma voľba „--voltage“"},
    UsageRow{"Positional", {"run"}, "neočakávaný argument „run“"},
    UsageRow{"UnknownOutput", {"--table", "t", "--out", "o", "--outputs", "log,pdf"}, "neznámy výstup „pdf“"},
    UsageRow{"EmptyOutput", {"--table", "t", "--out", "o", "--outputs", "log,"}, "neznámy výstup „“"}
), testing_support::RowName{});

class RecordingConsole : public Console {
public:
    void Out(std::string_view bytes) override { out += bytes; }
    void Err(std::string_view text) override { err += text; }
    bool ErrIsTerminal() const override { return false; }
    std::string In() override { return input; }
    std::string out, err, input;
};

// Charts that keep nothing and record the saves asked of them.
class RecordedPictures : public RunPictures {
public:
    explicit RecordedPictures(std::vector<std::string>& saves) : saves_(saves) {}
    RunCharts Charts() override { return {&none_, &none_, &none_, &none_}; }
    void Save(const std::string& prefix, PictureFormat, const std::string& extension, Durability) override
    {
        saves_.push_back(prefix + "." + extension);
    }

private:
    std::vector<std::string>& saves_;
    DiscardingChart none_;
};

class Program : public testing::Test {
protected:
    Program() : folder_(std::filesystem::temp_directory_path() / ("nelin-program-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(folder_);
    }
    ~Program() override { std::filesystem::remove_all(folder_); }

    int Run(std::vector<std::string> arguments)
    {
        return RunProgram(arguments, console, [this] { return std::make_unique<RecordedPictures>(saves); });
    }
    // A table from standard input into the test's folder.
    int RunTable(const std::string& table, const std::string& outputs = "log,csv")
    {
        console.input = table;
        return Run({"--table", "-", "--out", folder_.string(), "--outputs", outputs});
    }
    std::vector<std::vector<std::string>> Summary() const
    {
        return ParseCsv(ReadWholeFile((folder_ / "summary.csv").string()));
    }

    RecordingConsole console;
    std::vector<std::string> saves;
    std::filesystem::path folder_;
};

TEST_F(Program, AnEmptyOptionValueIsAFieldTextThatIsNoNumber)
{
    EXPECT_EQ(Run({"--r", ""}), ExitBadInput);
    EXPECT_EQ(console.err, "nelin-batch: '' is not a valid floating point value.\n");
    EXPECT_TRUE(console.out.empty());
}

TEST_F(Program, PicturesAreMadeOnlyWhenAskedFor)
{
    EXPECT_EQ(Run({"--steps", "5"}), ExitOk);
    EXPECT_TRUE(saves.empty());
    EXPECT_EQ(Run({"--steps", "5", "--charts", "run-", "--format", "svg"}), ExitOk);
    EXPECT_EQ(saves, std::vector<std::string>{"run-.svg"});
    EXPECT_EQ(RunTable("steps\n5\n", "charts"), ExitOk);
    EXPECT_EQ(saves.back(), (folder_ / "1").string() + ".png");
}

struct StatusRow {
    const char* name;
    const char* table;
    ExitStatus status;
};

class TableStatus : public testing::TestWithParam<StatusRow> {};

// A table exits with the worst status of its rows, whatever their order.
TEST_P(TableStatus, IsTheWorstOfItsRows)
{
    RecordingConsole console;
    const auto folder = std::filesystem::temp_directory_path() / ("nelin-status-" + std::to_string(::getpid()));
    console.input = GetParam().table;
    const int status = RunProgram({"--table", "-", "--out", folder.string(), "--outputs", "log"}, console,
                                  [] { return std::unique_ptr<RunPictures>(); });
    std::filesystem::remove_all(folder);
    EXPECT_EQ(status, GetParam().status) << console.err;
}

INSTANTIATE_TEST_SUITE_P(Table, TableStatus, testing::Values(
    StatusRow{"AllOk", "steps\n5\n6\n", ExitOk},
    StatusRow{"FaultThenOk", "steps,r\n5,0\n5,\n", ExitFault},
    StatusRow{"OkThenFault", "steps,r\n5,\n5,0\n", ExitFault},
    StatusRow{"RangeThenFaultThenOk", "steps,r\n5000,\n5,0\n5,\n", ExitBadInput},
    StatusRow{"FaultThenRange", "steps,r\n5,0\n5000,\n", ExitBadInput}
), testing_support::RowName{});

TEST_F(Program, ABlankCellTakesTheDefault)
{
    EXPECT_EQ(RunTable("steps,uc\n5,  \n5,0.5\n"), ExitOk);
    const auto summary = Summary();
    ASSERT_EQ(summary.size(), 3u);
    EXPECT_EQ(ReadWholeFile((folder_ / "1.txt").string()), [this] {
        RecordingConsole plain;
        RunProgram({"--steps", "5", "--log", "-"}, plain, [] { return std::unique_ptr<RunPictures>(); });
        return plain.out;
    }());
    EXPECT_NE(summary[1][3], summary[2][3]);
}

} // namespace
} // namespace nelin
