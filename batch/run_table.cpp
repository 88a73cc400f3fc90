#include "batch/run_table.h"

#include "app/parameter_fields.h"

#include <algorithm>
#include <array>

namespace nelin {
namespace {

constexpr std::string_view DiodeColumn = "diode";
constexpr std::string_view Blanks = " \t";

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

bool AllEmpty(const std::vector<std::string>& cells)
{
    return std::all_of(cells.begin(), cells.end(), [](const std::string& cell) { return Trimmed(cell).empty(); });
}

} // namespace

std::string ColumnName(std::string_view cell)
{
    std::string_view name = Trimmed(cell);
    if (!name.empty() && name.back() == ']') {
        const std::size_t open = name.rfind('[');
        if (open != std::string_view::npos) name = Trimmed(name.substr(0, open));
    }
    return LowerCase(name);
}

RunTableReader::RunTableReader(ByteSource& source, const BatchRun& base) : reader_(source, 0), base_(base)
{
    // The header is the first record that is not empty.
    bool header = false;
    while ((header = reader_.Next(record_)) && AllEmpty(record_.cells)) {
    }
    if (!header) return;
    std::vector<std::string> seen;
    bool known = false;
    for (const std::string& cell : record_.cells) {
        const std::string name = ColumnName(cell);
        const auto field = std::find_if(ParameterFields.begin(), ParameterFields.end(),
                                        [&name](const ParameterField& f) { return f.option == name; });
        const bool diode = name == DiodeColumn;
        if (field == ParameterFields.end() && !diode) {
            ignored_.push_back(cell);
            columns_.emplace_back(Column::Ignored, nullptr);
            continue;
        }
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            throw UsageError("tabuľka, riadok " + std::to_string(record_.line) + ": stĺpec „" + name +
                             "“ je v hlavičke dvakrát");
        }
        seen.push_back(name);
        known = true;
        columns_.emplace_back(diode ? Column::Diode : Column::Field, diode ? nullptr : field->text);
    }
    if (!known) {
        throw UsageError("tabuľka, riadok " + std::to_string(record_.line) +
                         ": hlavička nemenuje ani jeden zo stĺpcov steps, step, uo, r, l, c, uc, diode");
    }
}

bool RunTableReader::Next(TableRow& row)
{
    while (reader_.Next(record_)) {
        if (AllEmpty(record_.cells)) continue;
        row.line = record_.line;
        row.run = base_;
        row.error.clear();
        const std::vector<std::string>& cells = record_.cells;
        if (cells.size() != columns_.size()) {
            row.error = "riadok má " + std::to_string(cells.size()) + " polí, hlavička " +
                        std::to_string(columns_.size());
            return true;
        }
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const auto [kind, field] = columns_[c];
            if (kind == Column::Ignored || Trimmed(cells[c]).empty()) continue;
            if (kind == Column::Field) {
                std::string text = cells[c];
                if (reader_.Separator() == ';') std::replace(text.begin(), text.end(), ',', '.');
                row.run.fields.*field = std::move(text);
                continue;
            }
            const std::optional<bool> ticked = DiodeWordTicked(Trimmed(cells[c]));
            if (!ticked) {
                row.error = "stĺpec diode: „" + QuotedText(cells[c]) + "“ nie je áno ani nie (" +
                            std::string(DiodeWordsHint) + ")";
                return true;
            }
            row.run.diode = *ticked;
        }
        return true;
    }
    return false;
}

std::vector<TableRow> ReadRunTable(std::string_view csv, const BatchRun& base)
{
    TextSource source(csv);
    RunTableReader reader(source, base);
    std::vector<TableRow> rows;
    TableRow row;
    while (reader.Next(row)) rows.push_back(row);
    return rows;
}

} // namespace nelin
