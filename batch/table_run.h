#pragma once
// A table of runs: read and checked whole, then run row by row into the out
// folder, each row's files complete before its summary line, until the
// table ends, a signal asks to stop or a file cannot be written.

#include "batch/command_line.h"
#include "batch/console.h"
#include "batch/run_table.h"
#include "batch/sweep.h"
#include "output/sweep_charts.h"

namespace nelin {

// Returns the exit status: the worst of the rows', or that of the stop.
int RunTable(const BatchOptions& options, Console& console, const PicturesMaker& makePictures);

// The rows of the sweeps of --sweep, run as a table's rows, numbered from 1.
int RunSweep(const BatchOptions& options, Console& console, const PicturesMaker& makePictures);

// Rows to run into the out folder: where they come from, how many, the
// number of the last (for the names' width), the note columns, the table's
// file (never removed from the folder; empty for none) and, for a sweep,
// its rows, whose pictures the folder gets at the end.
struct Rows {
    RowSource& source;
    std::size_t count, lastLine;
    std::vector<std::string> notes;
    std::string tableName;
    SweepRows* sweep = nullptr;
};
int RunRows(const BatchOptions& options, Console& console, const PicturesMaker& makePictures, const Rows& rows);

} // namespace nelin
