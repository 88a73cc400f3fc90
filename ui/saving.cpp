/*
 * Connects the save press to the window: pictures come from the chart widgets, text from the log
 * box, and files are written whole.
 */
#include "ui/saving.h"

#include "platform/atomic_file.h"
#include "ui/chart_widget.h"
#include "ui/memo_log.h"

namespace nelin {

LocalTimeSource LocalTimeOf(LocalClock clock)
{
    // The clock is read afresh on every call of the source.
    return [clock = std::move(clock)] {
        const QDateTime now = clock();
        const QDate date = now.date();
        const QTime time = now.time();
        return LocalTime{date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
    };
}

std::string WindowSaveTarget::ChartPicture(int number)
{
    // Chart numbers start at 1; at() throws std::out_of_range for any number outside 1 to 4.
    const QByteArray bytes = charts_.at(static_cast<std::size_t>(number - 1))->BitmapBytes();
    return bytes.toStdString();
}

std::string WindowSaveTarget::LogText()
{
    return log_.WholeText().toStdString();
}

void WindowSaveTarget::WriteFile(const std::string& name, std::string_view bytes)
{
    WriteWholeFile(name, bytes);
}

} // namespace nelin
