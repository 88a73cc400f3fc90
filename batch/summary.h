#pragma once
// The summary of a table: a line for each row whose files are complete,
// appended as the row ends, so that it is true whatever stops the table.

#include "batch/batch_run.h"
#include "platform/atomic_file.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace nelin {

inline constexpr std::string_view SummaryHeader =
    "line,steps,step,uo,r,l,c,uc,diode,outcome,message,Uc_V,Ic_A\r\n";

// The summary's line of a row: its line in the table, its parameters as
// read, how it ended, the message and Uc and Ic of its last sample, ended
// by CR LF.
std::string SummaryLine(std::size_t line, const BatchRun& run, std::string_view outcome, std::string_view message,
                        const BatchResult& result);

// The summary file, created with its header. Throws FileError.
class Summary {
public:
    explicit Summary(const std::string& name);
    void Append(std::size_t line, const BatchRun& run, std::string_view outcome, std::string_view message,
                const BatchResult& result);

private:
    AppendedFile file_;
};

} // namespace nelin
