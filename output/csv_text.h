#pragma once
// Comma-separated values (RFC 4180): the samples of a run as a table that a
// spreadsheet or a script reads, and the reading of tables of runs.

#include "model/parameters.h"
#include "platform/errors.h"
#include "platform/byte_source.h"

#include <string>
#include <string_view>
#include <vector>

namespace nelin {

inline constexpr std::string_view SampleCsvHeader = "i,t_s,Uc_V,Ic_A,Ud_V,Id_A";

// The shortest text that reads back to exactly x, "." as the decimal point
// whatever the locale ("0.1", "-2.5e-07", "1e+300").
void AppendShortest(std::string& out, double x);
// The same text made with printf and strtod, for a C++ library without the
// floating-point to_chars (WebAssembly's).
void AppendShortestPortably(std::string& out, double x);

// The header and the samples 0 ... last, each row ended by CR LF.
std::string SamplesCsv(const SampleBuffers& samples, std::int32_t last);

// The field as it stands in a row: in double quotes, with inner quotes
// doubled, when it holds a comma, a quote or a line break.
std::string CsvField(std::string_view text);

// A record of a table and the line of its file it begins on (1 for the
// first).
struct CsvRecord {
    std::size_t line = 0;
    std::vector<std::string> cells;
};

// A table that is no CSV, or not in UTF-8; the message names the line.
class CsvError : public Error {
public:
    CsvError(std::size_t line, const std::string& what);
    std::size_t Line() const noexcept { return line_; }

private:
    std::size_t line_;
};

// Reads a table record by record, holding one record at a time. Records end
// in CR LF, LF or CR; a quoted cell may hold separators, doubled quotes and
// line breaks; a quote inside an unquoted cell is a character like any
// other. A byte-order mark at the start is skipped. The separator is the
// one given, or, for 0, the one of the first line that it holds most of
// outside quotes: ",", ";" or a tab (the comma at a tie).
class CsvReader {
public:
    static constexpr std::size_t DefaultRecordLimit = std::size_t{1} << 20;

    explicit CsvReader(ByteSource& source, char separator = ',', std::size_t recordLimit = DefaultRecordLimit);

    // The next record; false after the last. An empty line is a record of
    // one empty cell. Throws CsvError for a quote left open, text after a
    // closing quote, a record longer than the limit or one that is not
    // UTF-8, and FileError from the source.
    bool Next(CsvRecord& record);

    char Separator() const { return separator_; }
    // The lines read so far.
    std::size_t Lines() const { return line_ - 1; }

private:
    bool Fill();
    int Get();
    int Peek();
    void DetectSeparator();

    ByteSource& source_;
    char separator_;
    std::size_t recordLimit_;
    std::string buffer_;
    std::size_t position_ = 0;
    bool ended_ = false;
    std::size_t line_ = 1;
};

// All the records of a text separated by commas, as lists of cells.
std::vector<std::vector<std::string>> ParseCsv(std::string_view text);

} // namespace nelin
