// nelin-batch as a script runs it: its log against the window's saved log,
// its CSV against the core's buffers, its messages, exit statuses, tables
// and pictures.
#include "app/parameter_fields.h"
#include "app/batch_run.h"
#include "output/csv_text.h"
#include "batch/summary.h"
#include "batch/summary_workbook.h"
#include "output/log_file.h"
#include "platform/atomic_file.h"
#include "tests/support/batch_process.h"
#include "tests/support/fakes.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/recorded_messages.h"
#include "tests/support/row_name.h"
#include "tests/support/sample_rows.h"
#include "ui/chart_widget.h"
#include "ui/qt_text.h"
#include "ui/tform1.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>


namespace nelin {
namespace {

using testing_support::Finished;
using testing_support::Read;
using testing_support::RunBatchProgram;

// A run as the user sets it up in the window and as the command line says it.
struct RunRow {
    const char* name;
    std::vector<std::pair<std::string_view, const char*>> fields; // option, text
    bool diode;
    // A positive count is that many step presses in the window, and --stepping with that count on
    // the command line.
    int stepping; // 0: "Vykresli"
    // Expected exit status: 0 for a finished run, 1 for a run that faults.
    int status;   // of nelin-batch
};

// Builds the command line: each field as --option followed by its text, --diode if set, and
// --stepping only for a positive count. A row with 0 therefore runs as a full run.
QStringList Arguments(const RunRow& row)
{
    QStringList arguments;
    for (const auto& [option, text] : row.fields) {
        arguments << QStringLiteral("--") + ToQString(option)
                  << QString::fromUtf8(text);
    }
    if (row.diode) arguments << QStringLiteral("--diode");
    if (row.stepping > 0) arguments << QStringLiteral("--stepping") << QString::number(row.stepping);
    return arguments;
}

// The one table for the log and CSV suites. It is held in a function-local static, so both
// instantiations read the same vector. SteppingWithDiodePastTheEnd presses 7 times over 4 steps,
// so its walk wraps.
const std::vector<RunRow>& Runs()
{
    static const std::vector<RunRow> runs{
        {"Defaults", {}, false, 0, 0},
        {"Diode", {}, true, 0, 0},
        {"DiodeThousandSteps", {{"steps", "1000"}}, true, 0, 0},
        {"ZeroSteps", {{"steps", "0"}}, false, 0, 0},
        {"LimitedStep", {{"step", "0.00010001"}, {"steps", "50"}}, true, 0, 0},
        {"NegativeStep", {{"step", "-0.0001"}, {"steps", "200"}}, true, 0, 0},
        {"OtherCircuit", {{"uo", "0.3"}, {"r", "200"}, {"l", "0.05"}, {"c", "0.00002"}, {"uc", "0.05"}}, true, 0, 0},
        {"OverflowFault", {{"uo", "-2.5"}, {"r", "20"}, {"l", "0.5"}, {"c", "0.00002"}, {"uc", "-1"}}, true, 0, 1},
        {"FaultKeepsTheHeader", {{"r", "0"}}, false, 0, 1},
        {"Stepping", {}, false, 3, 0},
        {"SteppingWithDiodePastTheEnd", {{"steps", "4"}}, true, 7, 0},
        {"FaultWhileStepping", {{"l", "0"}}, false, 2, 1},
    };
    return runs;
}

// Lets gtest print a row by its name instead of dumping its bytes.
void PrintTo(const RunRow& row, std::ostream* out)
{
    *out << row.name;
}

class BatchLog : public testing::TestWithParam<RunRow> {};

// The log of --log is byte for byte the file "Ulož" writes after the same
// run in the window.
TEST_P(BatchLog, IsTheWindowsSavedLog)
{
    const RunRow& row = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    testing_support::RecordedMessages messages;
    {
        TForm1 form(messages);
        for (const auto& [option, text] : row.fields) {
            // Finds the window's edit for the option through ParameterFields. An option missing
            // from that list fails the test before any press.
            const auto field = std::find_if(ParameterFields.begin(), ParameterFields.end(),
                                            [option = option](const ParameterField& f) { return f.option == option; });
            ASSERT_NE(field, ParameterFields.end());
            form.findChild<QLineEdit*>(ToQString(field->edit))
                ->setText(QString::fromUtf8(text));
        }
        form.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(row.diode);
        // A full run is Button1; each step press is Button3.
        if (row.stepping == 0) form.Button1Click();
        for (int i = 0; i < row.stepping; ++i) form.Button3Click();
        // Every press of a faulting walk faults again in the window; the
        // command line stops at the first, with the same log.
        EXPECT_EQ(messages.errors.size(), row.status == 1 ? std::max(row.stepping, 1) : 0);
        // The save writes into the current directory, so the directory is switched to the
        // temporary folder and restored afterwards. The fixed clock makes the saved log's name
        // known.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        form.SetClock([] { return QDateTime(QDate(2009, 5, 7), QTime(9, 5, 3)); });
        form.Button2Click();
        QDir::setCurrent(previous);
    }
    const QByteArray saved = Read(folder.filePath(QStringLiteral("090507_090503.txt")));
    ASSERT_FALSE(saved.isEmpty());

    // --log - sends the log to standard output, which must be byte for byte the file the window
    // saved, with the row's exit status.
    const Finished batch = RunBatchProgram(Arguments(row) << QStringLiteral("--log") << QStringLiteral("-"));
    EXPECT_EQ(batch.status, row.status) << batch.err.constData();
    EXPECT_EQ(batch.out, saved);
    // Without an output option the same log comes as UTF-8 with plain line ends.
    const Finished plain = RunBatchProgram(Arguments(row));
    EXPECT_FALSE(plain.out.contains('\r'));
    // No carriage return appears in the plain output. LogFileBytes applied to it must give exactly
    // the saved file's bytes.
    EXPECT_EQ(LogFileBytes(plain.out.toStdString()), saved.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Table, BatchLog, testing::ValuesIn(Runs()), testing_support::RowName{});

class BatchCsv : public testing::TestWithParam<RunRow> {};

// The CSV holds the samples the run showed, and sample 0, as the core
// computed them: compared bit for bit with a full run of the same fields.
TEST_P(BatchCsv, ReadsBackAsTheCoresSamples)
{
    const RunRow& row = GetParam();
    const Finished batch = RunBatchProgram(Arguments(row) << QStringLiteral("--csv") << QStringLiteral("-"));
    EXPECT_EQ(batch.status, row.status);
    const std::vector<std::vector<std::string>> rows = ParseCsv(batch.out.toStdString());
    ASSERT_FALSE(rows.empty());
    // The CSV's header row names the index, time and the four quantities with their units.
    EXPECT_EQ(rows.front(), (std::vector<std::string>{"i", "t_s", "Uc_V", "Ic_A", "Ud_V", "Id_A"}));

    // Rebuilds the same run in this process: the default texts with the row's options replaced,
    // read, then run whole. The batch's CSV rows must match these buffers.
    RunState state;
    state.Parameters = DefaultParameters();
    state.Parameters.DiodeMode = DiodeModeFor(row.diode);
    ParameterFieldTexts texts = DefaultFieldTexts();
    for (const auto& [option, text] : row.fields) {
        for (const ParameterField& field : ParameterFields) {
            if (field.option == option) texts.*field.text = text;
        }
    }
    testing_support::VectorLog log;
    testing_support::VectorChart chart;
    std::size_t expectedRows = 0;
    try {
        ReadParameterFields(texts, state.Parameters);
        RunFull(state, row.diode, log, {&chart, &chart, &chart, &chart});
        const std::int32_t count = state.Parameters.StepCount;
        // Rows shown: a full run shows every step. A walk of s presses over count steps ends at (s
        // - 1) % count + 1, so 7 presses over 4 steps give 6 % 4 + 1 = 3. Sample 0 adds one more
        // row, and a count of zero or less shows only sample 0.
        const std::int32_t shown = row.stepping == 0 ? count : (row.stepping - 1) % count + 1;
        expectedRows = static_cast<std::size_t>(std::max(shown, 0)) + 1;
    } catch (const Error&) {
        expectedRows = 0; // the run faults before any sample
    }
    // One more row for the CSV's header line.
    ASSERT_EQ(rows.size(), expectedRows + 1);
    testing_support::ExpectRowsAreSamples(rows, state.Samples);
}

INSTANTIATE_TEST_SUITE_P(Table, BatchCsv, testing::ValuesIn(Runs()), testing_support::RowName{});

// message is matched as a prefix of standard error, after the program's name and a colon.
struct ErrorRow {
    const char* name;
    QStringList arguments;
    int status;
    const char* message; // the start of standard error
};

void PrintTo(const ErrorRow& row, std::ostream* out)
{
    *out << row.name;
}

class BatchErrors : public testing::TestWithParam<ErrorRow> {};

TEST_P(BatchErrors, GiveTheMessageAndStatus)
{
    const ErrorRow& row = GetParam();
    const Finished batch = RunBatchProgram(row.arguments);
    EXPECT_EQ(batch.status, row.status);
    // Every error line starts with the program's name, and standard error ends with a newline.
    EXPECT_TRUE(batch.err.startsWith(QByteArray("nelin-batch: ") + row.message)) << batch.err.constData();
    EXPECT_TRUE(batch.err.endsWith('\n'));
}

// Status 2 is for arguments the program refuses: conversions, ranges, unknown options, bad
// combinations and an unreadable table. Status 1 is for a floating-point fault, and 3 for a file
// that cannot be created. A fault while reading a value names its option; one during the run does
// not.
INSTANTIATE_TEST_SUITE_P(Table, BatchErrors, testing::Values(
    ErrorRow{"DecimalConversion", {"--uo", "abc"}, 2, "voľba --uo: 'abc' is not a valid floating point value.\n"},
    ErrorRow{"IntegerConversion", {"--steps", "1.5"}, 2, "voľba --steps: '1.5' is not a valid integer value.\n"},
    ErrorRow{"Range", {"--steps", "1001"}, 2, "voľba --steps: Hodnota parametra je mimo rozsah!\n"},
    ErrorRow{"DivisionByZero", {"--c", "0"}, 1, "Floating point division by zero.\n"},
    ErrorRow{"OverflowWhileReading", {"--uo", "1e400"}, 1, "voľba --uo: Floating point overflow.\n"},
    ErrorRow{"UnknownOption", {"--voltage", "1"}, 2, "neznáma voľba „--voltage“"},
    ErrorRow{"Positional", {"run"}, 2, "neočakávaný argument „run“"},
    ErrorRow{"SteppingNotACount", {"--stepping", "two"}, 2, "voľba --stepping: 'two' is not a valid integer value.\n"},
    ErrorRow{"SteppingZero", {"--stepping", "0"}, 2, "--stepping potrebuje počet aspoň 1"},
    ErrorRow{"UnknownFormat", {"--charts", "x", "--format", "gif"}, 2, "neznámy formát obrázkov „gif“"},
    ErrorRow{"TableWithoutFolder", {"--table", "-"}, 2, "--table potrebuje --out"},
    ErrorRow{"TableWithFileOutputs", {"--table", "-", "--out", "x", "--csv", "a.csv"}, 2,
             "pri --table sa súbory behov volia voľbou --outputs"},
    ErrorRow{"FolderWithoutTable", {"--out", "x"}, 2, "--out a --outputs patria k --table alebo --sweep"},
    ErrorRow{"MissingTable", {"--table", "/nonexistent/runs.csv", "--out", "x"}, 2,
             "súbor „/nonexistent/runs.csv“ sa nedá otvoriť: taký súbor ani priečinok nie je\n"},
    ErrorRow{"CannotCreate", {"--log", "/nonexistent/log.txt"}, 3,
             "súbor „/nonexistent/log.txt“ sa nedá vytvoriť: taký súbor ani priečinok nie je\n"},
    // Raised while the pictures' module draws, caught in the program.
    ErrorRow{"CannotCreatePicture", {"--charts", "/nonexistent/run-", "--format", "bmp"}, 3,
             "súbor „/nonexistent/run-graf1.bmp“ sa nedá vytvoriť: taký súbor ani priečinok nie je\n"}
), testing_support::RowName{});

TEST(BatchProgram, AWriteErrorNamesTheFileAndItsReason)
{
    QTemporaryDir folder;
    Finished batch;
    {
        // A 1000-byte file-size limit makes writing the CSV fail. The program exits 3, names the
        // file by its canonical path with the reason, and leaves the folder empty.
        testing_support::FileSizeLimit limit(1000);
        batch = RunBatchProgram({"--csv", "samples.csv"}, folder.path());
    }
    EXPECT_EQ(batch.status, 3);
    EXPECT_EQ(batch.err, "nelin-batch: súbor „" + QDir(folder.path()).canonicalPath().toUtf8() +
                             "/samples.csv“ sa nedá zapísať: súbor by bol väčší, ako sa smie\n");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList()); // nothing half written
}

TEST(BatchProgram, HelpAndVersion)
{
    const Finished help = RunBatchProgram({"--help"});
    EXPECT_EQ(help.status, 0);
    // --help must list every field's option with a <text> argument, each on its own line indented
    // by two blanks.
    for (const ParameterField& field : ParameterFields) {
        EXPECT_TRUE(help.out.contains("\n  --" + QByteArray(field.option.data(), static_cast<qsizetype>(field.option.size())) + " <text>"));
    }
    const Finished version = RunBatchProgram({"--version"});
    EXPECT_EQ(version.status, 0);
    // --version prints only the program's name and NELIN_VERSION, then a newline.
    EXPECT_EQ(version.out, "nelin-batch " NELIN_VERSION "\n");
}

// summary.xlsx as a spreadsheet reads it (openpyxl): summary.csv cell for
// cell, numbers as numbers (to the 16 digits a spreadsheet keeps), texts
// with their diacritics, the notes along.
TEST(BatchProgram, TheWorkbookHoldsTheSummarysValues)
{
    QTemporaryDir folder;
    // A semicolon-separated table with non-ASCII headers and notes. The second data line has an
    // unreadable Uo, the third only a note, and the fourth a decimal comma. 150 in the Uo [mV]
    // column must read as 0.15, the value checked in cell 3 of the first data row.
    const QByteArray table = "steps;Uo [mV];Dióda;poznámka\r\n"
                             "10;150;áno;Skupina č. 1\r\n"
                             "10;abc;nie;\r\n"
                             ";;;len poznámka\r\n"
                             "20;-7,5;1;ťažký prípad\r\n";
    const Finished batch = RunBatchProgram({"--table", "-", "--out", "runs", "--outputs", "csv"}, folder.path(), table);
    // Status 2 because one line is refused; the others still run and appear in both summaries.
    EXPECT_EQ(batch.status, 2);
    const QDir runs(folder.filePath(QStringLiteral("runs")));
    const auto summary = ParseCsv(Read(runs.filePath(QStringLiteral("summary.csv"))).toStdString());
    // As openpyxl reads the cells, and as LibreOffice opens the book and
    // saves it as CSV: its numbers have 15 significant digits.
    struct Reader {
        const char* name;
        QStringList options;
        double tolerance;
    };
    for (const Reader& each : {Reader{"openpyxl", {}, 1e-15}, Reader{"LibreOffice", {QStringLiteral("--libreoffice")}, 5e-15}}) {
        SCOPED_TRACE(each.name);
        QProcess reader;
        reader.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(NELIN_TESTS_DIR "/batch/read_workbook.py")}
                                                             << each.options << runs.filePath(QStringLiteral("summary.xlsx")));
        ASSERT_TRUE(reader.waitForFinished(180000));
        ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        const QJsonArray rows = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
        ASSERT_EQ(static_cast<std::size_t>(rows.size()), summary.size());
        std::size_t numbers = 0;
        for (std::size_t r = 0; r < summary.size(); ++r) {
            const QJsonArray cells = rows[static_cast<int>(r)].toArray();
            for (std::size_t c = 0; c < summary[r].size(); ++c) {
                const std::string& text = summary[r][c];
                // A cell past the end of a workbook row counts as empty.
                const QJsonValue cell = c < static_cast<std::size_t>(cells.size()) ? cells[static_cast<int>(c)] : QJsonValue();
                // Numbers compare within a relative tolerance, texts exactly. Any other cell must
                // be empty in summary.csv.
                if (cell.isDouble()) {
                    ++numbers;
                    const double value = std::stod(text);
                    EXPECT_LE(std::abs(cell.toDouble() - value), each.tolerance * std::abs(value)) << r << "," << c << ": " << text;
                } else if (cell.isString()) {
                    EXPECT_EQ(cell.toString().toStdString(), text) << r << "," << c;
                } else {
                    EXPECT_EQ(text, "") << r << "," << c;
                }
            }
        }
        // Line, the seven parameters, the diode, Uc and Ic of each of the two
        // runs; the line, six parameters and the diode of the refused row; the
        // line of the skipped one.
        EXPECT_EQ(numbers, 2 * 11 + 8 + 1);
        EXPECT_EQ(rows[1].toArray()[3].toDouble(), 0.15);
        // The note-only line keeps its note, with diacritics, in cell 13.
        EXPECT_EQ(rows[3].toArray()[13].toString().toStdString(), "len poznámka");
    }
    // As shareable as the summary beside it.
    EXPECT_EQ(QFileInfo(runs.filePath(QStringLiteral("summary.xlsx"))).permissions(),
              QFileInfo(runs.filePath(QStringLiteral("summary.csv"))).permissions());
}

