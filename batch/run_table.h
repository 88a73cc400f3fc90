#pragma once
// Tables of runs as spreadsheets write them: a header naming the columns,
// then one run a row, read one row at a time.

#include "app/batch_run.h"
#include "batch/table_columns.h"
#include "output/csv_text.h"
#include "platform/byte_source.h"

#include <string>
#include <string_view>
#include <vector>

namespace nelin {

// One row of a table of runs: the run, or why the row cannot be run.
struct TableRow {
    std::size_t line = 0; // the line of the table's file the row begins on
    BatchRun run;
    std::string error; // empty when the row can be run
    // A row with notes and no parameter: listed, not run.
    bool skipped = false;
    // The cells of the note columns, in their order.
    std::vector<std::string> notes;
};

// Where the rows of runs come from: a table, or a sweep.
class RowSource {
public:
    virtual ~RowSource() = default;
    // The next row; false after the last.
    virtual bool Next(TableRow& row) = 0;
};

// The header names the parameters' columns as ReadColumn reads them, in
// any order. A missing column or an empty cell takes the value of the base
// run; a row of empty cells is skipped like a blank line, and a row with
// notes but no parameter is listed as skipped. The cells are separated by
// ",", ";" or a tab, whichever the header line holds most of; a decimal
// comma in a parameter's cell reads as the point where the separator is
// not the comma, and in a quoted cell of a comma table unless it could
// separate thousands ("1,000"). A unit's prefix moves the cell's decimal
// point. `diode` is 1/0, true/false, áno/nie, ano/nie, pravda/nepravda or
// yes/no, in any case.
class RunTableReader : public RowSource {
public:
    // Reads the header. Throws UsageError for a header that names a column
    // twice or none that is known, or holds a column that looks like a
    // parameter and is none, CsvError and FileError.
    RunTableReader(ByteSource& source, const BatchRun& base);

    // The next row; false after the last. Throws CsvError and FileError.
    bool Next(TableRow& row) override;

    // The header's note columns, as written; they are not read but carried
    // into the summary.
    const std::vector<std::string>& IgnoredColumns() const { return ignored_; }
    // The lines read so far.
    std::size_t Lines() const { return reader_.Lines(); }

private:
    CsvReader reader_;
    BatchRun base_;
    std::vector<ColumnMeaning> columns_;
    std::vector<std::string> ignored_;
    CsvRecord record_;
};

// The rows of a whole table in memory, for tests and small tables.
std::vector<TableRow> ReadRunTable(std::string_view csv, const BatchRun& base);


} // namespace nelin
