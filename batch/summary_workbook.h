#pragma once
// The summary as a workbook any spreadsheet opens as it is (summary.xlsx):
// the rows of summary.csv, which stays the line-by-line truth, with numbers
// as numbers and texts, notes included, as texts.

#include <cstddef>
#include <string>
#include <string_view>

namespace nelin {

inline constexpr std::string_view SummaryWorkbookName = "summary.xlsx";

// The most rows a worksheet holds.
inline constexpr std::size_t MaxWorkbookRows = 1'048'576;

// Writes the workbook `xlsxName` from the summary `csvName`, whole or not
// at all (written beside it, then renamed), with the mode of any new file.
// A spreadsheet holds 16 significant digits of a number, summary.csv every
// digit. The workbook takes the first `maxRows` lines of the summary;
// returns how many more there were (for the caller to tell). Throws
// FileError.
std::size_t WriteSummaryWorkbook(const std::string& csvName, const std::string& xlsxName,
                                 std::size_t maxRows = MaxWorkbookRows);

} // namespace nelin
