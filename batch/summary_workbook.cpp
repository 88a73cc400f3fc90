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
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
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

// A name of its own beside the workbook, taken by mkstemp, for the library
// to write the workbook to; removed unless kept.
class WorkbookTemporary {
public:
    explicit WorkbookTemporary(const std::string& xlsxName) : name_(xlsxName + ".XXXXXX")
    {
        const int fd = ::mkstemp(name_.data());
        if (fd < 0) FailCreate(xlsxName, errno);
        ::close(fd);
    }
    ~WorkbookTemporary()
    {
        if (!kept_) ::unlink(name_.c_str());
    }
    WorkbookTemporary(const WorkbookTemporary&) = delete;
    WorkbookTemporary& operator=(const WorkbookTemporary&) = delete;
    const std::string& Name() const { return name_; }

    // Gives it the mode of any new file (mkstemp made it for its owner
    // alone) and puts it in the workbook's place.
    void Keep(const std::string& xlsxName)
    {
        if (::chmod(name_.c_str(), NewFileMode()) != 0) FailCreate(xlsxName, errno);
        if (::rename(name_.c_str(), xlsxName.c_str()) != 0) FailCreate(xlsxName, errno);
        kept_ = true;
    }

private:
    std::string name_;
    bool kept_ = false;
};

// The workbook of the summary's lines read from `source`, written to
// `name`; how many lines it left out.
std::size_t WriteRows(ByteSource& source, const std::string& name, const std::string& xlsxName, std::size_t maxRows)
{
    CsvReader reader(source, ',');
    Workbook book(name);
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
    return left;
}

} // namespace

// The lines handed from the table's thread to the workbook's: read as a
// stream that ends when the table does.
class SummaryWorkbook::Lines : public ByteSource {
public:
    void Add(std::string_view bytes)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return given_.size() < MostInHand || !reading_; });
        if (!reading_) return;
        given_.append(bytes);
        changed_.notify_all();
    }
    void End()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }
    // The reader stops early (it failed): what is added from now on goes.
    void StopReading()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        reading_ = false;
        given_.clear();
        changed_.notify_all();
    }
    std::size_t Read(char* buffer, std::size_t size) override
    {
        if (at_ == taken_.size()) {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return !given_.empty() || ended_; });
            taken_.clear();
            taken_.swap(given_);
            at_ = 0;
            changed_.notify_all();
        }
        const std::size_t count = std::min(size, taken_.size() - at_);
        std::copy_n(taken_.data() + at_, count, buffer);
        at_ += count;
        return count;
    }
    // Read once, as it comes.
    void Rewind() override { throw std::logic_error("the summary's lines are read once"); }

private:
    static constexpr std::size_t MostInHand = std::size_t{1} << 20;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::string given_;
    bool ended_ = false, reading_ = true;
    // The reader's own: the bytes it took last and how far it has read them.
    std::string taken_;
    std::size_t at_ = 0;
};

SummaryWorkbook::SummaryWorkbook(std::string xlsxName, std::size_t maxRows)
    : xlsxName_(std::move(xlsxName)), lines_(std::make_unique<Lines>())
{
    thread_ = std::thread([this, maxRows] {
        try {
            WorkbookTemporary temporary(xlsxName_);
            left_ = WriteRows(*lines_, temporary.Name(), xlsxName_, maxRows);
            if (!finished_) return; // dropped
            temporary.Keep(xlsxName_);
        } catch (...) {
            failure_ = std::current_exception();
            lines_->StopReading();
        }
    });
}

SummaryWorkbook::~SummaryWorkbook()
{
    if (!thread_.joinable()) return;
    lines_->End();
    thread_.join();
}

void SummaryWorkbook::Add(std::string_view lines)
{
    lines_->Add(lines);
}

std::size_t SummaryWorkbook::Finish()
{
    if (thread_.joinable()) {
        finished_ = true;
        lines_->End();
        thread_.join();
    }
    if (failure_) std::rethrow_exception(failure_);
    return left_;
}

} // namespace nelin
