#include "batch/table_run.h"

#include "batch/out_folder.h"
#include "output/file_messages.h"
#include "batch/progress.h"
#include "batch/result_names.h"
#include "batch/run_outputs.h"
#include "batch/run_table.h"
#include "batch/summary.h"
#include "batch/summary_workbook.h"
#include "app/field_sweep.h"
#include "batch/sweep.h"
#include "batch/table_text.h"
#include "batch/worker_pool.h"
#include "platform/atomic_file.h"
#include "platform/utf8.h"

#include <algorithm>
#include <csignal>
#include <deque>
#include <future>
#include <memory>
#include <new>
#include <optional>
#include <thread>

namespace nelin {
namespace {

// A row's files: when the row cannot be completed (a file or its summary
// line fails), the ones it named are removed again and the error goes on.
class RowFiles {
public:
    ~RowFiles()
    {
        if (kept_) return;
        for (const std::string& name : names_) {
            try {
                RemoveFile(name);
            } catch (const FileError&) {
                // The error that stopped the row is the one to tell.
            }
        }
    }
    // The files about to be written, by the stem and their suffixes.
    void Wrote(const std::string& stem, const std::vector<std::string>& suffixes)
    {
        for (const std::string& suffix : suffixes) names_.push_back(stem + suffix);
    }
    void Keep() { kept_ = true; }

private:
    std::vector<std::string> names_;
    bool kept_ = false;
};

// A row as computed, before anything of it is written: how it ended and
// the bytes of its log and CSV.
struct ComputedRow {
    TableRow row;
    BatchResult result;
    std::string outcome, message;
    ExitStatus status = ExitOk;
    std::string log, csv;
    std::optional<Measurement> measurement;
};

ComputedRow Compute(TableRow row, const RowOutputs& outputs, const RunCharts& charts, bool measure)
{
    ComputedRow done;
    if (row.skipped) {
        done.outcome = SkippedOutcome;
    } else if (!row.error.empty()) {
        done.outcome = OutcomeName(BatchOutcome::Conversion);
        done.message = row.error;
        done.status = ExitBadInput;
    } else {
        RowRun run = RunRow(row.run, charts, measure);
        done.result = std::move(run.result);
        done.outcome = std::move(run.outcome);
        done.message = std::move(run.message);
        done.measurement = std::move(run.measurement);
        done.status = done.outcome == ErrorOutcome ? ExitInternalError : StatusOf(done.result.outcome);
    }
    if (Produced(done.result)) {
        if (outputs.log) done.log = SavedLogBytes(done.result);
        if (outputs.csv) done.csv = CsvBytes(done.result);
    }
    done.row = std::move(row);
    return done;
}

// The rows of a table computed ahead, in chunks, on `jobs` threads, and
// taken back in their order; on one thread (or with pictures, which are
// drawn as the run goes) each row is computed when it is taken.
class ComputedRows {
public:
    ComputedRows(RowSource& reader, const RowOutputs& outputs, Pictures& pictures, unsigned jobs, bool measure)
        : reader_(reader), outputs_(outputs), pictures_(pictures), jobs_(outputs.charts ? 1 : jobs), measure_(measure)
    {
        if (jobs_ > 1) pool_ = std::make_unique<WorkerPool>(jobs_);
    }

    // The next row computed; false after the last.
    bool Next(ComputedRow& done)
    {
        if (!pool_) {
            TableRow row;
            if (!reader_.Next(row)) return false;
            done = Compute(std::move(row), outputs_, pictures_.Charts(), measure_);
            return true;
        }
        while (taken_ == ready_.size()) {
            Refill();
            if (ahead_.empty()) return false;
            ready_ = ahead_.front().get();
            ahead_.pop_front();
            taken_ = 0;
        }
        done = std::move(ready_[taken_++]);
        return true;
    }

private:
    static constexpr std::size_t ChunkRows = 4;

