#pragma once
// What nelin-batch needs of its process, as interfaces so that tests run
// it in-process: standard output and error, the table's source, the
// signals that ask it to stop, the pictures' module; and its exit statuses.

#include "output/run_pictures.h"
#include "app/batch_run.h"
#include "platform/byte_source.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace nelin {

// The exit statuses. Of a table's rows, the highest of 1 ... 5 counts.
enum ExitStatus : int {
    ExitOk = 0,
    ExitFault = 1,         // a floating-point fault
    ExitBadInput = 2,      // a field text, a value out of range, a table or a command line
    ExitFileError = 3,     // a file that could not be written or read
    ExitOutOfMemory = 4,   // the memory ran out
    ExitInternalError = 5, // a row that could not be run for a fault of nelin-batch itself
    ExitInterrupted = 128, // plus the signal's number: 130 for SIGINT, 143 for SIGTERM
};

// The status of a run that ended so.
ExitStatus StatusOf(BatchOutcome outcome);

// The status of a table: the worse of two rows'.
ExitStatus WorseStatus(ExitStatus a, ExitStatus b);

// Standard output and error, the table's source and the signals that ask
// the program to stop.
class Console {
public:
    virtual ~Console() = default;
    // Throws FileError.
    virtual void Out(std::string_view bytes) = 0;
    virtual void Err(std::string_view text) = 0;
    virtual bool ErrIsTerminal() const = 0;
    // A table's text: the file, or standard input for "-". Throws FileError.
    virtual std::unique_ptr<ByteSource> OpenTable(const std::string& name) = 0;
    // From now on SIGINT and SIGTERM ask the program to stop instead of
    // ending it.
    virtual void CatchStopSignals() = 0;
    // The signal that asked to stop, or 0.
    virtual int StopSignal() const = 0;
};

// A message on standard error after "nelin-batch: ", shown safely for a
// terminal.
void Complain(Console& console, std::string_view message);

// Makes the pictures' charts at a size; LoadRunPictures unless a test hands
// in its own.
using PicturesMaker = std::function<std::unique_ptr<RunPictures>(int width, int height)>;

} // namespace nelin