// A summary longer than a sheet: the workbook takes the lines a sheet
// holds, and the caller learns how many it left to summary.csv.
TEST(BatchProgram, AWorkbookTakesTheLinesASheetHolds)
{
    QTemporaryDir folder;
    const std::string xlsx = folder.filePath(QStringLiteral("summary.xlsx")).toStdString();
    // Three Add calls hand in five lines, two of them joined in one call. A sheet of 5 takes all
    // five, so Finish reports 0 left. A sheet of 3 takes the header and two lines and reports 2
    // left. The second book replaces the first file, so the reader sees only three rows.
    for (const std::size_t sheet : {5, 3}) {
        SummaryWorkbook book(xlsx, sheet);
        book.Add("line,steps\r\n");
        book.Add("2,10\r\n3,20\r\n");
        book.Add("4,30\r\n5,40\r\n");
        EXPECT_EQ(book.Finish(), sheet == 3 ? 2u : 0u);
    }
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(NELIN_TESTS_DIR "/batch/read_workbook.py"), QString::fromStdString(xlsx)});
    ASSERT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(QJsonDocument::fromJson(reader.readAllStandardOutput()).toJson(QJsonDocument::Compact),
              QByteArray(R"([["line","steps"],[2,10],[3,20]])"));
}

// A workbook that is not finished leaves nothing behind; one that cannot be
// written takes every line handed to it without waiting and tells why when
// it is finished.
TEST(BatchProgram, AWorkbookDroppedOrFailedLeavesNothing)
{
    QTemporaryDir folder;
    const std::string line = "2," + std::string(1000, '1') + "\r\n";
    {
        // Destroyed without Finish, this workbook must leave no file in the folder, hidden ones
        // included.
        SummaryWorkbook book(folder.filePath(QStringLiteral("summary.xlsx")).toStdString());
        book.Add("line,steps\r\n");
        book.Add(line);
    }
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    const std::string missing = folder.filePath(QStringLiteral("missing/summary.xlsx")).toStdString();
    SummaryWorkbook book(missing);
    for (int i = 0; i < 5000; ++i) book.Add(line); // 5 MB, more than it holds in hand
    // The missing folder surfaces only at Finish, as a FileError carrying the path and ENOENT.
    try {
        book.Finish();
        ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.Path(), missing);
        EXPECT_EQ(error.Errno(), ENOENT);
    }
}

