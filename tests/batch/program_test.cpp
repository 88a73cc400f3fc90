// nelin-batch in-process: the program run on a console that records and
// can be asked to stop, with charts that record what they are asked.
#include "app/field_sweep.h"
#include "batch/batch_program.h"
#include "batch/result_names.h"
#include "platform/folders.h"

#include "app/parameter_fields.h"
#include "output/csv_text.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/read_file.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>
#include <sys/stat.h>
#include <fstream>
#include <unistd.h>

namespace nelin {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;

// A console that keeps everything the program writes in strings, serves the table named "-" from
// `input`, and can make the program believe a stop signal arrived after a chosen number of checks.
class RecordingConsole : public Console {
public:
    // Output piles up across runs on the same console, so tests that run twice either clear `err`
    // or assign a fresh RecordingConsole before comparing whole strings.
    void Out(std::string_view bytes) override { out += bytes; }
    void Err(std::string_view text) override { err += text; }
    // The program asks this to decide whether to draw a progress line; only the progress test sets
    // `terminal` to true.
    bool ErrIsTerminal() const override { return terminal; }
    std::unique_ptr<ByteSource> OpenTable(const std::string& name) override
    {
        // Only "-" comes from memory; every other name is opened as a real file, so the FIFO,
        // changing-file and table-in-folder tests exercise real reads.
        if (name == "-") return std::make_unique<TextSource>(input);
        return std::make_unique<FileSource>(name);
    }
    // Until this is called, StopSignal never reports a stop, because `catching` guards the count
    // in StopSignal.
    void CatchStopSignals() override { catching = true; }
    // Asks to stop once `rowsBeforeStop` rows have been asked whether to;
    // calls `beforeRow` first, as a row is about to run.
    int StopSignal() const override
    {
        if (beforeRow) beforeRow();
        // Because of the short-circuit, `asked` only counts once `catching` is true. With
        // rowsBeforeStop 2, calls 1 and 2 return 0 and every later call returns `stopWith`. With
        // `stopWith` 0, no call ever reports a stop.
        return catching && asked++ >= rowsBeforeStop ? stopWith : 0;
    }
    // Runs on every StopSignal call, even before signals are caught; the changing-table test uses
    // it to alter the file once the table has been read.
    std::function<void()> beforeRow;

    std::string out, err, input;
    bool catching = false;
    bool terminal = false;
    int stopWith = 0;
    std::size_t rowsBeforeStop = 0;
    // Mutable because StopSignal is const; tests that reuse a console reset it to 0 by hand or
    // replace the whole console.
    mutable std::size_t asked = 0;
};

// Charts that keep nothing and record the saves asked of them.
class RecordedPictures : public RunPictures {
public:
    // Holds references to the fixture's vectors, so the fixture must outlive every
    // RecordedPictures that RunProgram gets from the factory.
    RecordedPictures(std::vector<std::string>& saves, std::vector<SweepResults>& sweeps) : saves_(saves), sweeps_(sweeps)
    {
    }
    // All four charts are the same DiscardingChart, so drawing costs nothing and leaves nothing to
    // compare; only the calls to Save and SaveSweep are recorded.
    RunCharts Charts() override { return {&none_, &none_, &none_, &none_}; }
    void Save(const std::string& prefix, PictureFormat, const std::string& extension, Durability) override
    {
        saves_.push_back(prefix + "." + extension);
    }
    void SaveSweep(const SweepResults& results, const std::string& prefix, PictureFormat, const std::string& extension,
                   Durability) override
    {
        for (const std::string& name : SweepPictureNames(results.axes.size(), extension)) saves_.push_back(prefix + name);
        // A copy of the results is kept so tests can compare the plotted values with the summary's
        // columns after the run.
        sweeps_.push_back(results);
    }

private:
    std::vector<std::string>& saves_;
    std::vector<SweepResults>& sweeps_;
    DiscardingChart none_;
};

// Fixture for whole-program runs into a per-process temporary folder. Within one test, `console`,
// `saves`, `sweeps` and `sizes` accumulate over every Run.
class Program : public testing::Test {
protected:
    // The process id in the name keeps parallel test processes apart. Removing the folder first
    // means the program always starts from a missing folder, as several tests require.
    Program() : folder(fs::temp_directory_path() / ("nelin-program-" + std::to_string(::getpid())))
    {
        fs::remove_all(folder);
    }
    ~Program() override { fs::remove_all(folder); }

    int Run(const std::vector<std::string>& arguments)
    {
        // RunProgram calls this factory only when pictures are wanted. After a run without charts
        // and one with --size 800x700, `sizes` holds exactly one entry.
        return RunProgram(arguments, console, [this](int width, int height) {
            sizes.emplace_back(width, height);
            return std::make_unique<RecordedPictures>(saves, sweeps);
        });
    }
    // A table from standard input into the test's folder.
    int RunTable(const std::string& table, std::vector<std::string> more = {})
    {
        console.input = table;
        std::vector<std::string> arguments{"--table", "-", "--out", folder.string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return Run(arguments);
    }
    // Row 0 is the header; each later row is one table line, so a table of n rows gives n+1
    // entries.
    std::vector<std::vector<std::string>> Summary() const { return ParseCsv(ReadFile(Path("summary.csv"))); }
    std::string Path(const std::string& name) const { return (folder / name).string(); }
    // The result is sorted so it compares equal whatever order the directory iteration yields.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        // The folder's list of what it wrote is not one of the results.
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name != WrittenListName) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // The log of one run with the options, as --log - writes it.
    static std::string LogOf(std::vector<std::string> arguments)
    {
        RecordingConsole plain;
        arguments.insert(arguments.end(), {"--log", "-"});
        // The factory returns an empty pointer; these runs never ask for pictures.
        RunProgram(arguments, plain, [](int, int) { return std::unique_ptr<RunPictures>(); });
        return plain.out;
    }

