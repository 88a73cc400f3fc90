#include "batch/run_outputs.h"

#include "app/parameter_fields.h"
#include "output/csv_text.h"
#include "output/log_file.h"

namespace nelin {

bool Produced(const BatchResult& result)
{
    return result.ran && (result.outcome == BatchOutcome::Ok || result.outcome == BatchOutcome::Fault);
}

std::string SavedLogBytes(const BatchResult& result)
{
    return LogFileBytes(LogText(result.log.lines));
}

std::string CsvBytes(const BatchResult& result)
{
    return SamplesCsv(result.samples, result.lastSample);
}

Measurement Measured(const BatchResult& result)
{
    const std::size_t count = result.lastSample >= 0 ? static_cast<std::size_t>(result.lastSample) + 1 : 0;
    return MeasureRun(result.samples.TimeSamples.data(), result.samples.UcSamples.data(),
                      result.samples.IcSamples.data(), count);
}

std::string Named(const BatchResult& result, std::string_view prefix)
{
    for (const ParameterField& field : ParameterFields) {
        if (field.text == result.failedField) return std::string(prefix) + std::string(field.option) + ": " + result.message;
    }
    return result.message;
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
