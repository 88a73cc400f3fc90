#pragma once
// The seven entry fields in one table: which field holds which quantity, its
// key filter, its label and hint, the text it starts with, and the name the
// command line and tables of runs give it. The window, the command-line
// program and the tests all read the fields from here.

#include "app/key_filter.h"
#include "model/parameters.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace nelin {

struct ParameterField {
    std::string_view edit;        // the control: "Edit1" ... "Edit7"
    std::string_view labelWidget; // the label's control
    std::string_view label;       // the label beside it
    std::string_view hint;        // default and range, shown on hover
    std::string_view defaultText; // the text at start-up
    std::string_view option;      // command-line option and table column
    std::string_view range;       // the values the range check takes
    FieldFilter filter;
    std::string ParameterFieldTexts::*text; // where its text is read into
};

inline constexpr std::array<ParameterField, 7> ParameterFields{{
    {"Edit1", "Label1", "počet krokov:", "500 <1; 1000>", "500", "steps",
     "celé číslo najviac 1000; 0 a menej: bez krokov", FieldFilter::Count, &ParameterFieldTexts::StepCount},
    {"Edit2", "Label11", "veľkosť kroku [s]:", "0.0001 (0; 0.0001>", "0.0001", "step",
     "<-0.00010001; 0.00010001) okrem 0; krok nad 0.0001 sa zníži na 0.0001", FieldFilter::SignedDecimal,
     &ParameterFieldTexts::StepSize},
    {"Edit3", "Label3", "Uo [V]:", "0.12 <-10; 10>", "0.12", "uo",
     "<-10; 10>", FieldFilter::SignedDecimal, &ParameterFieldTexts::Uo},
    {"Edit4", "Label4", "R [ohm]:", "1000 (0; 10000>", "1000", "r",
     "<0; 10000>", FieldFilter::UnsignedDecimal, &ParameterFieldTexts::R},
    {"Edit5", "Label5", "L [H]:", "0.01 (0; 1>", "0.01", "l",
     "<0; 10000>", FieldFilter::UnsignedDecimal, &ParameterFieldTexts::L},
    {"Edit6", "Label6", "C [F]:", "0.0001 (0; 1>", "0.0001", "c",
     "<0; 10000>", FieldFilter::SignedDecimal, &ParameterFieldTexts::C},
    {"Edit7", "Label7", "Uc [V]:", "0.1 <-10; 10>", "0.1", "uc",
     "<-10; 10>", FieldFilter::SignedDecimal, &ParameterFieldTexts::Uc0},
}};

// The field's quantity, as a screen reader and the command line's help
// name it: its label without the closing colon.
constexpr std::string_view FieldQuantity(const ParameterField& field)
{
    return field.label.substr(0, field.label.size() - 1);
}

// The longest text a field takes. No number needs more; a longer paste is
// refused whole and the field keeps its text, for a field with millions of
// characters would make the window lay them out at every blink of the caret.
inline constexpr int MaxFieldTextLength = 10'000;

// ASCII letters and Á in lower case, as names and words of tables and
// addresses are compared.
std::string LowerCase(std::string_view text);

// A word for the diode box's state, as tables and addresses write it: 1/0,
// true/false, áno/nie, ano/nie, pravda/nepravda, yes/no, in any case;
// nothing for any other word.
std::optional<bool> DiodeWordTicked(std::string_view word);
inline constexpr std::string_view DiodeWordsHint = "1/0, true/false, áno/nie, pravda/nepravda, yes/no";

// The texts the fields hold at start-up.
ParameterFieldTexts DefaultFieldTexts();

// The parameters at start-up: the start texts of the fields read as a
// press reads them, without the diode.
SimulationParameters DefaultParameters();

} // namespace nelin
