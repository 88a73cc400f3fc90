#pragma once
// Rows done, rows per second and the time left, on one line of a terminal:
// shown when standard error is one and there are more than five rows.

#include "batch/console.h"

#include <chrono>
#include <cstddef>

namespace nelin {

class Progress {
public:
    Progress(Console& console, std::size_t total);
    ~Progress() { Clear(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // One more row done; the line shows it at most every 100 ms, and after
    // the last row.
    void Step();
    // Takes the line away, so that a message can stand in its place.
    void Clear();
    std::size_t Done() const { return done_; }
    std::size_t Total() const { return total_; }

private:
    using Clock = std::chrono::steady_clock;
    Console& console_;
    std::size_t total_;
    std::size_t done_ = 0;
    bool shown_;
    bool onScreen_ = false;
    Clock::time_point start_, last_;
};

} // namespace nelin
