#pragma once
// Sweeps of a parameter without writing a table: --sweep NAME=FROM:TO:STEP
// or NAME=V1,V2,..., once or twice (a grid, the first name slowest), their
// rows run as a table's rows are.

#include "app/sweep_values.h"
#include "batch/run_table.h"
#include "output/sweep_charts.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nelin {

// The rows of a sweep over one or two axes: the base run with the axes'
// values, numbered from 1; the first axis changes slowest.
class SweepRows : public RowSource {
public:
    // Throws UsageError for more than MaxSweepRuns runs or an axis twice.
    SweepRows(const BatchRun& base, std::vector<SweepAxis> axes);
    bool Next(TableRow& row) override;
    std::size_t Count() const { return count_; }
    // The axes' values, texts and numbers, held once for the rows and the
    // pictures: taken when the rows are done, they make none any more.
    std::vector<SweptValues> TakeValues() { return std::move(values_); }

private:
    BatchRun base_;
    std::vector<std::string ParameterFieldTexts::*> fields_;
    std::vector<SweptValues> values_;
    std::size_t count_ = 1, next_ = 0;
};

} // namespace nelin
