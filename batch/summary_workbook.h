#pragma once
// The summary as a workbook any spreadsheet opens as it is (summary.xlsx):
// the rows of summary.csv, which stays the line-by-line truth, with numbers
// as numbers and texts, notes included, as texts.

#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace nelin {

inline constexpr std::string_view SummaryWorkbookName = "summary.xlsx";

// The most rows a worksheet holds.
inline constexpr std::size_t MaxWorkbookRows = 1'048'576;

// The workbook `xlsxName` of the summary's lines, made while the table
// runs: the lines are handed to it as they are appended, and a thread of
// its own makes them into rows, so that a long table does not wait for its
// workbook at the end. It is written whole or not at all (beside its name,
// then renamed), with the mode of any new file. A spreadsheet holds 16
// significant digits of a number, summary.csv every digit. The workbook
// takes the first `maxRows` lines.
class SummaryWorkbook {
public:
    explicit SummaryWorkbook(std::string xlsxName, std::size_t maxRows = MaxWorkbookRows);
    // A workbook that was not finished is dropped, its temporary removed.
    ~SummaryWorkbook();
    SummaryWorkbook(const SummaryWorkbook&) = delete;
    SummaryWorkbook& operator=(const SummaryWorkbook&) = delete;

    // The summary's next whole lines, as summary.csv holds them. Waits while
    // the thread is far behind, so that the lines in hand stay few.
    void Add(std::string_view lines);
    // Writes the workbook of the lines added and puts it in its place;
    // returns how many lines it left out. Throws FileError and CsvError. A
    // second call tells the same again.
    std::size_t Finish();

private:
    class Lines;

    std::string xlsxName_;
    std::unique_ptr<Lines> lines_;
    std::size_t left_ = 0;
    std::exception_ptr failure_;
    bool finished_ = false;
    std::thread thread_;
};

} // namespace nelin