// A line summary.csv refuses (here the header, on a full device) does not
// go into the workbook either: the workbook never lists more than the file.
TEST(BatchProgram, AWorkbookHoldsOnlyTheLinesTheSummaryTook)
{
    QTemporaryDir folder;
    const std::string xlsx = folder.filePath(QStringLiteral("summary.xlsx")).toStdString();
    SummaryWorkbook book(xlsx);
    // Writing to /dev/full fails at the header, so Summary throws. The finished workbook then
    // reads as an empty list.
    EXPECT_THROW(Summary("/dev/full", {}, false, &book), FileError);
    book.Finish();
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(NELIN_TESTS_DIR "/batch/read_workbook.py"), QString::fromStdString(xlsx)});
    ASSERT_TRUE(reader.waitForFinished(60000));
    EXPECT_EQ(QJsonDocument::fromJson(reader.readAllStandardOutput()).toJson(QJsonDocument::Compact), QByteArray("[]"));
}

TEST(BatchProgram, ATableWithBadRowsRunsTheOthersAndSaysSo)
{
    QTemporaryDir folder;
    const QByteArray table = "steps,r,diode,uo\r\n"
                             "10,1000,0,\r\n"    // line 2: ok
                             "10,abc,1,\r\n"     // 3: conversion
                             "5000,,,\r\n"       // 4: range
                             "10,0,,\r\n"        // 5: fault
                             "10,,1,0.5\r\n"     // 6: ok, with the diode
                             "10,,1\r\n";        // 7: too few cells
    const Finished batch = RunBatchProgram({"--table", "-", "--out", "runs", "--outputs", "log,csv"}, folder.path(), table);
    // Status 2 once any line is refused, while the good lines still run.
    EXPECT_EQ(batch.status, 2);
    // One message per bad line, in table order. Conversion and range errors name the column; a
    // fault and a short line name only the line.
    EXPECT_EQ(batch.err, QByteArray("nelin-batch: riadok 3, stĺpec r: 'abc' is not a valid floating point value.\n"
                                    "nelin-batch: riadok 4, stĺpec steps: Hodnota parametra je mimo rozsah!\n"
                                    "nelin-batch: riadok 5: Floating point division by zero.\n"
                                    "nelin-batch: riadok 7: riadok má 3 polí, hlavička 4\n"));
    const QDir runs(folder.filePath(QStringLiteral("runs")));
    EXPECT_EQ(runs.entryList(QDir::Files, QDir::Name),
              QStringList({"2.csv", "2.txt", "5.csv", "5.txt", "6.csv", "6.txt", "summary.csv", "summary.xlsx"}));

    const auto summary = ParseCsv(Read(runs.filePath(QStringLiteral("summary.csv"))).toStdString());
    ASSERT_EQ(summary.size(), 7u);
    const char* outcomes[] = {"ok", "conversion", "range", "fault", "ok", "conversion"};
    for (std::size_t r = 1; r <= 6; ++r) {
        ASSERT_EQ(summary[r].size(), 13u);
        EXPECT_EQ(summary[r][0], std::to_string(r + 1));
        EXPECT_EQ(summary[r][9], outcomes[r - 1]);
    }
    EXPECT_EQ(summary[2][10], "stĺpec r: 'abc' is not a valid floating point value.");
    EXPECT_EQ(summary[4][10], "Floating point division by zero.");
    // Uc and Ic of the last sample are those of the run's own CSV.
    const QStringList sameRuns[] = {{"--steps", "10"}, {"--steps", "10", "--diode", "--uo", "0.5"}};
    for (const int line : {2, 6}) {
        const auto samples = ParseCsv(Read(runs.filePath(QStringLiteral("%1.csv").arg(line))).toStdString());
        // 12 rows: the header, sample 0 and 10 steps.
        ASSERT_EQ(samples.size(), 12u);
        // Summary cells 11 and 12 are the last sample's Uc and Ic, the CSV's columns 2 and 3.
        EXPECT_EQ(summary[static_cast<std::size_t>(line - 1)][11], samples.back()[2]);
        EXPECT_EQ(summary[static_cast<std::size_t>(line - 1)][12], samples.back()[3]);
        EXPECT_EQ(Read(runs.filePath(QStringLiteral("%1.txt").arg(line))),
                  RunBatchProgram(QStringList(sameRuns[line == 6]) << "--log" << "-").out);
    }
    for (const std::size_t r : {2u, 3u, 6u}) EXPECT_EQ(summary[r][11], "");
}

