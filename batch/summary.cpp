/*
 * Builds each line with SummaryHeaderLine or SummaryLine and sends it through Add to the file and
 * any workbook. The constructor writes the header before any row's line.
 */
#include "batch/summary.h"

namespace nelin {

Summary::Summary(const std::string& name, const std::vector<std::string>& noteColumns, bool measured,
                 SummaryWorkbook* workbook)
    : file_(name), measured_(measured), workbook_(workbook)
{
    Add(SummaryHeaderLine(noteColumns, measured));
}

void Summary::Append(std::size_t line, const BatchRun& run, std::string_view outcome, std::string_view message,
                     const BatchResult& result, const std::vector<std::string>& notes,
                     const Measurement* measurement)
{
    // measured_, fixed by the constructor, keeps each line's columns those of the header.
    Add(SummaryLine(line, run, outcome, message, result, notes, measured_, measurement));
}

// A line the file could not take is not in the workbook either.
void Summary::Add(const std::string& line)
{
    file_.Append(line);
    if (workbook_) workbook_->Add(line);
}

} // namespace nelin
