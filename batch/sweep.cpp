#include "batch/sweep.h"

namespace nelin {

SweepRows::SweepRows(const BatchRun& base, std::vector<SweepAxis> axes) : base_(base), axes_(std::move(axes))
{
    for (std::size_t a = 0; a < axes_.size(); ++a) {
        for (std::size_t b = 0; b < a; ++b) {
            if (axes_[a].field == axes_[b].field) {
                throw UsageError("voľba --sweep: pole " + axes_[a].option + " je v nej dvakrát");
            }
        }
        count_ *= axes_[a].values.size();
        if (count_ > MaxSweepRuns) throw UsageError("voľba --sweep: mriežka dáva viac ako 100000 behov");
    }
}

bool SweepRows::Next(TableRow& row)
{
    if (next_ >= count_) return false;
    row = TableRow{};
    row.line = next_ + 1;
    row.run = base_;
    // The first axis changes slowest.
    std::size_t index = next_, stride = count_;
    for (const SweepAxis& axis : axes_) {
        stride /= axis.values.size();
        row.run.fields.*axis.field = axis.values[index / stride];
        index %= stride;
    }
    ++next_;
    return true;
}

} // namespace nelin