// On a terminal a table shows its progress on one line and takes it away at
// the end; elsewhere it shows none (the table test above reads standard
// error whole).
TEST(BatchProgram, ATableShowsProgressOnATerminal)
{
    QTemporaryDir folder;
    QFile table(folder.filePath(QStringLiteral("runs.csv")));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("steps\n10\n10\n10\n10\n10\n10\n");
    table.close();
    QProcess terminal; // util-linux's script runs the program on a pseudo-terminal
    terminal.setWorkingDirectory(folder.path());
    // -q keeps script quiet, -e passes on the program's exit status, -c gives the command, and
    // /dev/null takes the typescript.
    terminal.start(QStringLiteral("script"), {"-q", "-e", "-c", NELIN_BATCH " --table runs.csv --out runs", "/dev/null"});
    ASSERT_TRUE(terminal.waitForFinished(60000));
    EXPECT_EQ(terminal.exitCode(), 0);
    const QByteArray screen = terminal.readAllStandardOutput();
    // After six rows the count is 6/6 behind a carriage return. The output ends with a return and
    // an erase-to-end-of-line sequence, which clears the progress line.
    EXPECT_TRUE(screen.contains("\r6/6 riadkov, ")) << screen.constData();
    EXPECT_TRUE(screen.endsWith("\r\x1b[K")) << screen.constData();
}

