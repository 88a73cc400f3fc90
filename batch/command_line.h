#pragma once
// The command line of nelin-batch: what it asks for, read with CLI11, and
// its help text.

#include "app/batch_run.h"
#include "output/picture_format.h"

#include <optional>
#include <string>
#include <vector>

namespace nelin {

// What the command line asks for: one run with its outputs, or a table of
// runs into a folder.
struct BatchOptions {
    BatchRun run;
    std::optional<std::string> log;    // the saved log's bytes; "-": standard output
    std::optional<std::string> csv;    // the samples as CSV; "-": standard output
    std::optional<std::string> charts; // prefix of the four pictures
    PictureFormat format = PictureFormat::Png;
    std::string extension = "png";
    int width = 400, height = 350;    // of the pictures, in pixels
    std::optional<std::string> table; // a CSV of runs; "-": standard input
    std::vector<std::string> sweeps;  // NAME=FROM:TO:STEP or NAME=V1,V2,...: once or twice
    std::string out;                  // the folder of a table's files
    bool force = false;               // an earlier table's results in it are removed first
    bool tableLog = true, tableCsv = true, tableCharts = false;
    unsigned jobs = 0; // rows computed at once; 0: one a core
    bool measure = false; // the run's period, amplitudes and growth: printed, or in the summary

    // Whether runs go into a folder, a row each: a table's or a sweep's.
    bool Rows() const { return table || !sweeps.empty(); }
};

struct ParsedCommandLine {
    enum class Action { Run, Help, Version } action = Action::Run;
    BatchOptions options;
};

// Reads the arguments after the program's name. Throws UsageError, for an
// option that would do nothing too, or ConversionError for a --stepping
// that is no count.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The texts of --help and of --version.
std::string CommandLineHelp();
std::string VersionText();

} // namespace nelin
