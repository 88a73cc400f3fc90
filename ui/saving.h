#pragma once
// "Ulož" from the window: the local clock, the charts' pictures and the log
// box's text, and the files they are written to.

#include "app/press.h"

#include <QDateTime>

#include <array>
#include <functional>

namespace nelin {

class ChartWidget;
class MemoLog;

// The local clock; tests hand in their own.
using LocalClock = std::function<QDateTime()>;

// The clock's date and time as the names of saved files take them.
LocalTimeSource LocalTimeOf(LocalClock clock);

// The window's side of a save: each chart drawn afresh as a BMP at the zoom
// in force, the log box's whole text, and files created or replaced whole.
class WindowSaveTarget : public SaveTarget {
public:
    WindowSaveTarget(const std::array<ChartWidget*, 4>& charts, const MemoLog& log) : charts_(charts), log_(log) {}
    std::string ChartPicture(int number) override;
    std::string LogText() override;
    void WriteFile(const std::string& name, std::string_view bytes) override;

private:
    std::array<ChartWidget*, 4> charts_;
    const MemoLog& log_;
};

} // namespace nelin