class BatchPictures : public testing::TestWithParam<const char*> {};

// Each format at the window's size and at another; SVG and PDF keep their
// texts as text.
TEST_P(BatchPictures, AreWrittenInTheFormatAtTheSize)
{
    const QString format = QString::fromLatin1(GetParam());
    // 400 x 350 is the size used without --size, so only the other size passes --size, as width x
    // height.
    for (const QSize size : {QSize(400, 350), QSize(640, 480)}) {
        QTemporaryDir folder;
        QStringList arguments{"--diode", "--charts", "run-", "--format", format};
        if (size != QSize(400, 350)) arguments << "--size" << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        const Finished batch = RunBatchProgram(arguments, folder.path());
        EXPECT_EQ(batch.status, 0) << batch.err.constData();
        EXPECT_TRUE(batch.err.isEmpty()) << batch.err.constData();
        for (int i = 1; i <= 4; ++i) {
            const QString name = folder.filePath(QStringLiteral("run-graf%1.%2").arg(i).arg(format));
            const QByteArray bytes = Read(name);
            ASSERT_FALSE(bytes.isEmpty()) << i;
            const QString w = QString::number(size.width()), h = QString::number(size.height());
            // A PDF must have a MediaBox of the asked size, and pdftotext must find the chart's
            // title in it as text.
            if (format == QLatin1String("pdf")) {
                EXPECT_TRUE(bytes.startsWith("%PDF-"));
                EXPECT_TRUE(bytes.contains(QStringLiteral("/MediaBox [0 0 %1.000000 %2.000000]").arg(w, h).toLatin1()));
                QProcess text;
                text.start(QStringLiteral("pdftotext"), {name, QStringLiteral("-")});
                ASSERT_TRUE(text.waitForFinished(30000));
                EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(QString::fromUtf8(RunChartSpecs[static_cast<std::size_t>(i - 1)].title)));
            } else if (format == QLatin1String("svg")) {
                QXmlStreamReader svg(bytes);
                ASSERT_TRUE(svg.readNextStartElement());
                EXPECT_EQ(svg.name(), QLatin1String("svg"));
                // An SVG must have a viewBox of the asked size, and a text element holding the
                // chart's title.
                EXPECT_EQ(svg.attributes().value(QLatin1String("viewBox")).toString(), QStringLiteral("0 0 %1 %2").arg(w, h));
                QStringList texts;
                while (!svg.atEnd()) {
                    if (svg.readNext() == QXmlStreamReader::StartElement && svg.name() == QLatin1String("text")) {
                        texts << svg.readElementText().trimmed();
                    }
                }
                EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
                EXPECT_TRUE(texts.contains(QString::fromUtf8(RunChartSpecs[static_cast<std::size_t>(i - 1)].title)));
            } else {
                // Raster formats must decode at exactly the asked size. GetParam gives Qt the
                // format name.
                const QImage image = QImage::fromData(bytes, GetParam());
                EXPECT_EQ(image.size(), size);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, BatchPictures, testing::Values("png", "bmp", "svg", "pdf"));

// Each of the four pictures is the window's saved picture of the same chart
// after the same run, pixel for pixel.
TEST(BatchProgram, TheBitmapsAreTheWindowsSavedBitmaps)
{
    QTemporaryDir folder;
    testing_support::RecordedMessages messages;
    {
        TForm1 form(messages);
        form.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(true);
        // The window's run uses 300 steps, as --steps 300 does for the program.
        form.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("300"));
        form.Button1Click();
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        form.SetClock([] { return QDateTime(QDate(2009, 5, 7), QTime(9, 5, 3)); });
        form.Button2Click();
        QDir::setCurrent(previous);
    }
    ASSERT_TRUE(messages.errors.empty());
    const Finished batch =
        RunBatchProgram({"--diode", "--steps", "300", "--charts", "batch-", "--format", "bmp"}, folder.path());
    ASSERT_EQ(batch.status, 0) << batch.err.constData();
    for (int i = 1; i <= 4; ++i) {
        const QImage window(folder.filePath(QStringLiteral("090507_090503graf%1.bmp").arg(i)));
        const QImage program(folder.filePath(QStringLiteral("batch-graf%1.bmp").arg(i)));
        ASSERT_FALSE(window.isNull()) << i;
        // Both pictures are converted to RGB32 first, so only pixel values are compared, not how
        // each file stores them.
        EXPECT_EQ(program.convertToFormat(QImage::Format_RGB32), window.convertToFormat(QImage::Format_RGB32)) << i;
    }
}

// The markers of a chart: black 5 x 5 squares, counted by their upper left
// corners.
int Markers(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const auto black = [&image](int x, int y) {
        // A 5 x 5 square that would reach past the image is not a marker.
        if (x < 0 || y < 0 || x + MarkerSize > image.width() || y + MarkerSize > image.height()) return false;
        for (int dy = 0; dy < MarkerSize; ++dy) {
            for (int dx = 0; dx < MarkerSize; ++dx) {
                if (image.pixel(x + dx, y + dy) != qRgb(0, 0, 0)) return false;
            }
        }
        return true;
    };
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        // A black square counts only if the squares one pixel left and one pixel up are not black,
        // so a lone marker counts once.
        for (int x = 0; x < image.width(); ++x) count += black(x, y) && !black(x - 1, y) && !black(x, y - 1);
    }
    return count;
}

