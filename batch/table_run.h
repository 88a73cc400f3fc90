#pragma once
// A table of runs: read and checked whole, then run row by row into the out
// folder, each row's files complete before its summary line, until the
// table ends, a signal asks to stop or a file cannot be written.

#include "batch/command_line.h"
#include "batch/console.h"

namespace nelin {

// Returns the exit status: the worst of the rows', or that of the stop.
int RunTable(const BatchOptions& options, Console& console, const PicturesMaker& makePictures);

} // namespace nelin
