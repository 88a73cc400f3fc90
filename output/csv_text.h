#pragma once
// Comma-separated values (RFC 4180): the samples of a run as a table that a
// spreadsheet or a script reads, and the reading of tables of runs.

#include "model/parameters.h"

#include <string>
#include <string_view>
#include <vector>

namespace nelin {

inline constexpr std::string_view SampleCsvHeader = "i,t_s,Uc_V,Ic_A,Ud_V,Id_A";

// The shortest text that reads back to exactly x, "." as the decimal point
// whatever the locale ("0.1", "-2.5e-07", "1e+300").
void AppendShortest(std::string& out, double x);

// The header and the samples 0 ... last, each row ended by CR LF.
std::string SamplesCsv(const SampleBuffers& samples, std::int32_t last);

// The field as it stands in a row: in double quotes, with inner quotes
// doubled, when it holds a comma, a quote or a line break.
std::string CsvField(std::string_view text);

// The rows of a table, each a list of fields. Rows end in CR LF or LF; a
// quoted field may hold commas, doubled quotes and line breaks. An empty
// last line is no row. Throws Error "row N: ..." for a quote left open or
// text after a closing quote.
std::vector<std::vector<std::string>> ParseCsv(std::string_view text);

} // namespace nelin