    // Keeps two chunks a thread under way.
    void Refill()
    {
        while (!ended_ && ahead_.size() < 2 * std::size_t{jobs_}) {
            std::vector<TableRow> chunk;
            TableRow row;
            while (chunk.size() < ChunkRows) {
                if (!reader_.Next(row)) {
                    ended_ = true;
                    break;
                }
                chunk.push_back(row);
            }
            if (chunk.empty()) break;
            const RowOutputs outputs = outputs_;
            const RunCharts charts = pictures_.Charts();
            const bool measure = measure_;
            ahead_.push_back(pool_->Submit<std::vector<ComputedRow>>([chunk = std::move(chunk), outputs, charts, measure] {
                std::vector<ComputedRow> done;
                done.reserve(chunk.size());
                for (const TableRow& each : chunk) done.push_back(Compute(each, outputs, charts, measure));
                return done;
            }));
        }
    }

    RowSource& reader_;
    const RowOutputs& outputs_;
    Pictures& pictures_;
    unsigned jobs_;
    bool measure_;
    bool ended_ = false;
    std::deque<std::future<std::vector<ComputedRow>>> ahead_;
    std::vector<ComputedRow> ready_;
    std::size_t taken_ = 0;
    // Last, so that it goes first: jobs not begun are dropped.
    std::unique_ptr<WorkerPool> pool_;
};

} // namespace

int RunTable(const BatchOptions& options, Console& console, const PicturesMaker& makePictures)
{
    std::unique_ptr<ByteSource> source;
    std::size_t rows = 0, lines = 0;
    std::vector<std::string> notes;
    try {
        // The table as it was when opened (a copy, whatever happens to the
        // file later), in UTF-8, is read once whole before anything runs: a
        // table that is no CSV is refused whole, and the rows are counted.
        source = TableInUtf8(console.OpenTable(*options.table));
        RunTableReader reader(*source, options.run);
        TableRow row;
        while (reader.Next(row)) ++rows;
        lines = reader.Lines();
        notes = reader.IgnoredColumns();
        if (!notes.empty()) {
            Complain(console, "tabuľka: stĺpce " + Listed(notes) + " nie sú parametre; idú do súhrnu tak, ako sú");
        }
        source->Rewind();
    } catch (const FileError& error) {
        Complain(console, FileErrorDetail(error));
        return ExitBadInput;
    } catch (const CsvError& error) {
        const std::string what = error.what();
        const bool hinted = what.find(SaveAsUtf8Hint) != std::string::npos;
        Complain(console, "tabuľka, " + what + (hinted ? "" : "; " + std::string(SaveAsUtf8Hint)));
        return ExitBadInput;
    }

    RunTableReader reader(*source, options.run);
    return RunRows(options, console, makePictures, {reader, rows, lines, notes, *options.table, {}});
}

int RunSweep(const BatchOptions& options, Console& console, const PicturesMaker& makePictures)
{
    std::vector<SweepAxis> axes;
    for (const std::string& sweep : options.sweeps) axes.push_back(ReadSweep(sweep));
    SweepRows rows(options.run, std::move(axes));
    return RunRows(options, console, makePictures, {rows, rows.Count(), rows.Count(), {}, {}, &rows});
}

int RunRows(const BatchOptions& options, Console& console, const PicturesMaker& makePictures, const Rows& table)
{
    const std::size_t rows = table.count, lines = table.lastLine;
    const std::vector<std::string>& notes = table.notes;
    // A stop while earlier results are cleared is told like any other.
    console.CatchStopSignals();
    std::optional<OutFolder> cleared;
    try {
        cleared.emplace(options.out, options.force, table.tableName, [&console] { return console.StopSignal(); });
    } catch (const CleanUpStopped& stop) {
        Complain(console, std::string("zastavené signálom ") + (stop.signal == SIGINT ? "SIGINT" : "SIGTERM") +
                              " pri mazaní predošlých výsledkov; ich súhrny sú už zmazané");
        return ExitInterrupted + stop.signal;
    }
    OutFolder& folder = *cleared;
    const std::string summaryName = options.out + "/" + std::string(SummaryName);
    SummaryWorkbook book(options.out + "/" + std::string(SummaryWorkbookName));
    Summary summary(summaryName, notes, options.measure, &book);
    Pictures pictures(options.tableCharts, makePictures, options);
    RowSource& reader = table.source;
    const RowOutputs outputs{options.tableLog, options.tableCsv, options.tableCharts, options.extension};
    Progress progress(console, rows);
    // The workbook beside the summary, whatever ends the table; a workbook
    // that cannot be written is told and makes the status a file error.
    const auto workbook = [&](int status) {
        try {
            const std::size_t left = book.Finish();
            if (left > 0) {
                Complain(console, std::string(SummaryWorkbookName) + " má len prvých " +
                                      std::to_string(MaxWorkbookRows) + " riadkov súhrnu, ďalších " +
                                      std::to_string(left) + " je len v " + std::string(SummaryName));
            }
            return status;
        } catch (const FileError& error) {
            Complain(console, FileErrorDetail(error));
        } catch (const CsvError& error) {
            Complain(console, std::string("súhrn, ") + error.what());
        }
        return status == ExitOk ? ExitFileError : status;
    };
    const auto howFar = [&] {
        return "hotových " + std::to_string(progress.Done()) + " z " + std::to_string(progress.Total()) +
               " riadkov, súhrn: " + FullPath(summaryName);
    };
    ExitStatus status = ExitOk;
    const unsigned jobs = options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    // A sweep's rows are measured for its pictures, whether or not the
    // summary shows the measurements.
    const bool sweep = table.sweep != nullptr;
    ComputedRows computed(reader, outputs, pictures, jobs, options.measure || sweep);
    SweepResults measured;
    if (sweep) {
        measured.amplitude.reserve(rows);
        measured.growth.reserve(rows);
    }
    ComputedRow done;
    try {
        while (computed.Next(done)) {
            if (const int signal = console.StopSignal()) {
                progress.Clear();
                Complain(console, std::string("zastavené signálom ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") +
                                      "; " + howFar());
                const int stopped = workbook(ExitInterrupted + signal);
                FlushFileSystem(options.out);
                return stopped;
            }
            const TableRow& row = done.row;
            const std::string stem = options.out + "/" + RowStem(row.line, lines);
            RowFiles files;
            if (Produced(done.result)) {
                // New files in a folder cleared of earlier results, written
                // in place (a stop mid-file leaves at most that row's files,
                // which the summary does not list and the folder's list
                // does), and flushed to disk all at once at the end: one
                // flush per file would take longer than the runs.
                const std::vector<std::string> suffixes = RowFileSuffixes(outputs);
                std::vector<std::string> names;
                for (const std::string& suffix : suffixes) names.push_back(RowStem(row.line, lines) + suffix);
                folder.Record(names);
                files.Wrote(stem, suffixes);
                for (const std::string& suffix : suffixes) {
                    if (suffix == ".txt") WriteNewFile(stem + suffix, done.log);
                    if (suffix == ".csv") WriteNewFile(stem + suffix, done.csv);
                }
                if (outputs.charts) pictures.Save(stem, Durability::Deferred);
            }
            // The row's line goes in only once its files are complete; if it
            // cannot, the files go again.
            summary.Append(row.line, row.run, done.outcome, ShownOnTerminal(done.message), done.result, row.notes,
                           done.measurement ? &*done.measurement : nullptr);
            files.Keep();
            if (done.status != ExitOk) {
                progress.Clear();
                const bool column = done.message.rfind("stĺpec ", 0) == 0;
                Complain(console, "riadok " + std::to_string(row.line) + (column ? ", " : ": ") + done.message);
            }
            status = WorseStatus(status, done.status);
            if (sweep) {
                measured.amplitude.push_back(done.measurement ? done.measurement->ucAmplitude : std::nullopt);
                measured.growth.push_back(done.measurement ? done.measurement->growth : std::nullopt);
            }
            progress.Step();
        }
        if (sweep) {
            progress.Clear();
            measured.axes = table.sweep->TakeValues();
            const std::vector<std::string> names = SweepPictureNames(measured.axes.size(), options.extension);
            folder.Record(names);
            makePictures(options.width, options.height)
                ->SaveSweep(measured, options.out + "/", options.format, options.extension, Durability::Deferred);
        }
        status = static_cast<ExitStatus>(workbook(status));
        FlushFileSystem(options.out);
    } catch (const FileError& error) {
        progress.Clear();
        Complain(console, FileErrorDetail(error) + "; " + howFar());
        return workbook(ExitFileError);
    }
    return status;
}

} // namespace nelin
