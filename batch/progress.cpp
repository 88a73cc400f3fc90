/*
 * Shows a one-line row count, speed and time left on standard error, but only for more than five
 * rows when standard error is a terminal. Each Step redraws the line in place at most every 100
 * ms, plus always on the last row, and Clear erases it.
 */
#include "batch/progress.h"

#include <cstdio>

namespace nelin {

Progress::Progress(Console& console, std::size_t total)
    : console_(console), total_(total), shown_(total > 5 && console.ErrIsTerminal()), start_(Clock::now()),
      last_(start_)
{
}

void Progress::Step()
{
    ++done_;
    if (!shown_) return;
    const Clock::time_point now = Clock::now();
    if (now - last_ < std::chrono::milliseconds(100) && done_ < total_) return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = seconds > 0 ? static_cast<double>(done_) / seconds : 0;
    // For example, 50 of 200 rows done in 10 s gives 5 rows/s and 30 s left.
    const double left = rate > 0 ? static_cast<double>(total_ - done_) / rate : 0;
    // Whole numbers only: no decimal separator that a locale could change.
    char line[160];
    std::snprintf(line, sizeof line, "\r%zu/%zu riadkov, %.0f riadkov/s, zostáva %.0f s\033[K", done_, total_, rate,
                  left);
    console_.Err(line);
    onScreen_ = true;
}

void Progress::Clear()
{
    if (onScreen_) console_.Err("\r\033[K");
    onScreen_ = false;
}

} // namespace nelin