    RecordingConsole console;
    std::vector<std::string> saves;
    std::vector<SweepResults> sweeps;
    std::vector<std::pair<int, int>> sizes;
    fs::path folder;
};

TEST_F(Program, AnEmptyOptionValueIsAFieldTextThatIsNoNumber)
{
    // An empty value for --r is reported as an invalid number with ExitBadInput, and nothing
    // reaches standard output.
    EXPECT_EQ(Run({"--r", ""}), ExitBadInput);
    EXPECT_EQ(console.err, "nelin-batch: voľba --r: '' is not a valid floating point value.\n");
    EXPECT_TRUE(console.out.empty());
}

TEST_F(Program, MessagesNameTheOptionAndShowControlCharactersSafely)
{
    // ESC and BEL are shown as Unicode control pictures (U+241B, U+2407), so the terminal never
    // receives the raw escape sequence.
    EXPECT_EQ(Run({"--uo", "\x1b[2J\x07"}), ExitBadInput);
    EXPECT_EQ(console.err, "nelin-batch: voľba --uo: '\u241b[2J\u2407' is not a valid floating point value.\n");
    console.err.clear();
    // 2000 steps is out of range: still ExitBadInput, but with a range message instead of a parse
    // message.
    EXPECT_EQ(Run({"--steps", "2000"}), ExitBadInput);
    EXPECT_EQ(console.err, "nelin-batch: voľba --steps: Hodnota parametra je mimo rozsah!\n");
    console.err.clear();
    // An unknown option adds a second line pointing to --help.
    EXPECT_EQ(Run({"--voltage"}), ExitBadInput);
    EXPECT_EQ(console.err, "nelin-batch: neznáma voľba „--voltage“\nPomoc: nelin-batch --help\n");
}

// A fault while the fields are read shows the window's message and writes
// nothing, whatever the step count read before it.
TEST_F(Program, AFaultWhileReadingWritesNothing)
{
    // --steps 2000 alone would be a range error, but the overflow in --uo yields ExitFault, and
    // its message names only --uo.
    EXPECT_EQ(Run({"--steps", "2000", "--uo", "1e400", "--csv", "-"}), ExitFault);
    EXPECT_EQ(console.err, "nelin-batch: voľba --uo: Floating point overflow.\n");
    EXPECT_TRUE(console.out.empty());

    console.err.clear();
    EXPECT_EQ(RunTable("steps,uo\n2000,1e400\n5,\n"), ExitFault);
    EXPECT_EQ(console.err, "nelin-batch: riadok 2, stĺpec uo: Floating point overflow.\n");
    EXPECT_EQ(Files(), (std::vector<std::string>{"3.csv", "3.txt", "summary.csv", "summary.xlsx"}));
    const auto summary = Summary();
    ASSERT_EQ(summary.size(), 3u);
    EXPECT_EQ(summary[1][9], "fault");
    EXPECT_EQ(summary[1][11], ""); // no made-up sample
    EXPECT_EQ(summary[2][9], "ok");
}

TEST_F(Program, PicturesAreMadeOnlyWhenAskedForAtTheirSize)
{
    // Without --charts, nothing is saved and the factory is not called at all.
    EXPECT_EQ(Run({"--steps", "5"}), ExitOk);
    EXPECT_TRUE(saves.empty());
    EXPECT_EQ(Run({"--steps", "5", "--charts", "run-", "--format", "svg", "--size", "800x700"}), ExitOk);
    EXPECT_EQ(saves, std::vector<std::string>{"run-.svg"});
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{800, 700}}));
    EXPECT_EQ(RunTable("steps\n5\n", {"--outputs", "charts"}), ExitOk);
    // In a table, `--outputs charts` saves each row's picture under the folder and its line
    // number, in PNG when no --format is given.
    EXPECT_EQ(saves.back(), Path("2") + ".png");
    // With no --size, the factory is asked for 400x350.
    EXPECT_EQ(sizes.back(), std::make_pair(400, 350));
}

// `name` becomes the test's name through RowName, `table` is the CSV fed on standard input, and
// `status` is the expected exit code.
struct StatusRow {
    const char* name;
    const char* table;
    ExitStatus status;
};

class TableStatus : public testing::TestWithParam<StatusRow> {};

