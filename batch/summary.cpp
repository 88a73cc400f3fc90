#include "batch/summary.h"

namespace nelin {

Summary::Summary(const std::string& name, const std::vector<std::string>& noteColumns, bool measured)
    : file_(name), measured_(measured)
{
    file_.Append(SummaryHeaderLine(noteColumns, measured));
}

void Summary::Append(std::size_t line, const BatchRun& run, std::string_view outcome, std::string_view message,
                     const BatchResult& result, const std::vector<std::string>& notes,
                     const Measurement* measurement)
{
    file_.Append(SummaryLine(line, run, outcome, message, result, notes, measured_, measurement));
}

} // namespace nelin
