#pragma once
// A log that keeps its lines in memory: what the runs write when there is no
// window, for the command-line program and the tests.

#include "output/output_log.h"

#include <string>
#include <vector>

namespace nelin {

struct LineLog : OutputLog {
    std::vector<std::string> lines;
    void ClearLog() override { lines.clear(); }
    void AppendLogLine(std::string_view line) override { lines.emplace_back(line); }
};

} // namespace nelin
