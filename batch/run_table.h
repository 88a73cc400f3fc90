#pragma once
// Tables of runs as spreadsheets write them: a header naming the columns,
// then one run a row, read one row at a time.

#include "batch/batch_run.h"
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
};

// The header names the columns steps, step, uo, r, l, c, uc and diode, in
// any order and case, with blanks around them and a unit in brackets after
// them ("step [s]") as a spreadsheet may write them. A missing column or an
// empty cell takes the value of the base run; a row of empty cells is
// skipped like a blank line. The cells are separated by "," or, when the
// header line is written so, by ";", and then a decimal comma in a
// parameter's cell reads as the point. `diode` is 1/0, true/false, áno/nie,
// ano/nie, pravda/nepravda or yes/no, in any case.
class RunTableReader {
public:
    // Reads the header. Throws UsageError for a header that names a column
    // twice or none that is known, CsvError and FileError.
    RunTableReader(ByteSource& source, const BatchRun& base);

    // The next row; false after the last. Throws CsvError and FileError.
    bool Next(TableRow& row);

    // The header's columns that name nothing known, as written; they are
    // not read.
    const std::vector<std::string>& IgnoredColumns() const { return ignored_; }
    // The lines read so far.
    std::size_t Lines() const { return reader_.Lines(); }

private:
    CsvReader reader_;
    BatchRun base_;
    // For each column: the field it sets, the diode, or nothing.
    enum class Column { Field, Diode, Ignored };
    std::vector<std::pair<Column, FieldText>> columns_;
    std::vector<std::string> ignored_;
    CsvRecord record_;
};

// The rows of a whole table in memory, for tests and small tables.
std::vector<TableRow> ReadRunTable(std::string_view csv, const BatchRun& base);

// The column's name in a header cell: without blanks around it and without
// a unit in brackets after it, in lower case.
std::string ColumnName(std::string_view cell);

} // namespace nelin
