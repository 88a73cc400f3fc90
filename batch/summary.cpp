#include "batch/summary.h"

#include "app/parameter_fields.h"
#include "output/csv_text.h"

namespace nelin {

std::string SummaryLine(std::size_t line, const BatchRun& run, std::string_view outcome, std::string_view message,
                        const BatchResult& result)
{
    std::string text = std::to_string(line);
    for (const ParameterField& field : ParameterFields) text += ',' + CsvField(run.fields.*field.text);
    text += run.diode ? ",1," : ",0,";
    text += std::string(outcome) + ',' + CsvField(message) + ',';
    if (result.lastSample >= 0) {
        const auto last = static_cast<std::size_t>(result.lastSample);
        AppendShortest(text, result.samples.UcSamples[last]);
        text += ',';
        AppendShortest(text, result.samples.IcSamples[last]);
    } else {
        text += ',';
    }
    return text + "\r\n";
}

Summary::Summary(const std::string& name) : file_(name)
{
    file_.Append(SummaryHeader);
}

void Summary::Append(std::size_t line, const BatchRun& run, std::string_view outcome, std::string_view message,
                     const BatchResult& result)
{
    file_.Append(SummaryLine(line, run, outcome, message, result));
}

} // namespace nelin
