#pragma once
// nelin-batch as a whole, apart from the process it runs in: the command
// line in, one run or a table of runs (table_run.h), the files, the
// messages and the exit status out. Standard streams, signals and the
// pictures' module come through Console and PicturesMaker, so that tests
// run it in-process.

#include "batch/console.h"

#include <string>
#include <vector>

namespace nelin {

// Runs the program on its arguments (without the program's name) and
// returns its exit status. Every message goes to the console's standard
// error after "nelin-batch: ", shown safely for a terminal.
int RunProgram(const std::vector<std::string>& arguments, Console& console, const PicturesMaker& makePictures);

} // namespace nelin
