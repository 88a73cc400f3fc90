#include "batch/batch_program.h"

#include "app/parameter_fields.h"
#include "batch/run_table.h"
#include "output/csv_text.h"
#include "output/log_file.h"
#include "output/messages.h"
#include "platform/utf8.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <new>

namespace nelin {
namespace {

constexpr std::string_view ProgramName = "nelin-batch";

void Complain(Console& console, std::string_view message)
{
    console.Err(std::string(ProgramName) + ": " + ShownOnTerminal(message) + "\n");
}

// The option or column of the field a run failed on, before its message.
std::string Named(const BatchResult& result, std::string_view prefix)
{
    for (const ParameterField& field : ParameterFields) {
        if (field.text == result.failedField) return std::string(prefix) + std::string(field.option) + ": " + result.message;
    }
    return result.message;
}

// Whether the run has files to write: it got past reading and checking the
// fields and did not fail then.
bool Produced(const BatchResult& result)
{
    return result.ran && (result.outcome == BatchOutcome::Ok || result.outcome == BatchOutcome::Fault);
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
    Pictures(bool wanted, const PicturesMaker& make, const BatchOptions& options) : options_(options)
    {
        if (wanted) pictures_ = make(options.width, options.height);
    }
    RunCharts Charts() { return pictures_ ? pictures_->Charts() : RunCharts{&none_, &none_, &none_, &none_}; }
    void Save(const std::string& prefix, Durability durability = Durability::Flushed)
    {
        pictures_->Save(prefix, options_.format, options_.extension, durability);
    }

private:
    const BatchOptions& options_;
    std::unique_ptr<RunPictures> pictures_;
    DiscardingChart none_;
};

int RunOnce(const BatchOptions& options, Console& console, const PicturesMaker& makePictures)
{
    Pictures pictures(options.charts.has_value(), makePictures, options);
    const BatchResult result = RunBatch(options.run, pictures.Charts());
    if (!Produced(result)) {
        Complain(console, Named(result, "voľba --"));
        return StatusOf(result.outcome);
    }
    // A file, or standard output for "-".
    const auto write = [&console](const std::string& name, std::string_view bytes) {
        if (name == "-") console.Out(bytes);
        else WriteWholeFile(name, bytes);
    };
    if (options.log) write(*options.log, SavedLogBytes(result));
    if (options.csv) write(*options.csv, CsvBytes(result));
    if (options.charts) pictures.Save(*options.charts);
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
    std::size_t Done() const { return done_; }
    std::size_t Total() const { return total_; }

private:
    using Clock = std::chrono::steady_clock;
    Console& console_;
    std::size_t total_;
    std::size_t done_ = 0;
    bool shown_;
    bool onScreen_ = false;
    Clock::time_point start_, last_;
};

// The names nelin-batch writes into a table's folder: summary.csv and, for
// a row, its line number with ".txt", ".csv" or "grafK.EXT".
bool IsResultName(std::string_view name)
{
    if (name == "summary.csv") return true;
    const std::size_t digits = name.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string_view::npos) return false;
    const std::string_view rest = name.substr(digits);
    if (rest == ".txt" || rest == ".csv") return true;
    if (rest.size() != 9 || rest.substr(0, 4) != "graf" || rest[4] < '1' || rest[4] > '4' || rest[5] != '.') return false;
    const std::string_view extension = rest.substr(6);
    return extension == "png" || extension == "bmp" || extension == "svg" || extension == "pdf";
}

// A file a write left behind when it was stopped: a result's name with six
// letters or digits after a dot.
bool IsLeftTemporary(std::string_view name)
{
    if (name.size() < 8 || name[name.size() - 7] != '.') return false;
    const std::string_view suffix = name.substr(name.size() - 6);
    return std::all_of(suffix.begin(), suffix.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           }) &&
           IsResultName(name.substr(0, name.size() - 7));
}

