#include "batch/batch_run.h"

#include "model/circuit.h"
#include "output/csv_text.h"
#include "output/messages.h"
#include "platform/errors.h"

#include <algorithm>

namespace nelin {

const char* OutcomeName(BatchOutcome outcome)
{
    switch (outcome) {
    case BatchOutcome::Ok:
        return "ok";
    case BatchOutcome::Range:
        return "range";
    case BatchOutcome::Conversion:
        return "conversion";
    case BatchOutcome::File:
        return "file";
    case BatchOutcome::Fault:
        break;
    }
    return "fault";
}

BatchResult RunBatch(const BatchRun& run, const RunCharts& charts)
{
    BatchResult result;
    RunState state;
    state.Parameters = DefaultParameters();
    state.Parameters.DiodeMode = DiodeModeFor(run.diode);
    const bool full = run.stepping <= 0;
    PressResult press;
    for (std::int32_t i = 0; i < (full ? 1 : run.stepping); ++i) {
        press = full ? PressFullRun(state, run.fields, run.diode, result.log, charts)
                     : PressStep(state, run.fields, run.diode, result.log, charts);
        if (press.outcome != PressOutcome::Ok) break;
    }
    result.outcome = press.outcome;
    result.message = MessageText(press);
    ShownSamples shown = CompletedSamples(state, press);
    result.samples = shown.samples;
    result.lastSample = shown.last;
    return result;
}

} // namespace nelin

namespace nelin {
namespace {

std::string Lower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

constexpr std::string_view DiodeColumn = "diode";

// "1", "true" or "áno" ticks the box, "0", "false" or "nie" leaves it empty.
bool ReadDiode(const std::string& text, std::string& error)
{
    const std::string value = Lower(Trimmed(text));
    if (value == "1" || value == "true" || value == "áno") return true;
    if (value == "0" || value == "false" || value == "nie") return false;
    error = "'" + text + "' is not a valid boolean value";
    return false;
}

} // namespace

std::vector<TableRow> ReadRunTable(std::string_view csv, const BatchRun& base)
{
    std::vector<std::vector<std::string>> rows;
    try {
        rows = ParseCsv(csv);
    } catch (const Error& error) {
        throw UsageError(std::string("tabuľka: ") + error.what());
    }
    if (rows.empty()) return {};
    // Each column: the member of the field texts it sets, or none for the
    // diode column.
    std::vector<std::string ParameterFieldTexts::*> columns;
    std::vector<std::string> seen;
    for (const std::string& cell : rows.front()) {
        const std::string name = Lower(Trimmed(cell));
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            throw UsageError("tabuľka: stĺpec „" + name + "“ je v hlavičke dvakrát");
        }
        seen.push_back(name);
        const auto field = std::find_if(ParameterFields.begin(), ParameterFields.end(),
                                        [&name](const ParameterField& f) { return f.option == name; });
        if (field != ParameterFields.end()) columns.push_back(field->text);
        else if (name == DiodeColumn) columns.push_back(nullptr);
        else throw UsageError("tabuľka: neznámy stĺpec „" + name + "“");
    }
    std::vector<TableRow> table;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const std::vector<std::string>& cells = rows[r];
        if (cells.size() == 1 && Trimmed(cells.front()).empty()) continue;
        TableRow row;
        row.number = table.size() + 1;
        row.run = base;
        if (cells.size() != columns.size()) {
            row.error = "riadok má " + std::to_string(cells.size()) + " polí, hlavička " +
                        std::to_string(columns.size());
        }
        for (std::size_t c = 0; c < cells.size() && row.error.empty(); ++c) {
            if (Trimmed(cells[c]).empty()) continue;
            if (columns[c]) row.run.fields.*columns[c] = cells[c];
            else row.run.diode = ReadDiode(cells[c], row.error);
        }
        table.push_back(std::move(row));
    }
    return table;
}

} // namespace nelin
