/*
 * Runs the command-line program and maps its results to exit codes. RunProgram parses the
 * arguments and answers help and version directly. Otherwise it hands off to a table run, a sweep
 * or a single run, in that order of precedence. Each exception class it catches becomes a console
 * message with its own exit status. RunOnce writes only the outputs the options name, and prints
 * the log when none is named.
 */
#include "batch/batch_program.h"

#include "batch/run_outputs.h"
#include "batch/table_run.h"
#include "output/file_messages.h"
#include "output/log_file.h"
#include "output/messages.h"
#include "platform/atomic_file.h"

#include <new>

namespace nelin {
namespace {

int RunOnce(const BatchOptions& options, Console& console, const PicturesMaker& makePictures)
{
    Pictures pictures(options.charts.has_value(), makePictures, options);
    const BatchResult result = RunBatch(options.run, pictures.Charts());
    // A run that produced nothing only complains and returns the status for its outcome; no file
    // is written.
    if (!Produced(result)) {
        Complain(console, Named(result, "voľba --"));
        return StatusOf(result.outcome);
    }
    // A file, or standard output for "-".
    const auto write = [&console](const std::string& name, std::string_view bytes) {
        // The name "-" sends the bytes to standard output instead of a file.
        if (name == "-") console.Out(bytes);
        else WriteWholeFile(name, bytes);
    };
    if (options.log) write(*options.log, SavedLogBytes(result));
    if (options.csv) write(*options.csv, CsvBytes(result));
    if (options.charts) pictures.Save(*options.charts);
    // Measurements replace the default log print; with no output option and no measurement, the
    // log goes to standard output.
    if (options.measure) console.Out(MeasurementText(Measured(result)));
    else if (!options.log && !options.csv && !options.charts) console.Out(LogText(result.log.lines));
    // A fault leaves the outputs above written; its message follows them and the status reflects
    // the fault.
    if (result.outcome == BatchOutcome::Fault) Complain(console, result.message);
    return StatusOf(result.outcome);
}

} // namespace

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
        // A table takes precedence over sweeps when both are given.
        if (parsed.options.table) return RunTable(parsed.options, console, makePictures);
        if (!parsed.options.sweeps.empty()) return RunSweep(parsed.options, console, makePictures);
        return RunOnce(parsed.options, console, makePictures);
    } catch (const UsageError& error) {
        Complain(console, error.what());
        console.Err("Pomoc: nelin-batch --help\n");
        return ExitBadInput;
    } catch (const ConversionError& error) {
        // A ConversionError reaching here is reported under the --stepping option.
        Complain(console, "voľba --stepping: " + ErrorBoxText(error.what()));
        return ExitBadInput;
    } catch (const FileError& error) {
        Complain(console, FileErrorDetail(error));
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
