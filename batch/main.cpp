// nelin-batch: the simulator without the window. One run, or a table of
// runs, through the same core, conversions, range check and charts as the
// window, written as the saved log, as CSV and as pictures.
//
// Exit status: 0 success, 1 a floating-point fault, 2 bad input or usage,
// 3 a file that could not be written.
#include "batch/batch_run.h"
#include "output/messages.h"
#include "batch/command_line.h"
#include "batch/run_pictures.h"
#include "output/csv_text.h"
#include "output/log_file.h"
#include "platform/file_stream.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace nelin {
namespace {

enum ExitStatus : int { ExitOk = 0, ExitFault = 1, ExitBadInput = 2, ExitFileError = 3 };

constexpr char ProgramName[] = "nelin-batch";

void Complain(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", ProgramName, message.c_str());
}

int StatusOf(BatchOutcome outcome)
{
    switch (outcome) {
    case BatchOutcome::Ok:
        return ExitOk;
    case BatchOutcome::Fault:
        return ExitFault;
    case BatchOutcome::File:
        return ExitFileError;
    case BatchOutcome::Range:
    case BatchOutcome::Conversion:
        break;
    }
    return ExitBadInput;
}

bool Produced(const BatchResult& result)
{
    return result.outcome == BatchOutcome::Ok || result.outcome == BatchOutcome::Fault;
}

// A file, or standard output for "-".
void WriteOutput(const std::string& name, std::string_view bytes)
{
    if (name == "-") WriteStandardOutput(bytes);
    else WriteWholeFile(name, bytes);
}

std::string SavedLogBytes(const BatchResult& result)
{
    return LogFileBytes(LogText(result.log.lines));
}

std::string CsvBytes(const BatchResult& result)
{
    return SamplesCsv(result.samples, result.lastSample);
}

// Qt's notes on its own set-up (such as a missing runtime folder) are no
// business of a script that reads standard error; its errors are.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) Complain(message.toStdString());
}

// The charts of the runs: drawn when pictures are asked for, else charts
// that keep nothing.
class Pictures {
public:
    explicit Pictures(bool wanted)
    {
        if (!wanted) return;
        qInstallMessageHandler(QuietQtMessages);
        pictures_ = LoadRunPictures();
    }
    RunCharts Charts() { return pictures_ ? pictures_->Charts() : RunCharts{&none_, &none_, &none_, &none_}; }
    void Save(const std::string& prefix, const BatchOptions& options, Durability durability = Durability::Flushed)
    {
        pictures_->Save(prefix, options.format, options.extension, durability);
    }

private:
    std::unique_ptr<RunPictures> pictures_;
    DiscardingChart none_;
};

int RunOnce(const BatchOptions& options)
{
    Pictures pictures(options.charts.has_value());
    const BatchResult result = RunBatch(options.run, pictures.Charts());
    if (!Produced(result)) {
        Complain(result.message);
        return StatusOf(result.outcome);
    }
    if (options.log) WriteOutput(*options.log, SavedLogBytes(result));
    if (options.csv) WriteOutput(*options.csv, CsvBytes(result));
    if (options.charts) pictures.Save(*options.charts, options);
    if (!options.log && !options.csv && !options.charts) WriteStandardOutput(LogText(result.log.lines));
    if (result.outcome == BatchOutcome::Fault) Complain(result.message);
    return StatusOf(result.outcome);
}

