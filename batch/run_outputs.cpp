/*
 * Gives a run's log and CSV bytes, and wraps the optional picture module so that a run without
 * pictures still has charts to put its points into.
 */
#include "batch/run_outputs.h"

#include "app/parameter_fields.h"
#include "output/csv_text.h"
#include "output/log_file.h"

namespace nelin {

std::string SavedLogBytes(const BatchResult& result)
{
    return LogFileBytes(LogText(result.log.lines));
}

std::string CsvBytes(const BatchResult& result)
{
    // Without samples the CSV is made from empty buffers, with -1 as the last sample.
    if (!result.samples) return SamplesCsv(SampleBuffers{}, -1);
    return SamplesCsv(*result.samples, result.lastSample);
}

Pictures::Pictures(bool wanted, const PicturesMaker& make, const BatchOptions& options) : options_(options)
{
    if (wanted) pictures_ = make(options.width, options.height);
}

RunCharts Pictures::Charts()
{
    return pictures_ ? pictures_->Charts() : RunCharts{&none_, &none_, &none_, &none_};
}

void Pictures::Save(const std::string& prefix, Durability durability)
{
    pictures_->Save(prefix, options_.format, options_.extension, durability);
}

} // namespace nelin
