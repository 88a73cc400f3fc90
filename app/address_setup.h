#pragma once
// A run's setup in a page's address: the seven fields and the diode box
// as the fragment after "#", with the names the command line and tables
// use ("steps=1000&uo=0.15&diode=1"). A teacher hands the address out;
// opening it fills the fields as if each text were typed into its field.

#include "app/parameter_fields.h"

#include <string>
#include <string_view>
#include <vector>

namespace nelin {

struct AddressSetup {
    ParameterFieldTexts fields = DefaultFieldTexts(); // fields not named keep their start texts
    bool diode = false;
    // The entries that were left out, as written: an unknown name, a text
    // the field does not take, a word that is no diode state, broken
    // percent-encoding.
    std::vector<std::string> leftOut;
};

// The setup a fragment (without "#") names. Entries are separated by "&",
// names and texts percent-encoded; a name given twice takes its last text.
// A text goes into its field whole, as if typed into the empty field
// (FieldTakesTyping), or not at all.
AddressSetup ReadAddressSetup(std::string_view fragment);

// The fragment of a setup: the fields whose text differs from the start
// text, in the fields' order, then "diode=1" when the box is ticked;
// empty for the start setup.
std::string AddressFragment(const ParameterFieldTexts& fields, bool diode);

// What the page says of the entries left out, in Slovak; empty for none.
std::string LeftOutNote(const std::vector<std::string>& leftOut);

} // namespace nelin
