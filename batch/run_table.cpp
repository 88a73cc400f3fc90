/*
 * Reads a table of runs one record at a time. The constructor skips blank records to reach the
 * header and maps each header cell through ReadColumn. Next turns each later non-blank record into
 * a TableRow built on the base run, putting a row's first problem in its error instead of
 * throwing. ReadRunTable runs the same reader over text held in memory.
 */
#include "batch/run_table.h"

#include "app/parameter_fields.h"
#include "batch/table_text.h"

#include <algorithm>
#include <array>

namespace nelin {
namespace {

bool AllEmpty(const std::vector<std::string>& cells)
{
    // Cells are trimmed of spaces and tabs, so a spreadsheet's line of bare separators counts as
    // blank.
    return std::all_of(cells.begin(), cells.end(), [](const std::string& cell) { return TrimmedCell(cell).empty(); });
}

} // namespace

RunTableReader::RunTableReader(ByteSource& source, const BatchRun& base) : reader_(source, 0), base_(base)
{
    // The header is the first record that is not empty.
    bool header = false;
    while ((header = reader_.Next(record_)) && AllEmpty(record_.cells)) {
    }
    if (!header) return;
    const std::string where = "tabuľka, riadok " + std::to_string(record_.line) + ": ";
    std::vector<std::string_view> seen;
    bool known = false;
    for (const std::string& cell : record_.cells) {
        ColumnMeaning meaning = ReadColumn(cell);
        switch (meaning.kind) {
        case ColumnMeaning::Kind::Refused:
            throw UsageError(where + "stĺpec „" + QuotedText(cell) + "“ " + meaning.refusal);
        case ColumnMeaning::Kind::Note:
            ignored_.push_back(cell);
            break;
        case ColumnMeaning::Kind::Field:
        case ColumnMeaning::Kind::Diode:
            // Options are compared, not header texts, so "R" and "r [kΩ]" in one header are the
            // same column twice.
            if (std::find(seen.begin(), seen.end(), meaning.option) != seen.end()) {
                throw UsageError(where + "stĺpec „" + std::string(meaning.option) + "“ je v hlavičke dvakrát");
            }
            seen.push_back(meaning.option);
            known = true;
            break;
        }
        // Each cell gets an entry, notes included, so columns_ matches a row's cells by index.
        columns_.push_back(std::move(meaning));
    }
    if (!known) {
        throw UsageError(where + "hlavička nemenuje ani jeden zo stĺpcov steps, step, uo, r, l, c, uc, diode");
    }
}

namespace {

// "1,000", "12,500,000": a comma that may separate thousands.
bool MaySeparateThousands(std::string_view text)
{
    text = TrimmedCell(text);
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    const std::size_t comma = text.find(',');
    // A number of thousands begins with a digit other than 0.
    if (comma == 0 || comma > 3 || comma == std::string_view::npos || text[0] == '0') return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool atComma = i >= comma && (i - comma) % 4 == 0;
        if (atComma ? text[i] != ',' : (text[i] < '0' || text[i] > '9')) return false;
    }
    return (text.size() - comma) % 4 == 0;
}

} // namespace

bool RunTableReader::Next(TableRow& row)
{
    while (reader_.Next(record_)) {
        if (AllEmpty(record_.cells)) continue;
        row.line = record_.line;
        row.run = base_;
        // The caller may pass the same row again, so each field left over from the last row is
        // reset.
        row.error.clear();
        row.skipped = false;
        row.notes.clear();
        const std::vector<std::string>& cells = record_.cells;
        // A row of the wrong width is reported in the row, not thrown, so the rows after it still
        // run.
        if (cells.size() != columns_.size()) {
            row.error = "riadok má " + std::to_string(cells.size()) + " polí, hlavička " +
                        std::to_string(columns_.size());
            return true;
        }
        bool parameters = false;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const ColumnMeaning& column = columns_[c];
            if (column.kind == ColumnMeaning::Kind::Note) {
                row.notes.push_back(cells[c]);
                continue;
            }
            if (TrimmedCell(cells[c]).empty()) continue;
            parameters = true;
            // After an error, later cells are still read for their notes and for whether the row
            // has any parameter.
            if (!row.error.empty()) continue;
            if (column.kind == ColumnMeaning::Kind::Field) {
                std::string text = cells[c];
                // With any other separator a comma can only be a decimal one, so it goes straight
                // to the replace below.
                if (text.find(',') != std::string::npos && reader_.Separator() == ',') {
                    // Only a quoted cell holds a comma here.
                    if (MaySeparateThousands(text)) {
                        row.error = "stĺpec " + std::string(column.option) + ": „" + QuotedText(text) +
                                    "“ môže byť desatinné číslo aj tisíce; napíšte ho s bodkou";
                        continue;
                    }
                }
                std::replace(text.begin(), text.end(), ',', '.');
                // Example: "2,2" under "C [µF]" becomes "2.2", and exponent -6 turns it into
                // "0.0000022".
                row.run.fields.*column.field = ShiftDecimalPoint(text, column.exponent);
                continue;
            }
            const std::optional<bool> ticked = DiodeWordTicked(TrimmedCell(cells[c]));
            if (!ticked) {
                row.error = "stĺpec diode: „" + QuotedText(cells[c]) + "“ nie je áno ani nie (" +
                            std::string(DiodeWordsHint) + ")";
                continue;
            }
            row.run.diode = *ticked;
        }
        row.skipped = !parameters;
        return true;
    }
    return false;
}

std::vector<TableRow> ReadRunTable(std::string_view csv, const BatchRun& base)
{
    const std::unique_ptr<ByteSource> source = TableInUtf8(std::make_unique<TextSource>(csv));
    RunTableReader reader(*source, base);
    std::vector<TableRow> rows;
    TableRow row;
    while (reader.Next(row)) rows.push_back(row);
    return rows;
}

} // namespace nelin
