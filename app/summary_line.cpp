/*
 * Builds the CSV lines of a run summary: a header of the fixed columns, optionally followed by
 * measurement and note columns, and one row per run whose cells line up with it. A skipped row
 * leaves the parameter cells empty. The sample and measurement cells stay empty when there is
 * nothing to show, so each row keeps the header's column positions.
 */
#include "app/summary_line.h"

#include "app/parameter_fields.h"
#include "output/csv_text.h"

namespace nelin {

std::string SummaryHeaderLine(const std::vector<std::string>& noteColumns, bool measured)
{
    // Cuts the trailing CR LF so the extra columns can be appended before the line end.
    std::string header(SummaryHeader.substr(0, SummaryHeader.size() - 2));
    if (measured) header += "," + std::string(MeasurementColumns);
    for (const std::string& column : noteColumns) header += ',' + CsvField(column);
    return header + "\r\n";
}

std::string SummaryLine(std::size_t line, const BatchRun& run, std::string_view outcome, std::string_view message,
                        const BatchResult& result, const std::vector<std::string>& notes, bool measured,
                        const Measurement* measurement)
{
    std::string text = std::to_string(line);
    if (outcome == SkippedOutcome) {
        // Not run: no parameters to show.
        text += std::string(ParameterFields.size() + 1, ',') + ',';
    } else {
        for (const ParameterField& field : ParameterFields) text += ',' + CsvField(run.fields.*field.text);
        text += run.diode ? ",1," : ",0,";
    }
    text += std::string(outcome) + ',' + CsvField(message) + ',';
    if (result.samples && result.lastSample >= 0) {
        const auto last = static_cast<std::size_t>(result.lastSample);
        AppendShortest(text, result.samples->UcSamples[last]);
        text += ',';
        AppendShortest(text, result.samples->IcSamples[last]);
    } else {
        // Without a last sample, the Uc_V and Ic_A cells both stay empty; this one comma separates
        // them.
        text += ',';
    }
    if (measured) {
        const auto number = [&text](const std::optional<double>& value) {
            text += ',';
            if (value) AppendShortest(text, *value);
        };
        if (measurement) {
            number(measurement->period);
            number(measurement->frequency);
            number(measurement->ucAmplitude);
            number(measurement->icAmplitude);
            number(measurement->growth);
            text += ',';
            if (measurement->growth) text += TrendWord(*measurement->growth);
        } else {
            // Six commas stand for the five numbers and the trend cell, matching the filled
            // branch.
            text += ",,,,,,";
        }
    }
    for (const std::string& note : notes) text += ',' + CsvField(note);
    return text + "\r\n";
}

} // namespace nelin