// Rows done, rows per second and the time left, on one line of a terminal.
class Progress {
public:
    explicit Progress(std::size_t total)
        : total_(total), shown_(total > 5 && ::isatty(STDERR_FILENO)), start_(Clock::now()), last_(start_)
    {
    }
    ~Progress() { Clear(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void Step()
    {
        ++done_;
        if (!shown_) return;
        const Clock::time_point now = Clock::now();
        if (now - last_ < std::chrono::milliseconds(100) && done_ < total_) return;
        last_ = now;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        const double rate = seconds > 0 ? static_cast<double>(done_) / seconds : 0;
        const double left = rate > 0 ? static_cast<double>(total_ - done_) / rate : 0;
        std::fprintf(stderr, "\r%zu/%zu riadkov, %.0f riadkov/s, zostáva %.0f s\033[K", done_, total_, rate, left);
        onScreen_ = true;
    }
    // Takes the line away, so that a message can stand in its place.
    void Clear()
    {
        if (onScreen_) std::fputs("\r\033[K", stderr);
        onScreen_ = false;
    }

private:
    using Clock = std::chrono::steady_clock;
    std::size_t total_;
    std::size_t done_ = 0;
    bool shown_;
    bool onScreen_ = false;
    Clock::time_point start_, last_;
};

int RunTable(const BatchOptions& options)
{
    std::string text;
    try {
        text = ReadWholeFile(*options.table);
    } catch (const FileError& error) {
        Complain(error.Detail());
        return ExitBadInput;
    }
    const std::vector<TableRow> rows = ReadRunTable(text, options.run);
    std::error_code failed;
    std::filesystem::create_directories(options.out, failed);
    if (failed) {
        throw FileError("Cannot create folder", "Cannot create folder \"" + FullPath(options.out) + "\". " +
                                                   failed.message());
    }
    Pictures pictures(options.tableCharts);
    std::string summary = "row,outcome,message,Uc_V,Ic_A\r\n";
    Progress progress(rows.size());
    int status = ExitOk;
    for (const TableRow& row : rows) {
        BatchResult result;
        if (row.error.empty()) {
            result = RunBatch(row.run, pictures.Charts());
        } else {
            result.outcome = BatchOutcome::Conversion;
            result.message = row.error;
        }
        const std::string number = std::to_string(row.number);
        const std::string stem = options.out + "/" + number;
        if (Produced(result)) {
            // Flushed to disk all at once at the end: one flush per file
            // would take longer than the runs.
            if (options.tableLog) WriteWholeFile(stem + ".txt", SavedLogBytes(result), Durability::Deferred);
            if (options.tableCsv) WriteWholeFile(stem + ".csv", CsvBytes(result), Durability::Deferred);
            if (options.tableCharts) pictures.Save(stem, options, Durability::Deferred);
        }
        if (result.outcome != BatchOutcome::Ok) {
            progress.Clear();
            Complain("riadok " + number + ": " + result.message);
        }
        status = std::max(status, StatusOf(result.outcome));
        summary += number + ',' + OutcomeName(result.outcome) + ',' + CsvField(result.message) + ',';
        if (result.lastSample >= 0) {
            const auto last = static_cast<std::size_t>(result.lastSample);
            AppendShortest(summary, result.samples.UcSamples[last]);
            summary += ',';
            AppendShortest(summary, result.samples.IcSamples[last]);
        } else {
            summary += ',';
        }
        summary += "\r\n";
        progress.Step();
    }
    FlushFileSystem(options.out);
    WriteWholeFile(options.out + "/summary.csv", summary);
    return status;
}

int Run(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    try {
        const ParsedCommandLine parsed = ParseCommandLine(arguments);
        if (parsed.action != ParsedCommandLine::Action::Run) {
            WriteStandardOutput(parsed.text.toStdString());
            return ExitOk;
        }
        return parsed.options.table ? RunTable(parsed.options) : RunOnce(parsed.options);
    } catch (const UsageError& error) {
        Complain(error.what());
        return ExitBadInput;
    } catch (const ConversionError& error) {
        Complain(ErrorBoxText(error.what()));
        return ExitBadInput;
    } catch (const FileError& error) {
        Complain(error.Detail());
        return ExitFileError;
    } catch (const std::exception& error) {
        Complain(error.what());
        return ExitFault;
    }
}

} // namespace
} // namespace nelin

int main(int argc, char* argv[])
{
    // A file-size limit makes a write fail with its reason instead of
    // ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    return nelin::Run(argc, argv);
}
