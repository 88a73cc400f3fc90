#pragma once
// What a run gives to write, for single runs and tables alike: whether it
// has files, the log's and the CSV's bytes, its message naming the field,
// and the charts its pictures are drawn from.

#include "app/measurement.h"
#include "app/batch_run.h"
#include "batch/command_line.h"
#include "batch/console.h"

#include <memory>
#include <string>
#include <string_view>

namespace nelin {


// The bytes "Ulož" writes for the run's log, and its samples as CSV.
std::string SavedLogBytes(const BatchResult& result);
std::string CsvBytes(const BatchResult& result);



// The charts of the runs: drawn when pictures are asked for, else charts
// that keep nothing.
class Pictures {
public:
    Pictures(bool wanted, const PicturesMaker& make, const BatchOptions& options);
    RunCharts Charts();
    // Writes PREFIXgraf1.EXT ... PREFIXgraf4.EXT. Throws FileError.
    void Save(const std::string& prefix, Durability durability = Durability::Flushed);

private:
    const BatchOptions& options_;
    std::unique_ptr<RunPictures> pictures_;
    DiscardingChart none_;
};

} // namespace nelin
