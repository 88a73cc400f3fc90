#pragma once
// The names nelin-batch gives the files of a table's rows, made in one
// place for the writer, the roll-back of a row and the folder's check:
// summary.csv and summary.xlsx, a sweep's pictures, and for a row its line
// number, zero-padded to the width of the table's last line, with ".txt",
// ".csv" or "grafK.EXT".

#include "output/picture_format.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nelin {

inline constexpr std::string_view SummaryName = "summary.csv";
// The names of the files a table wrote into its folder, one a line, each
// added before the file is made: what --force may remove.
inline constexpr std::string_view WrittenListName = ".nelin-written";

// Which files a row gets.
struct RowOutputs {
    bool log = true, csv = true, charts = false;
    std::string_view extension = "png"; // of the charts' pictures
};

// The row's stem: its line number padded with zeros to the digits of the
// table's last line.
std::string RowStem(std::size_t line, std::size_t lastLine);

// The names after a stem of the row's files, in the order they are
// written: the log, the CSV, the four pictures.
std::vector<std::string> RowFileSuffixes(const RowOutputs& outputs);

// True for a name that RowFileSuffixes, after some row's stem, the
// summary's or a sweep's pictures' could give.
bool IsResultName(std::string_view name);

// True for a file a write left behind when it was stopped: a result's name
// with a dot and six letters or digits after it.
bool IsLeftTemporary(std::string_view name);

} // namespace nelin