// A table exits with the worst status of its rows, whatever their order.
TEST_P(TableStatus, IsTheWorstOfItsRows)
{
    // A parameterised test has no Program fixture, so it builds its own console and a separate
    // folder, removing that folder before and after the run.
    RecordingConsole console;
    const auto folder = fs::temp_directory_path() / ("nelin-status-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    console.input = GetParam().table;
    const int status = RunProgram({"--table", "-", "--out", folder.string(), "--outputs", "log"}, console,
                                  [](int, int) { return std::unique_ptr<RunPictures>(); });
    fs::remove_all(folder);
    // On failure, the console's error text is printed so the wrong status can be traced.
    EXPECT_EQ(status, GetParam().status) << console.err;
}

// An r of 0 faults a row, 5000 steps is out of range, and "maybe" is no diode word. The rows show
// that bad input outranks a fault, a fault outranks ok, and row order never matters.
INSTANTIATE_TEST_SUITE_P(Table, TableStatus, testing::Values(
    StatusRow{"AllOk", "steps\n5\n6\n", ExitOk},
    StatusRow{"FaultThenOk", "steps,r\n5,0\n5,\n", ExitFault},
    StatusRow{"OkThenFault", "steps,r\n5,\n5,0\n", ExitFault},
    StatusRow{"RangeThenFaultThenOk", "steps,r\n5000,\n5,0\n5,\n", ExitBadInput},
    StatusRow{"FaultThenRange", "steps,r\n5,0\n5000,\n", ExitBadInput},
    StatusRow{"BadDiodeWord", "steps,diode\n5,maybe\n", ExitBadInput}
), testing_support::RowName{});

TEST_F(Program, ABlankCellTakesTheDefault)
{
    EXPECT_EQ(RunTable("steps,uc\n5,  \n5,0.5\n"), ExitOk);
    EXPECT_EQ(ReadFile(Path("2.txt")), LogOf({"--steps", "5"}));
    EXPECT_EQ(ReadFile(Path("3.txt")), LogOf({"--steps", "5", "--uc", "0.5"}));
}

TEST_F(Program, TheSummaryCarriesEachRowsParametersAndNamesSortInRowOrder)
{
    std::string table = "steps;uo;diode;poznámka\n";
    for (int i = 0; i < 10; ++i) table += std::to_string(i + 1) + ";0,5;áno;beh\n";
    EXPECT_EQ(RunTable(table), ExitOk);
    // The extra column is reported once on standard error and passed to the summary unchanged, as
    // its last column.
    EXPECT_EQ(console.err, "nelin-batch: tabuľka: stĺpce „poznámka“ nie sú parametre; idú do súhrnu tak, ako sú\n");
    const auto summary = Summary();
    ASSERT_EQ(summary.size(), 11u);
    EXPECT_EQ(summary[0], (std::vector<std::string>{"line", "steps", "step", "uo", "r", "l", "c", "uc", "diode",
                                                   "outcome", "message", "Uc_V", "Ic_A", "poznámka"}));
    // The last row: steps 10, the default step, r, l, c and uc, uo read as 0.5, and diode 1. Uc_V
    // and Ic_A are checked against the last sample of 11.csv rather than against fixed numbers.
    EXPECT_EQ(summary[10], (std::vector<std::string>{"11", "10", "0.0001", "0.5", "1000", "0.01", "0.0001", "0.1", "1",
                                                    "ok", "", summary[10][11], summary[10][12], "beh"}));
    const std::vector<std::vector<std::string>> samples = ParseCsv(ReadFile(Path("11.csv")));
    EXPECT_EQ(summary[10][11], samples.back()[2]);
    EXPECT_EQ(summary[10][12], samples.back()[3]);
    EXPECT_EQ(Files().front(), "02.csv"); // 11 lines: two digits
    EXPECT_EQ(ReadFile(Path("02.txt")), LogOf({"--steps", "1", "--uo", "0.5", "--diode"}));
}

// On a terminal, a table of more than five rows shows its progress on one
// line, which goes before the program ends; a shorter one shows none.
TEST_F(Program, TheProgressLineShowsOnATerminalForMoreThanFiveRows)
{
    console.terminal = true;
    // Five rows are not enough for a progress line: standard error stays empty.
    EXPECT_EQ(RunTable("steps\n1\n1\n1\n1\n1\n"), ExitOk);
    EXPECT_EQ(console.err, "");
    fs::remove_all(folder);
    EXPECT_EQ(RunTable("steps\n1\n1\n1\n1\n1\n1\n"), ExitOk);
    EXPECT_NE(console.err.find("\r6/6 riadkov, "), std::string::npos) << console.err;
    // The line is cleared with a carriage return and an erase-to-end-of-line sequence, leaving the
    // terminal clean before the program ends.
    EXPECT_EQ(console.err.substr(console.err.size() - 4), "\r\033[K");
}

// Nine rows end on line 10: their names have two digits, as the last
// line's number has.
TEST_F(Program, NamesTakeTheDigitsOfTheLastLineNotOfTheRowCount)
{
    std::string table = "steps\n";
    for (int i = 0; i < 9; ++i) table += "1\n";
    EXPECT_EQ(RunTable(table), ExitOk);
    EXPECT_EQ(Files().front(), "02.csv");
    // The sorted list ends with 10.csv, 10.txt, summary.csv, summary.xlsx, so the third from the
    // end is 10.txt.
    EXPECT_EQ(Files()[Files().size() - 3], "10.txt");
}

// Stopped by a signal, the table ends after the row at hand: the summary
// lists exactly the rows whose files are complete.
TEST_F(Program, AStopSignalEndsTheTableWithATruthfulSummary)
{
    // Each signal gets a clean folder, a fresh stop count and empty error text. The exit status is
    // ExitInterrupted plus the signal's number.
    for (const int signal : {SIGINT, SIGTERM}) {
        fs::remove_all(folder);
        console.stopWith = signal;
        console.rowsBeforeStop = 2;
        console.asked = 0;
        console.err.clear();
        EXPECT_EQ(RunTable("steps\n1\n2\n3\n4\n"), ExitInterrupted + signal);
        EXPECT_EQ(Files(), (std::vector<std::string>{"2.csv", "2.txt", "3.csv", "3.txt", "summary.csv", "summary.xlsx"}));
        // A header plus the two finished rows; the error message names the signal, both counts and
        // the summary's path.
        EXPECT_EQ(Summary().size(), 3u);
        const std::string name = signal == SIGINT ? "SIGINT" : "SIGTERM";
        EXPECT_EQ(console.err, "nelin-batch: zastavené signálom " + name + "; hotových 2 z 4 riadkov, súhrn: " +
                                   Path("summary.csv") + "\n");
    }
}

TEST_F(Program, AFileErrorEndsTheTableWithATruthfulSummary)
{
    std::string table = "steps\n";
    // Forty rows of three steps each make a summary that passes the 2000-byte limit partway
    // through.
    for (int i = 0; i < 40; ++i) table += "3\n";
    int status = 0;
    {
        // The summary outgrows the limit after some rows.
        testing_support::FileSizeLimit limit(2000);
        // The limit is scoped to the run alone, so reading the results afterwards is not limited.
        status = RunTable(table);
    }
    EXPECT_EQ(status, ExitFileError);
    const auto summary = Summary();
    ASSERT_GT(summary.size(), 2u);
    // Line numbers run from 2 to 41, so single-digit numbers are padded with "0" to match the
    // two-digit file names.
    const auto Padded = [](const std::string& line) { return line.size() < 2 ? "0" + line : line; };
    // Only summary.csv is expected besides the rows' files; no summary.xlsx appears after this
    // error.
    std::vector<std::string> expected{"summary.csv"};
    for (std::size_t r = 1; r < summary.size(); ++r) {
        expected.push_back(Padded(summary[r][0]) + ".csv");
        expected.push_back(Padded(summary[r][0]) + ".txt");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Files(), expected);
    // The message names the summary file and reports as done exactly the rows the summary lists,
    // out of 40.
    EXPECT_NE(console.err.find("súbor „" + Path("summary.csv") + "“ sa nedá zapísať: súbor by bol väčší, ako sa smie; "
                               "hotových " + std::to_string(summary.size() - 1) + " z 40 riadkov"),
              std::string::npos)
        << console.err;
}

TEST_F(Program, AFolderWithResultsNeedsForce)
{
    EXPECT_EQ(RunTable("steps\n1\n2\n"), ExitOk);
    const std::string earlier = ReadFile(Path("summary.csv"));
    console.err.clear();
    // The folder already holds results, so the run is refused with ExitBadInput. The message names
    // the first five of the six results and counts the one left over.
    EXPECT_EQ(RunTable("steps\n7\n"), ExitBadInput);
    EXPECT_EQ(console.err, "nelin-batch: priečinok „" + folder.string() +
                               "“ už obsahuje výsledky („2.csv“, „2.txt“, „3.csv“, „3.txt“, „summary.csv“ a 1 ďalších); "
                               "--force ich najprv zmaže\nPomoc: nelin-batch --help\n");
    // A refused run leaves the earlier summary byte for byte.
    EXPECT_EQ(ReadFile(Path("summary.csv")), earlier);
    // With --force, the earlier results are gone and only the one-row run remains.
    EXPECT_EQ(RunTable("steps\n7\n", {"--force"}), ExitOk);
    EXPECT_EQ(Files(), (std::vector<std::string>{"2.csv", "2.txt", "summary.csv", "summary.xlsx"}));
    EXPECT_EQ(Summary().size(), 2u);
}

TEST_F(Program, AFolderWithOtherFilesIsRefusedAndLeftAlone)
{
    fs::create_directories(folder);
    // A file that no run writes makes the folder refused, with or without --force, and it stays
    // the only file there.
    std::ofstream(Path("notes.txt")) << "mine";
    for (const bool force : {false, true}) {
        EXPECT_EQ(RunTable("steps\n1\n", force ? std::vector<std::string>{"--force"} : std::vector<std::string>{}),
                  ExitBadInput);
        EXPECT_EQ(Files(), std::vector<std::string>{"notes.txt"});
    }
}

TEST_F(Program, WhatAnInterruptedRunLeftHalfWrittenGoes)
{
    fs::create_directories(folder);
    // Leftover files whose names carry an extra dotted suffix are removed by an ordinary run,
    // without --force.
    for (const char* name : {"0001.csv.AbC123", "summary.csv.x1y2z3", "12graf3.png.QWERTY"}) {
        std::ofstream(Path(name)) << "half";
    }
    EXPECT_EQ(RunTable("steps\n1\n"), ExitOk);
    EXPECT_EQ(Files(), (std::vector<std::string>{"2.csv", "2.txt", "summary.csv", "summary.xlsx"}));
}

TEST_F(Program, AFolderAnotherProcessWritesIsRefused)
{
    fs::create_directories(folder);
    // Another open description of the folder holds the lock.
    FolderLock other(folder.string());
    // The lock must really be held; otherwise the refusal below would prove nothing.
    ASSERT_TRUE(other.Held());
    EXPECT_EQ(RunTable("steps\n1\n"), ExitBadInput);
    EXPECT_EQ(console.err, "nelin-batch: priečinok „" + folder.string() +
                               "“ práve zapisuje iný nelin-batch\nPomoc: nelin-batch --help\n");
    // A refused folder gets no files at all.
    EXPECT_TRUE(Files().empty());
}

TEST_F(Program, ATableThatIsNoCsvIsRefusedBeforeAnythingRuns)
{
    EXPECT_EQ(RunTable("steps\n1\n\"2\n"), ExitBadInput);
    EXPECT_EQ(console.err, "nelin-batch: tabuľka, riadok 3: úvodzovky sa neuzavreli; uložte tabuľku ako „CSV UTF-8“\n");
    EXPECT_FALSE(fs::exists(folder));
}

// A cell's control characters reach neither the terminal nor the
// summary's message; its parameters stay the cells as read.
TEST_F(Program, ATablesMessagesShowControlCharactersSafely)
{
    // The ESC in the uo cell makes the row bad input; the message shows the control picture in
    // place of the byte.
    EXPECT_EQ(RunTable("steps,uo\n5,\x1b[31m\n"), ExitBadInput);
    EXPECT_EQ(console.err, "nelin-batch: riadok 2, stĺpec uo: '\u241b[31m' is not a valid floating point value.\n");
    const auto summary = Summary();
    ASSERT_EQ(summary.size(), 2u);
    // Column 10 is the message, without the "nelin-batch: riadok 2, " prefix.
    EXPECT_EQ(summary[1][10], "stĺpec uo: '\u241b[31m' is not a valid floating point value.");
    // The parameter column keeps the cell's raw bytes.
    EXPECT_EQ(summary[1][3], "\x1b[31m");
}

TEST_F(Program, ALineLongerThanAnySensibleRowIsRefusedByItsNumber)
{
    EXPECT_EQ(RunTable("steps,uo\n1,2\n3," + std::string(2 << 20, '4') + "\n"), ExitBadInput);
    EXPECT_EQ(console.err, "nelin-batch: tabuľka, riadok 3: záznam je dlhší ako 1 MB; uložte tabuľku ako „CSV UTF-8“\n");
}

// A Slovak Excel's own export ("CSV", Windows-1250, ";" and decimal
// commas, Slovak column names, prefixed units, a note) runs as the run it
// means, and its note-only row is listed, not run.
TEST_F(Program, ASlovakExcelTableRunsAsItIs)
{
    // The header is in a single-byte code page, uses ";" and CRLF, and gives units in brackets.
    // The run needs r 1 read as 1000, L 10 as 0.01, and C 100 as 0.0001, as the expected log
    // shows.
    const std::string table = "Po\xE8" "et krokov;Krok [s];Uo [V];R [kohm];L [mH];C [\xB5" "F];Di\xF3" "da;Pozn\xE1" "mka\r\n"
                              "20;0,0001;0,15;1;10;100;\xE1" "no;Skupina A\r\n"
                              ";;;;;;;Skupina B\r\n";
    EXPECT_EQ(RunTable(table, {"--outputs", "log"}), ExitOk);
    EXPECT_EQ(ReadFile(Path("2.txt")), LogOf({"--steps", "20", "--step", "0.0001", "--uo", "0.15", "--r", "1000",
                                              "--l", "0.01", "--c", "0.0001", "--diode"}));
    EXPECT_FALSE(fs::exists(Path("3.txt")));
    const auto summary = Summary();
    ASSERT_EQ(summary.size(), 3u);
    // The note's column name comes out in UTF-8 in the summary.
    EXPECT_EQ(summary[0].back(), "Poznámka");
    EXPECT_EQ(summary[1].back(), "Skupina A");
    // The skipped row has empty parameter and result cells, with only its line number, outcome and
    // note.
    EXPECT_EQ(summary[2], (std::vector<std::string>{"3", "", "", "", "", "", "", "", "", "skipped", "", "", "",
                                                   "Skupina B"}));
    EXPECT_EQ(summary[2].back(), "Skupina B");
}

// The table runs as it was checked, whatever happens to its file meanwhile.
TEST_F(Program, ATableThatChangesWhileItRunsRunsAsChecked)
{
    const std::string table = "steps\n1\n2\n3\n4\n";
    // Each change alters the table file after it was checked. Truncating to 8 bytes keeps only the
    // header and the first row.
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> changes{
        {"truncated", [](const std::string& name) { fs::resize_file(name, 8); }},
        {"bad bytes", [](const std::string& name) { std::ofstream(name, std::ios::app) << "\x81\xFF\n"; }},
        {"more rows", [](const std::string& name) { std::ofstream(name, std::ios::app) << "5\n6\n"; }},
        {"replaced", [](const std::string& name) { std::ofstream(name) << "r\n7\n"; }},
    };
    // The table lives outside the output folder, so a run without --force is not refused over it.
    const fs::path name = fs::temp_directory_path() / ("nelin-changing-" + std::to_string(::getpid()) + ".csv");
    for (const auto& [what, change] : changes) {
        fs::remove_all(folder);
        std::ofstream(name) << table;
        bool changed = false;
        // A fresh console resets the stop count and error text from the previous change.
        console = RecordingConsole{};
        // The change is copied into the lambda, because a structured binding cannot be captured
        // before C++20; `changed` ensures the file is altered only once.
        console.beforeRow = [&, change = change] {
            if (!changed) change(name.string());
            changed = true;
        };
        EXPECT_EQ(Run({"--table", name.string(), "--out", folder.string(), "--outputs", "csv"}), ExitOk) << what;
        EXPECT_TRUE(changed) << what;
        const auto summary = Summary();
        ASSERT_EQ(summary.size(), 5u) << what;
        // Every row keeps the steps it had when checked, 1 to 4, whichever change was made.
        for (std::size_t row = 1; row < summary.size(); ++row) EXPECT_EQ(summary[row][1], std::to_string(row)) << what;
    }
    fs::remove(name);
}

// --force never removes the table being run, whatever its name, and a
// folder that holds it is refused as one with files of another kind.
TEST_F(Program, ForceNeverRemovesTheTableItself)
{
    fs::create_directories(folder);
    // The table inside the output folder has a name shaped like a result file, and 7.txt sits
    // beside it as an earlier result.
    std::ofstream(Path("2024.csv")) << "steps\n5\n";
    std::ofstream(Path("7.txt")) << "earlier";
    EXPECT_EQ(Run({"--table", Path("2024.csv"), "--out", folder.string(), "--force"}), ExitBadInput);
    // The refused run leaves the table's bytes untouched, and the error names the table.
    EXPECT_EQ(ReadFile(Path("2024.csv")), "steps\n5\n");
    EXPECT_NE(console.err.find("2024.csv"), std::string::npos) << console.err;
}

// Rows computed on two threads give the folder, summary and status of one
// thread, byte for byte, whole and stopped part way.
TEST_F(Program, JobsChangeNothingButTheTime)
{
    std::string table = "steps,uo,diode\n";
    // 3000 rows. Steps cycle 1 to 40, uo cycles through "0." plus i%97, and the diode alternates.
    // Rows where i%700 == 5 (i = 5, 705, 1405, 2105, 2805) get uo "x" and are refused.
    for (int i = 0; i < 3000; ++i) {
        table += std::to_string(1 + i % 40) + "," + (i % 700 == 5 ? "x" : "0." + std::to_string(i % 97)) + "," +
                 std::to_string(i % 2) + "\n";
    }
    const auto folderOf = [this](const fs::path& path) {
        std::map<std::string, std::string> files;
        // The workbook holds the time it was made; summary.csv its rows.
        for (const auto& entry : fs::directory_iterator(path)) {
            const std::string name = entry.path().filename().string();
            // The workbook's content is blanked before comparing; every other file is compared
            // whole.
            files[name] = name == "summary.xlsx" ? "" : ReadFile(entry.path().string());
        }
        return files;
    };
    // stopAfter 0 means stopWith 0, a full run. With 1234, the stop comes once 1234 checks have
    // passed.
    for (const std::size_t stopAfter : {std::size_t{0}, std::size_t{1234}}) {
        std::map<std::string, std::string> byJobs[2];
        int statuses[2] = {};
        for (const int jobs : {1, 2}) {
            fs::remove_all(folder);
            console = RecordingConsole{};
            console.stopWith = stopAfter ? SIGINT : 0;
            console.rowsBeforeStop = stopAfter;
            statuses[jobs - 1] = RunTable(table, {"--jobs", std::to_string(jobs), "--outputs", "csv"});
            byJobs[jobs - 1] = folderOf(folder);
        }
        EXPECT_EQ(statuses[0], statuses[1]);
        // A full run ends in ExitBadInput because of the "x" rows; a stopped run reports the
        // interruption instead.
        EXPECT_EQ(statuses[0], stopAfter ? ExitInterrupted + SIGINT : ExitBadInput);
        // A file a row but for the rows with "x", the summaries and the list
        // of the files written.
        const std::size_t rows = stopAfter ? stopAfter : 3000, refused = stopAfter ? 2 : 5;
        // One CSV per run row, plus summary.csv, summary.xlsx and the written list.
        EXPECT_EQ(byJobs[0].size(), rows - refused + 3);
        EXPECT_TRUE(byJobs[0] == byJobs[1]) << "stopped after " << stopAfter;
    }
}

// --force removes what the folder's list says an earlier table wrote, and
// a file of the same kind of name that it did not write refuses the folder
// instead of going with them.
TEST_F(Program, ForceRemovesExactlyWhatAnEarlierTableWrote)
{
    EXPECT_EQ(RunTable("steps\n1\n2\n"), ExitOk);
    // 2023.txt has the shape of a row's log but is not on the folder's written list.
    std::ofstream(Path("2023.txt")) << "a teacher's notes";
    console = RecordingConsole{};
    EXPECT_EQ(RunTable("steps\n7\n", {"--force"}), ExitBadInput);
    // --force refuses instead of deleting; the message names the stray file, which keeps its
    // content, and the earlier 3.txt is still there.
    EXPECT_NE(console.err.find("„2023.txt“"), std::string::npos) << console.err;
    EXPECT_EQ(ReadFile(Path("2023.txt")), "a teacher's notes");
    EXPECT_TRUE(fs::exists(Path("3.txt")));
    fs::remove(Path("2023.txt"));
    // Once the stray file is gone, --force removes exactly the listed results and writes the new
    // run.
    EXPECT_EQ(RunTable("steps\n7\n", {"--force"}), ExitOk);
    EXPECT_EQ(Files(), (std::vector<std::string>{"2.csv", "2.txt", "summary.csv", "summary.xlsx"}));
}

// A stop while earlier results are removed is told and ends the program as
// any stop does; the summaries went first, so none lists a missing file,
// and the next --force removes the rest.
TEST_F(Program, AStopDuringTheCleanUpLeavesNoSummaryOfMissingFiles)
{
    std::string table = "steps\n";
    // 300 rows leave 600 row files for the next --force to remove, enough for the stop on the
    // fourth check to land mid-removal.
    for (int i = 0; i < 300; ++i) table += "1\n";
    EXPECT_EQ(RunTable(table), ExitOk);
    console = RecordingConsole{};
    console.stopWith = SIGTERM;
    console.rowsBeforeStop = 3;
    EXPECT_EQ(RunTable("steps\n7\n", {"--force"}), ExitInterrupted + SIGTERM);
    EXPECT_EQ(console.err, "nelin-batch: zastavené signálom SIGTERM pri mazaní predošlých výsledkov; ich súhrny sú "
                           "už zmazané\n");
    EXPECT_FALSE(fs::exists(Path("summary.csv")));
    EXPECT_FALSE(fs::exists(Path("summary.xlsx")));
    // Some row files remain and some are gone, which shows the stop came during the removal.
    const std::size_t left = Files().size();
    EXPECT_GT(left, 0u);
    EXPECT_LT(left, 600u);
    console = RecordingConsole{};
    // The next --force, with no stop, removes the rest and completes normally.
    EXPECT_EQ(RunTable("steps\n7\n", {"--force"}), ExitOk);
    EXPECT_EQ(Files(), (std::vector<std::string>{"2.csv", "2.txt", "summary.csv", "summary.xlsx"}));
}

// --measure prints the run's measurement, alone or beside its files; in a
// table the summary gains the measurement's columns, the same numbers.
TEST_F(Program, MeasureTellsTheRunsPeriodAmplitudesAndGrowth)
{
    const std::vector<std::string> run{"--diode", "--uc", "0.001", "--uo", "0.11", "--steps", "1000"};
    std::vector<std::string> measured = run;
    measured.push_back("--measure");
    EXPECT_EQ(Run(measured), ExitOk);
    // rfind at position 0 checks that standard output starts with the period line.
    EXPECT_EQ(console.out.rfind("Perióda: 0.0062837", 0), 0u) << console.out;
    EXPECT_NE(console.out.find("Rast za periódu: 1.0839"), std::string::npos) << console.out;
    EXPECT_NE(console.out.find("(rastie)"), std::string::npos);
    const std::string alone = console.out;

    console = RecordingConsole{};
    // Both options would write to standard output, so the pair is refused.
    EXPECT_EQ(Run({"--measure", "--log", "-"}), ExitBadInput);
    EXPECT_EQ(console.err, "nelin-batch: --measure a --log nemôžu písať oba na štandardný výstup\n"
                           "Pomoc: nelin-batch --help\n");

    console = RecordingConsole{};
    EXPECT_EQ(RunTable("steps,uo,uc,diode\n1000,0.11,0.001,1\n10,0.11,0.001,1\n1000,x,0.001,1\n", {"--measure"}),
              ExitBadInput);
    const auto summary = Summary();
    ASSERT_EQ(summary.size(), 4u);
    // With no note column, the six measurement columns start at index 13, after Ic_A.
    EXPECT_EQ(std::vector<std::string>(summary[0].begin() + 13, summary[0].end()),
              (std::vector<std::string>{"period_s", "frequency_Hz", "Uc_amplitude_V", "Ic_amplitude_A", "growth",
                                        "trend"}));
    EXPECT_EQ(summary[1][17].substr(0, 6), "1.0839");
    EXPECT_EQ(summary[1][18], "rastie");
    // The printed period has the log's 15 digits, the summary every one.
    EXPECT_NEAR(std::stod(summary[1][13]), std::stod(alone.substr(alone.find(' ') + 1)), 1e-17);
    // Ten steps: no full period; a row that did not run: nothing measured.
    EXPECT_EQ(std::vector<std::string>(summary[2].begin() + 13, summary[2].end()),
              std::vector<std::string>(6, ""));
    EXPECT_EQ(std::vector<std::string>(summary[3].begin() + 13, summary[3].end()),
              std::vector<std::string>(6, ""));
}

// A sweep gives the files and the summary of the same rows written as a
// table, byte for byte but for the rows' numbers; --outputs none writes the
// summaries alone.
TEST_F(Program, ASweepIsTheTableOfItsRows)
{
    const fs::path tableFolder = folder;
    // Six table rows, uo outermost and r innermost, in the order the two sweeps produce. The
    // folder is swapped afterwards so Path and Summary read the sweep's results.
    EXPECT_EQ(RunTable("uo;r\n0,1;100\n0,1;200\n0,2;100\n0,2;200\n0,3;100\n0,3;200\n",
                       {"--steps", "20", "--diode", "--measure"}),
              ExitOk);
    const auto table = Summary();
    const std::map<int, std::string> tableLogs{{2, ReadFile(Path("2.txt"))}, {7, ReadFile(Path("7.txt"))}};
    folder = tableFolder.string() + "-sweep";
    console = RecordingConsole{};
    EXPECT_EQ(Run({"--sweep", "uo=0.1:0.3:0.1", "--sweep", "r=100,200", "--steps", "20", "--diode", "--measure",
                   "--out", folder.string()}),
              ExitOk);
    const auto sweep = Summary();
    ASSERT_EQ(sweep.size(), table.size());
    for (std::size_t r = 1; r < sweep.size(); ++r) {
        // Sweep rows are numbered from 1, while table rows carry table lines from 2; every other
        // column must match exactly.
        EXPECT_EQ(sweep[r][0], std::to_string(r));
        EXPECT_EQ(std::vector<std::string>(sweep[r].begin() + 1, sweep[r].end()),
                  std::vector<std::string>(table[r].begin() + 1, table[r].end()))
            << r;
    }
    // So the sweep's 1.txt is the table's 2.txt, and 6.txt is 7.txt.
    EXPECT_EQ(ReadFile(Path("1.txt")), tableLogs.at(2));
    EXPECT_EQ(ReadFile(Path("6.txt")), tableLogs.at(7));
    fs::remove_all(folder);

    console = RecordingConsole{};
    EXPECT_EQ(Run({"--sweep", "uo=0.1,0.2", "--outputs", "none", "--out", folder.string()}), ExitOk);
    EXPECT_EQ(Files(), (std::vector<std::string>{"summary.csv", "summary.xlsx"}));
    EXPECT_EQ(Summary().size(), 3u);
    fs::remove_all(folder);
    // The table's folder is restored so the destructor removes it; the sweep folder was removed
    // above.
    folder = tableFolder;
}

// The pictures show what the summary holds, measured whether or not the
// summary shows it, and go on the folder's list of what it wrote.
TEST_F(Program, ASweepsPicturesShowItsMeasurements)
{
    EXPECT_EQ(Run({"--sweep", "uo=0.05:0.15:0.05", "--uc", "0.001", "--diode", "--steps", "1000", "--measure",
                   "--format", "bmp", "--outputs", "none", "--out", folder.string()}),
              ExitOk);
    // One swept field gives an amplitude picture and a growth picture, even with --outputs none.
    EXPECT_EQ(saves, (std::vector<std::string>{Path("sweep_amplitude.bmp"), Path("sweep_growth.bmp")}));
    ASSERT_EQ(sweeps.size(), 1u);
    const SweepResults& results = sweeps[0];
    ASSERT_EQ(results.axes.size(), 1u);
    EXPECT_EQ(results.axes[0].texts, (std::vector<std::string>{"0.05", "0.1", "0.15"}));
    // The range 0.05:0.15:0.05 yields three values, with their texts as written.
    EXPECT_EQ(results.axes[0].values, (std::vector<double>{0.05, 0.1, 0.15}));
    const auto summary = Summary();
    const auto column = [&summary](const std::string& name) {
        return static_cast<std::size_t>(std::find(summary[0].begin(), summary[0].end(), name) - summary[0].begin());
    };
    ASSERT_EQ(results.amplitude.size(), 3u);
    ASSERT_EQ(results.growth.size(), 3u);
    for (std::size_t r = 0; r < 3; ++r) {
        ASSERT_TRUE(results.amplitude[r] && results.growth[r]) << r;
        // Exact equality: the summary prints each measurement with enough digits to read back the
        // same double.
        EXPECT_EQ(*results.amplitude[r], std::stod(summary[r + 1][column("Uc_amplitude_V")])) << r;
        EXPECT_EQ(*results.growth[r], std::stod(summary[r + 1][column("growth")])) << r;
    }
    const std::string written = ReadFile(Path(std::string(WrittenListName)));
    EXPECT_NE(written.find("sweep_amplitude.bmp\n"), std::string::npos) << written;
    EXPECT_NE(written.find("sweep_growth.bmp\n"), std::string::npos) << written;

    saves.clear();
    sweeps.clear();
    console = RecordingConsole{};
    // --force is needed because the folder holds the first sweep's results. Two swept fields make
    // a 2×3 grid and a single map picture.
    EXPECT_EQ(Run({"--sweep", "uo=0.1,0.2", "--sweep", "r=100:300:100", "--format", "png", "--outputs", "none",
                   "--force", "--out", folder.string()}),
              ExitOk);
    EXPECT_EQ(saves, (std::vector<std::string>{Path("sweep_map.png")}));
    ASSERT_EQ(sweeps.size(), 1u);
    EXPECT_EQ(sweeps[0].axes.size(), 2u);
    EXPECT_EQ(sweeps[0].amplitude.size(), 6u);
    // The last grid cell was measured.
    EXPECT_TRUE(sweeps[0].amplitude[5].has_value());
}

// The page's sweep writes nelin-batch's summary, byte for byte, and refuses
// more runs than it takes.
TEST_F(Program, AFieldSweepWritesTheSweepsSummary)
{
    EXPECT_EQ(Run({"--sweep", "uo=0:0.25:0.05", "--uc", "0.001", "--diode", "--steps", "300", "--measure",
                   "--outputs", "none", "--out", folder.string()}),
              ExitOk);
    BatchRun base;
    base.fields.StepCount = "300";
    base.fields.Uc0 = "0.001";
    base.diode = true;
    // A sweep of uo from 0 to 0.25 by 0.05 gives six runs. Its header plus each run's line must
    // equal the program's summary.csv.
    FieldSweep sweep(base, "uo", "0", "0.25", "0.05", 1000);
    ASSERT_EQ(sweep.Count(), 6u);
    std::string summary = sweep.Header();
    FieldSweep::Run run;
    std::size_t measured = 0;
    while (sweep.Next(run)) {
        summary += run.line;
        // A bool adds as 0 or 1, so this counts runs whose amplitude and growth were both
        // measured.
        measured += run.measurement && run.measurement->ucAmplitude && run.measurement->growth;
    }
    EXPECT_EQ(summary, ReadFile(Path("summary.csv")));
    EXPECT_EQ(measured, 6u);
    // 0 to 1 by 0.001 would be 1001 runs, more than the 1000 allowed; a step of 0 is refused as
    // well.
    EXPECT_THROW(FieldSweep(base, "uo", "0", "1", "0.001", 1000), UsageError);
    EXPECT_THROW(FieldSweep(base, "uo", "0", "1", "0", 1000), UsageError);
}

TEST_F(Program, ASweepsOptionsThatCannotBeObeyedAreRefused)
{
    struct Row {
        std::vector<std::string> arguments;
        const char* message;
    };
    // Each option set must fail with ExitBadInput and exactly its message, followed by the --help
    // hint, on a fresh console.
    for (const Row& row : {
             Row{{"--sweep", "uo=0:1:0.5"}, "--sweep potrebuje --out"},
             Row{{"--sweep", "uo=0:1:0.5", "--table", "t.csv", "--out", "x"}, "--table a --sweep sa vylučujú"},
             Row{{"--sweep", "uo=0:1:0.5", "--uo", "0.2", "--out", "x"},
                 "voľba --uo a --sweep uo=...: hodnoty poľa dáva --sweep"},
             Row{{"--sweep", "uo=1", "--sweep", "r=1", "--sweep", "l=1", "--out", "x"},
                 "--sweep najviac dvakrát (mriežka dvoch polí)"},
             Row{{"--sweep", "uo=1", "--outputs", "none,log", "--out", "x"}, "výstup none stojí vo --outputs sám"},
             Row{{"--sweep", "uo=1", "--log", "a.txt", "--out", "x"}, "pri --sweep sa súbory behov volia voľbou --outputs"},
             Row{{"--sweep", "uo=0:1:0", "--out", "x"}, "voľba --sweep: „uo=0:1:0“ má krok 0"},
         }) {
        console = RecordingConsole{};
        EXPECT_EQ(Run(row.arguments), ExitBadInput) << row.message;
        EXPECT_EQ(console.err, "nelin-batch: " + std::string(row.message) + "\nPomoc: nelin-batch --help\n");
    }
}

// A FIFO (or a shell's process substitution) is read like standard input.
TEST_F(Program, AFifoIsReadLikeStandardInput)
{
    const fs::path fifo = fs::temp_directory_path() / ("nelin-fifo-" + std::to_string(::getpid()));
    fs::remove(fifo);
    // Mode 0600 limits the FIFO to the test's user; the assertion stops the test if it cannot be
    // made.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening the FIFO for writing blocks until the program opens it for reading, so the writer
    // runs on its own thread and is joined after the run.
    std::thread writer([&] { std::ofstream(fifo) << "steps,uo\n5,0.5\n6,0.25\n"; });
    EXPECT_EQ(Run({"--table", fifo.string(), "--out", folder.string(), "--outputs", "log"}), ExitOk);
    writer.join();
    EXPECT_EQ(console.err, "");
    EXPECT_EQ(ReadFile(Path("3.txt")), LogOf({"--steps", "6", "--uo", "0.25"}));
    fs::remove(fifo);
}

} // namespace
} // namespace nelin
