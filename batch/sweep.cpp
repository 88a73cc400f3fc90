/*
 * Walks a grid of sweep values as numbered table rows. The constructor refuses a repeated field or
 * too many runs, and Next decodes a running index into one value per axis.
 */
#include "batch/sweep.h"

#include "app/field_sweep.h"

namespace nelin {

SweepRows::SweepRows(const BatchRun& base, std::vector<SweepAxis> axes) : base_(base)
{
    for (std::size_t a = 0; a < axes.size(); ++a) {
        for (std::size_t b = 0; b < a; ++b) {
            if (axes[a].field == axes[b].field) {
                throw UsageError("voľba --sweep: pole " + axes[a].option + " je v nej dvakrát");
            }
        }
        count_ *= axes[a].values.size();
        if (count_ > MaxSweepRuns) throw UsageError("voľba --sweep: mriežka dáva viac ako 100000 behov");
    }
    for (SweepAxis& axis : axes) {
        fields_.push_back(axis.field);
        values_.push_back(ValuesOf(std::move(axis)));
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
    for (std::size_t a = 0; a < fields_.size(); ++a) {
        const std::vector<std::string>& texts = values_[a].texts;
        stride /= texts.size();
        // Example: with axes of 3 and 4 values and index 5, stride 4 picks value 1 of the first
        // axis, then 5 % 4 = 1 picks value 1 of the second.
        row.run.fields.*fields_[a] = texts[index / stride];
        index %= stride;
    }
    ++next_;
    return true;
}

} // namespace nelin