std::string Listed(const std::vector<std::string>& names)
{
    std::string list;
    for (std::size_t i = 0; i < names.size() && i < 5; ++i) list += (i ? ", „" : "„") + QuotedText(names[i]) + "“";
    if (names.size() > 5) list += " a " + std::to_string(names.size() - 5) + " ďalších";
    return list;
}

// The folder of a table's results, held by this process while the object
// lives and holding the results of this run alone: what an interrupted run
// left half written is removed, earlier results only with --force, and a
// folder with files of any other kind is refused.
class OutFolder {
public:
    OutFolder(const std::string& path, bool force) : lock_(Created(path))
    {
        if (!lock_.Held()) throw UsageError("priečinok „" + QuotedText(path) + "“ práve zapisuje iný nelin-batch");
        std::vector<std::string> results, others;
        for (const std::string& name : FolderEntries(path)) {
            if (IsLeftTemporary(name)) RemoveFile(path + "/" + name);
            else if (IsResultName(name)) results.push_back(name);
            else others.push_back(name);
        }
        if (!others.empty()) {
            throw UsageError("priečinok „" + QuotedText(path) + "“ obsahuje súbory, ktoré nezapísal nelin-batch (" +
                             Listed(others) + "); výsledky tabuľky patria do prázdneho priečinka");
        }
        if (!results.empty() && !force) {
            throw UsageError("priečinok „" + QuotedText(path) + "“ už obsahuje výsledky (" + Listed(results) +
                             "); --force ich najprv zmaže");
        }
        for (const std::string& name : results) RemoveFile(path + "/" + name);
    }

private:
    // The folder, made first when it is missing.
    static const std::string& Created(const std::string& path)
    {
        CreateFolders(path);
        return path;
    }

    FolderLock lock_;
};

