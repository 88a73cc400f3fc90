#pragma once
// The summary as a workbook any spreadsheet opens as it is (summary.xlsx):
// the rows of summary.csv, which stays the line-by-line truth, with numbers
// as numbers and texts, notes included, as texts.

#include <string>
#include <string_view>

namespace nelin {

inline constexpr std::string_view SummaryWorkbookName = "summary.xlsx";

// Writes the workbook `xlsxName` from the summary `csvName`, whole or not
// at all (written beside it, then renamed). A spreadsheet holds 16
// significant digits of a number, summary.csv every digit. Throws FileError.
void WriteSummaryWorkbook(const std::string& csvName, const std::string& xlsxName);

} // namespace nelin
