#pragma once
// nelin-batch as a whole, apart from the process it runs in: the command
// line in, one run or a table of runs, the files, the messages and the exit
// status out. Standard output, standard error and the pictures' module come
// through the interfaces below, so that tests run it in-process.

#include "batch/batch_run.h"
#include "batch/command_line.h"
#include "output/run_pictures.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nelin {

// The exit statuses, the worse the higher.
enum ExitStatus : int {
    ExitOk = 0,
    ExitFault = 1,     // a floating-point fault
    ExitBadInput = 2,  // a field text, a value out of range, a table or a command line
    ExitFileError = 3, // a file that could not be written
};

// The status of a run that ended so.
ExitStatus StatusOf(BatchOutcome outcome);

// The status of a table: the worst of its rows'.
ExitStatus WorseStatus(ExitStatus a, ExitStatus b);

// Standard output, standard error and standard input.
class Console {
public:
    virtual ~Console() = default;
    // Throws FileError.
    virtual void Out(std::string_view bytes) = 0;
    virtual void Err(std::string_view text) = 0;
    virtual bool ErrIsTerminal() const = 0;
    // All of standard input. Throws FileError.
    virtual std::string In() = 0;
};

// Makes the pictures' charts; LoadRunPictures unless a test hands in its own.
using PicturesMaker = std::function<std::unique_ptr<RunPictures>()>;

// The line of a table's summary for row `number`: row, outcome, message,
// and Uc and Ic of the last sample, ended by CR LF.
std::string SummaryLine(std::size_t number, const BatchResult& result);
inline constexpr std::string_view SummaryHeader = "row,outcome,message,Uc_V,Ic_A\r\n";

// Runs the program on its arguments (without the program's name) and
// returns its exit status. Every message goes to the console's standard
// error after "nelin-batch: ".
int RunProgram(const std::vector<std::string>& arguments, Console& console, const PicturesMaker& makePictures);

} // namespace nelin