std::string Padded(std::size_t number, std::size_t width)
{
    std::string text = std::to_string(number);
    return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

// Writes a row's files, each complete before the next; when one fails, the
// ones already written are removed again and the error goes on.
class RowFiles {
public:
    ~RowFiles()
    {
        if (kept_) return;
        for (const std::string& name : written_) {
            try {
                RemoveFile(name);
            } catch (const FileError&) {
                // The error that stopped the row is the one to tell.
            }
        }
    }
    void Write(const std::string& name, std::string_view bytes)
    {
        written_.push_back(name);
        WriteWholeFile(name, bytes, Durability::Deferred);
    }
    void Wrote(std::vector<std::string> names) { written_.insert(written_.end(), names.begin(), names.end()); }
    void Keep() { kept_ = true; }

private:
    std::vector<std::string> written_;
    bool kept_ = false;
};

int RunTable(const BatchOptions& options, Console& console, const PicturesMaker& makePictures)
{
    std::unique_ptr<ByteSource> source;
    std::size_t rows = 0, lines = 0;
    try {
        source = console.OpenTable(*options.table);
        // The whole table is read once before anything runs: a table that is
        // no CSV or not UTF-8 is refused whole, and the rows are counted.
        RunTableReader reader(*source, options.run);
        TableRow row;
        while (reader.Next(row)) ++rows;
        lines = reader.Lines();
        if (!reader.IgnoredColumns().empty()) {
            Complain(console, "tabuľka: stĺpce " + Listed(reader.IgnoredColumns()) + " sa nečítajú");
        }
        source->Rewind();
    } catch (const FileError& error) {
        Complain(console, error.Detail());
        return ExitBadInput;
    } catch (const CsvError& error) {
        Complain(console, std::string("tabuľka, ") + error.what());
        return ExitBadInput;
    }

    OutFolder folder(options.out, options.force);
    console.CatchStopSignals();
    const std::string summaryName = options.out + "/summary.csv";
    AppendedFile summary(summaryName);
    summary.Append(SummaryHeader);
    Pictures pictures(options.tableCharts, makePictures, options);
    RunTableReader reader(*source, options.run);
    const std::size_t width = std::to_string(std::max<std::size_t>(lines, 1)).size();
    Progress progress(console, rows);
    const auto howFar = [&] {
        return "hotových " + std::to_string(progress.Done()) + " z " + std::to_string(progress.Total()) +
               " riadkov, súhrn: " + FullPath(summaryName);
    };
    ExitStatus status = ExitOk;
    TableRow row;
    try {
        while (reader.Next(row)) {
            if (const int signal = console.StopSignal()) {
                progress.Clear();
                Complain(console, std::string("zastavené signálom ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") +
                                      "; " + howFar());
                FlushFileSystem(options.out);
                return ExitInterrupted + signal;
            }
            BatchResult result;
            std::string outcome, message;
            ExitStatus rowStatus = ExitOk;
            if (!row.error.empty()) {
                outcome = OutcomeName(BatchOutcome::Conversion);
                message = row.error;
                rowStatus = ExitBadInput;
            } else {
                try {
                    result = RunBatch(row.run, pictures.Charts());
                    outcome = OutcomeName(result.outcome);
                    message = Named(result, "stĺpec ");
                    rowStatus = StatusOf(result.outcome);
                } catch (const std::bad_alloc&) {
                    throw;
                } catch (const std::exception& error) {
                    result = BatchResult{};
                    outcome = "error";
                    message = error.what();
                    rowStatus = ExitInternalError;
                }
            }
            const std::string stem = options.out + "/" + Padded(row.line, width);
            RowFiles files;
            if (Produced(result)) {
                // Flushed to disk all at once at the end: one flush per file
                // would take longer than the runs.
                if (options.tableLog) files.Write(stem + ".txt", SavedLogBytes(result));
                if (options.tableCsv) files.Write(stem + ".csv", CsvBytes(result));
                if (options.tableCharts) {
                    files.Wrote({stem + "graf1." + options.extension, stem + "graf2." + options.extension,
                                 stem + "graf3." + options.extension, stem + "graf4." + options.extension});
                    pictures.Save(stem, Durability::Deferred);
                }
            }
            // The row's line goes in only once its files are complete; if it
            // cannot, the files go again.
            summary.Append(SummaryLine(row.line, row.run, outcome, ShownOnTerminal(message), result));
            files.Keep();
            if (rowStatus != ExitOk) {
                progress.Clear();
                const bool column = message.rfind("stĺpec ", 0) == 0;
                Complain(console, "riadok " + std::to_string(row.line) + (column ? ", " : ": ") + message);
            }
            status = WorseStatus(status, rowStatus);
            progress.Step();
        }
        FlushFileSystem(options.out);
    } catch (const FileError& error) {
        progress.Clear();
        Complain(console, error.Detail() + "; " + howFar());
        return ExitFileError;
    }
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

std::string SummaryLine(std::size_t line, const BatchRun& run, std::string_view outcome, std::string_view message,
                        const BatchResult& result)
{
    std::string text = std::to_string(line);
    for (const ParameterField& field : ParameterFields) text += ',' + CsvField(run.fields.*field.text);
    text += run.diode ? ",1," : ",0,";
    text += std::string(outcome) + ',' + CsvField(message) + ',';
    if (result.lastSample >= 0) {
        const auto last = static_cast<std::size_t>(result.lastSample);
        AppendShortest(text, result.samples.UcSamples[last]);
        text += ',';
        AppendShortest(text, result.samples.IcSamples[last]);
    } else {
        text += ',';
    }
    return text + "\r\n";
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
        console.Err("Pomoc: nelin-batch --help\n");
        return ExitBadInput;
    } catch (const ConversionError& error) {
        Complain(console, "voľba --stepping: " + ErrorBoxText(error.what()));
        return ExitBadInput;
    } catch (const FileError& error) {
        Complain(console, error.Detail());
        return ExitFileError;
    } catch (const std::bad_alloc&) {
        Complain(console, "nedostatok pamäte");
        return ExitOutOfMemory;
    } catch (const std::exception& error) {
        Complain(console, error.what());
        return ExitInternalError;
    }
}

} // namespace nelin
