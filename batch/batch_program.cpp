#include "batch/batch_program.h"

#include "output/csv_text.h"
#include "output/log_file.h"
#include "output/messages.h"
#include "platform/file_stream.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace nelin {
namespace {

constexpr std::string_view ProgramName = "nelin-batch";

void Complain(Console& console, const std::string& message)
{
    console.Err(std::string(ProgramName) + ": " + message + "\n");
}

bool Produced(const BatchResult& result)
{
    return result.outcome == BatchOutcome::Ok || result.outcome == BatchOutcome::Fault;
}

std::string SavedLogBytes(const BatchResult& result)
{
    return LogFileBytes(LogText(result.log.lines));
}

std::string CsvBytes(const BatchResult& result)
{
    return SamplesCsv(result.samples, result.lastSample);
}

// The charts of the runs: drawn when pictures are asked for, else charts
// that keep nothing.
class Pictures {
public:
    Pictures(bool wanted, const PicturesMaker& make)
    {
        if (wanted) pictures_ = make();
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

int RunOnce(const BatchOptions& options, Console& console, const PicturesMaker& makePictures)
{
    Pictures pictures(options.charts.has_value(), makePictures);
    const BatchResult result = RunBatch(options.run, pictures.Charts());
    if (!Produced(result)) {
        Complain(console, result.message);
        return StatusOf(result.outcome);
    }
    // A file, or standard output for "-".
    const auto write = [&console](const std::string& name, std::string_view bytes) {
        if (name == "-") console.Out(bytes);
        else WriteWholeFile(name, bytes);
    };
    if (options.log) write(*options.log, SavedLogBytes(result));
    if (options.csv) write(*options.csv, CsvBytes(result));
    if (options.charts) pictures.Save(*options.charts, options);
    if (!options.log && !options.csv && !options.charts) console.Out(LogText(result.log.lines));
    if (result.outcome == BatchOutcome::Fault) Complain(console, result.message);
    return StatusOf(result.outcome);
}

// Rows done, rows per second and the time left, on one line of a terminal.
class Progress {
public:
    Progress(Console& console, std::size_t total)
        : console_(console), total_(total), shown_(total > 5 && console.ErrIsTerminal()), start_(Clock::now()),
          last_(start_)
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
        char line[160];
        std::snprintf(line, sizeof line, "\r%zu/%zu riadkov, %.0f riadkov/s, zostáva %.0f s\033[K", done_, total_, rate,
                      left);
        console_.Err(line);
        onScreen_ = true;
    }
    // Takes the line away, so that a message can stand in its place.
    void Clear()
    {
        if (onScreen_) console_.Err("\r\033[K");
        onScreen_ = false;
    }

private:
    using Clock = std::chrono::steady_clock;
    Console& console_;
    std::size_t total_;
    std::size_t done_ = 0;
    bool shown_;
    bool onScreen_ = false;
    Clock::time_point start_, last_;
};

int RunTable(const BatchOptions& options, Console& console, const PicturesMaker& makePictures)
{
    std::string text;
    try {
        text = *options.table == "-" ? console.In() : ReadWholeFile(*options.table);
    } catch (const FileError& error) {
        Complain(console, error.Detail());
        return ExitBadInput;
    }
    const std::vector<TableRow> rows = ReadRunTable(text, options.run);
    std::error_code failed;
    std::filesystem::create_directories(options.out, failed);
    if (failed) {
        throw FileError("Cannot create folder", "Cannot create folder \"" + FullPath(options.out) + "\". " +
                                                   failed.message());
    }
    Pictures pictures(options.tableCharts, makePictures);
    std::string summary(SummaryHeader);
    Progress progress(console, rows.size());
    ExitStatus status = ExitOk;
    for (const TableRow& row : rows) {
        BatchResult result;
        if (row.error.empty()) {
            result = RunBatch(row.run, pictures.Charts());
        } else {
            result.outcome = BatchOutcome::Conversion;
            result.message = row.error;
        }
        const std::string stem = options.out + "/" + std::to_string(row.number);
        if (Produced(result)) {
            // Flushed to disk all at once at the end: one flush per file
            // would take longer than the runs.
            if (options.tableLog) WriteWholeFile(stem + ".txt", SavedLogBytes(result), Durability::Deferred);
            if (options.tableCsv) WriteWholeFile(stem + ".csv", CsvBytes(result), Durability::Deferred);
            if (options.tableCharts) pictures.Save(stem, options, Durability::Deferred);
        }
        if (result.outcome != BatchOutcome::Ok) {
            progress.Clear();
            Complain(console, "riadok " + std::to_string(row.number) + ": " + result.message);
        }
        status = WorseStatus(status, StatusOf(result.outcome));
        summary += SummaryLine(row.number, result);
        progress.Step();
    }
    FlushFileSystem(options.out);
    WriteWholeFile(options.out + "/summary.csv", summary);
    return status;
}

} // namespace

ExitStatus StatusOf(BatchOutcome outcome)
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

ExitStatus WorseStatus(ExitStatus a, ExitStatus b)
{
    return a > b ? a : b;
}

std::string SummaryLine(std::size_t number, const BatchResult& result)
{
    std::string line = std::to_string(number) + ',' + OutcomeName(result.outcome) + ',' + CsvField(result.message) + ',';
    if (result.lastSample >= 0) {
        const auto last = static_cast<std::size_t>(result.lastSample);
        AppendShortest(line, result.samples.UcSamples[last]);
        line += ',';
        AppendShortest(line, result.samples.IcSamples[last]);
    } else {
        line += ',';
    }
    return line + "\r\n";
}

int RunProgram(const std::vector<std::string>& arguments, Console& console, const PicturesMaker& makePictures)
{
    try {
        const ParsedCommandLine parsed = ParseCommandLine(arguments);
        switch (parsed.action) {
        case ParsedCommandLine::Action::Help:
            console.Out(CommandLineHelp());
            return ExitOk;
        case ParsedCommandLine::Action::Version:
            console.Out(VersionText());
            return ExitOk;
        case ParsedCommandLine::Action::Run:
            break;
        }
        return parsed.options.table ? RunTable(parsed.options, console, makePictures)
                                    : RunOnce(parsed.options, console, makePictures);
    } catch (const UsageError& error) {
        Complain(console, error.what());
        return ExitBadInput;
    } catch (const ConversionError& error) {
        Complain(console, ErrorBoxText(error.what()));
        return ExitBadInput;
    } catch (const FileError& error) {
        Complain(console, error.Detail());
        return ExitFileError;
    } catch (const std::exception& error) {
        Complain(console, error.what());
        return ExitFault;
    }
}

} // namespace nelin
