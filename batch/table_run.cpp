#include "batch/table_run.h"

#include "batch/out_folder.h"
#include "output/file_messages.h"
#include "batch/progress.h"
#include "batch/result_names.h"
#include "batch/run_outputs.h"
#include "batch/run_table.h"
#include "batch/summary.h"
#include "batch/table_text.h"
#include "platform/atomic_file.h"
#include "platform/utf8.h"

#include <csignal>
#include <new>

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

    OutFolder folder(options.out, options.force, *options.table);
    console.CatchStopSignals();
    const std::string summaryName = options.out + "/" + std::string(SummaryName);
    Summary summary(summaryName, notes);
    Pictures pictures(options.tableCharts, makePictures, options);
    RunTableReader reader(*source, options.run);
    const RowOutputs outputs{options.tableLog, options.tableCsv, options.tableCharts, options.extension};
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
            if (row.skipped) {
                outcome = SkippedOutcome;
            } else if (!row.error.empty()) {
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
            const std::string stem = options.out + "/" + RowStem(row.line, lines);
            RowFiles files;
            if (Produced(result)) {
                // Flushed to disk all at once at the end: one flush per file
                // would take longer than the runs.
                const std::vector<std::string> suffixes = RowFileSuffixes(outputs);
                files.Wrote(stem, suffixes);
                for (const std::string& suffix : suffixes) {
                    if (suffix == ".txt") WriteWholeFile(stem + suffix, SavedLogBytes(result), Durability::Deferred);
                    if (suffix == ".csv") WriteWholeFile(stem + suffix, CsvBytes(result), Durability::Deferred);
                }
                if (outputs.charts) pictures.Save(stem, Durability::Deferred);
            }
            // The row's line goes in only once its files are complete; if it
            // cannot, the files go again.
            summary.Append(row.line, row.run, outcome, ShownOnTerminal(message), result, row.notes);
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
        Complain(console, FileErrorDetail(error) + "; " + howFar());
        return ExitFileError;
    }
    return status;
}

} // namespace nelin
