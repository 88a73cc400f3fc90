#pragma once
// The summary of a table: a line for each row whose files are complete,
// appended as the row ends, so that it is true whatever stops the table.

#include "app/summary_line.h"
#include "batch/summary_workbook.h"
#include "platform/atomic_file.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nelin {

// The summary file, created with its header and the table's note columns
// after it; each line that goes in goes to `workbook` too, when there is
// one. Throws FileError.
class Summary {
public:
    explicit Summary(const std::string& name, const std::vector<std::string>& noteColumns = {}, bool measured = false,
                     SummaryWorkbook* workbook = nullptr);
    void Append(std::size_t line, const BatchRun& run, std::string_view outcome, std::string_view message,
                const BatchResult& result, const std::vector<std::string>& notes = {},
                const Measurement* measurement = nullptr);

private:
    void Add(const std::string& line);

    AppendedFile file_;
    bool measured_;
    SummaryWorkbook* workbook_;
};

} // namespace nelin
