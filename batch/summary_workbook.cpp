#include "batch/summary_workbook.h"

#include "output/csv_text.h"
#include "platform/atomic_file.h"
#include "platform/byte_source.h"
#include "platform/errors.h"
#include "platform/folders.h"
#include "platform/system_calls.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace nelin {
namespace {

// The summary's columns that hold numbers: the line, the seven parameters
// and the diode, then Uc and Ic after the outcome and the message, and a
// measured table's quantities but its trend word.
bool NumberColumn(std::size_t column, bool measured)
{
    return column <= 8 || column == 11 || column == 12 || (measured && column >= 13 && column <= 17);
}

// The cell's text as a number when the whole of it is one.
bool ReadNumber(const std::string& text, double& value)
{
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end && std::isfinite(value);
}

// A workbook that is closed (and so written) once, and freed whatever
// happens.
class Workbook {
public:
    explicit Workbook(const std::string& name)
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE; // rows go to disk as they are written
        book_ = workbook_new_opt(name.c_str(), &options);
    }
    ~Workbook()
    {
        if (book_) workbook_close(book_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    lxw_workbook* get() { return book_; }
    lxw_error Close()
    {
        const lxw_error error = workbook_close(book_);
        book_ = nullptr;
        return error;
    }

private:
    lxw_workbook* book_ = nullptr;
};

} // namespace

std::size_t WriteSummaryWorkbook(const std::string& csvName, const std::string& xlsxName, std::size_t maxRows)
{
    // A name of its own beside the workbook, taken by mkstemp, written by
    // the library and then put in the workbook's place.
    std::string temporary = xlsxName + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) FailCreate(xlsxName, errno);
    ::close(fd);
    struct Removing {
        const std::string& name;
        bool keep = false;
        ~Removing()
        {
            if (!keep) ::unlink(name.c_str());
        }
    } removing{temporary};

    FileSource source(csvName);
    CsvReader reader(source, ',');
    Workbook book(temporary);
    if (!book.get()) FailCreate(xlsxName, ENOMEM);
    lxw_worksheet* sheet = workbook_add_worksheet(book.get(), "súhrn");
    CsvRecord record;
    lxw_row_t row = 0;
    std::size_t left = 0;
    bool measured = false;
    while (reader.Next(record)) {
        if (row >= std::min<std::size_t>(maxRows, LXW_ROW_MAX)) {
            ++left;
            continue;
        }
        if (row == 0) measured = record.cells.size() > 13 && record.cells[13] == "period_s";
        for (std::size_t column = 0; column < record.cells.size() && column < LXW_COL_MAX; ++column) {
            const std::string& cell = record.cells[column];
            const auto at = static_cast<lxw_col_t>(column);
            double value = 0;
            if (cell.empty()) continue;
            if (row > 0 && NumberColumn(column, measured) && ReadNumber(cell, value)) {
                worksheet_write_number(sheet, row, at, value, nullptr);
            } else {
                worksheet_write_string(sheet, row, at, cell.c_str(), nullptr);
            }
        }
        ++row;
    }
    if (book.Close() != LXW_NO_ERROR) FailWrite(xlsxName, EIO);
    // mkstemp made it for its owner alone; it is as shareable as the
    // summary beside it.
    if (::chmod(temporary.c_str(), NewFileMode()) != 0) FailCreate(xlsxName, errno);
    if (::rename(temporary.c_str(), xlsxName.c_str()) != 0) FailCreate(xlsxName, errno);
    removing.keep = true;
    return left;
}

} // namespace nelin
