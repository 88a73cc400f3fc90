#pragma once
// What a column of a table of runs means, from its header cell as a
// spreadsheet or a person writes it: a parameter (by its option name or the
// window's label, in any case, with or without diacritics, with its unit
// in [...] or (...), a prefixed unit applied to the cells), the diode box,
// a note that is carried along, or a column that looks like a parameter
// and refuses the table rather than be ignored.

#include "model/parameters.h"

#include <string>
#include <string_view>

namespace nelin {

struct ColumnMeaning {
    enum class Kind { Field, Diode, Note, Refused };
    Kind kind = Kind::Note;
    // For a field: where its text goes, and the power of ten its unit's
    // prefix gives its cells (3 for kΩ, -6 for µF).
    std::string ParameterFieldTexts::*field = nullptr;
    int exponent = 0;
    // The option name of a field's or the diode's column ("r"), the key two
    // columns must not share.
    std::string_view option;
    // For a refused column: why, in Slovak, to follow the column's name.
    std::string refusal;
};

ColumnMeaning ReadColumn(std::string_view headerCell);

// A cell without the blanks (spaces and tabs) around it.
std::string_view TrimmedCell(std::string_view text);

// The cell's number text with its decimal point moved by `exponent`
// places: "1" by 3 is "1000", "2.5" by -6 is "0.0000025", "1e-3" by 3 is
// "1e0". A text that is no plain decimal number stays as it is (the run
// then reports it as the field does).
std::string ShiftDecimalPoint(std::string_view text, int exponent);

} // namespace nelin