// One parameter: a marker for each run on both charts, at the size asked;
// two: a map with its colour scale, and --force removes the pictures of
// the sweep before.
TEST(BatchProgram, ASweepDrawsItsPictures)
{
    QTemporaryDir folder;
    // uo from 0 to 0.25 by 0.05 gives 6 runs, so each of the two charts must show 6 markers at 500
    // x 400.
    Finished batch = RunBatchProgram({"--sweep", "uo=0:0.25:0.05", "--uc", "0.001", "--diode", "--steps", "1000",
                                      "--outputs", "none", "--out", "runs", "--format", "bmp", "--size", "500x400"},
                                     folder.path());
    ASSERT_EQ(batch.status, 0) << batch.err.constData();
    QDir runs(folder.filePath(QStringLiteral("runs")));
    for (const char* name : {"sweep_amplitude.bmp", "sweep_growth.bmp"}) {
        const QImage chart(runs.filePath(QString::fromLatin1(name)));
        EXPECT_EQ(chart.size(), QSize(500, 400)) << name;
        EXPECT_EQ(Markers(chart), 6) << name;
    }
    // A two-parameter sweep into the same folder. --force clears the first sweep's pictures,
    // leaving the two summaries and a map at the 400 x 350 size used without --size.
    batch = RunBatchProgram({"--sweep", "uo=0:0.25:0.05", "--sweep", "r=500:2000:500", "--uc", "0.001", "--diode",
                             "--outputs", "none", "--out", "runs", "--force"},
                            folder.path());
    ASSERT_EQ(batch.status, 0) << batch.err.constData();
    EXPECT_EQ(runs.entryList(QDir::Files), (QStringList{"summary.csv", "summary.xlsx", "sweep_map.png"}));
    const QImage map(runs.filePath(QStringLiteral("sweep_map.png")));
    EXPECT_EQ(map.size(), QSize(400, 350));
    QSet<QRgb> colours;
    for (int y = 0; y < map.height(); ++y) {
        for (int x = 0; x < map.width(); ++x) colours.insert(map.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 24); // the cells and the scale's gradient
}

TEST(BatchProgram, ThePngIsTheWindowsBitmap)
{
    QTemporaryDir folder;
    // Without --format the pictures come out as PNG. Each must equal the BMP of the same chart
    // pixel for pixel.
    RunBatchProgram({"--diode", "--charts", "png-"}, folder.path());
    RunBatchProgram({"--diode", "--charts", "bmp-", "--format", "bmp"}, folder.path());
    for (int i = 1; i <= 4; ++i) {
        const QImage png(folder.filePath(QStringLiteral("png-graf%1.png").arg(i)));
        const QImage bmp(folder.filePath(QStringLiteral("bmp-graf%1.bmp").arg(i)));
        EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), bmp.convertToFormat(QImage::Format_RGB32)) << i;
    }
}

} // namespace
} // namespace nelin
