// A setup handed out in a page's address: read as if each text were typed
// into its field, written back as the fields change.
#include "app/address_setup.h"

#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <map>

namespace nelin {
namespace {

// One case: a fragment, the field texts it should leave where they differ from the start texts,
// the expected diode box, and the entries reported as not used.
struct AddressRow {
    const char* name;
    std::string fragment;
    std::map<std::string, std::string> fields; // by option name; the others keep their start texts
    bool diode;
    // In fragment order, decoded where percent decoding succeeds ("uo=1,5 & 2=3 #č" below), and
    // kept raw where it fails ("uo=%FF").
    std::vector<std::string> leftOut;
};

class Addresses : public testing::TestWithParam<AddressRow> {};

TEST_P(Addresses, FillTheFieldsAndTheBox)
{
    const AddressRow& row = GetParam();
    const AddressSetup setup = ReadAddressSetup(row.fragment);
    // Every field is checked, not only the named ones, so a value landing in the wrong field fails
    // through the field it changed.
    for (const ParameterField& field : ParameterFields) {
        const auto named = row.fields.find(std::string(field.option));
        // field.text points to a member of the field texts, so setup.fields.*field.text picks out
        // that field's text.
        EXPECT_EQ(setup.fields.*field.text, named == row.fields.end() ? std::string(field.defaultText) : named->second)
            << field.option;
    }
    EXPECT_EQ(setup.diode, row.diode);
    EXPECT_EQ(setup.leftOut, row.leftOut);
}

// The rows pin down these rules. Percent escapes are decoded in both name and value before
// matching, and names are case-sensitive. A refused entry leaves its field at the start text, or
// at an earlier accepted value of the same name, and when repeats are accepted the last wins. An
// empty value is accepted, while a name with no "=" is refused. 10000 characters are taken and
// 10001 refused.
INSTANTIATE_TEST_SUITE_P(Table, Addresses, testing::Values(
    AddressRow{"Empty", "", {}, false, {}},
    AddressRow{"Steps", "steps=1000", {{"steps", "1000"}}, false, {}},
    AddressRow{"Step", "step=0.00005", {{"step", "0.00005"}}, false, {}},
    AddressRow{"Uo", "uo=-0.15", {{"uo", "-0.15"}}, false, {}},
    AddressRow{"R", "r=5", {{"r", "5"}}, false, {}},
    AddressRow{"L", "l=1", {{"l", "1"}}, false, {}},
    AddressRow{"C", "c=.00001", {{"c", ".00001"}}, false, {}},
    AddressRow{"Uc", "uc=0.05", {{"uc", "0.05"}}, false, {}},
    AddressRow{"All", "steps=1000&step=0.00005&uo=0.15&r=500&l=0.5&c=0.00002&uc=-1&diode=1",
               {{"steps", "1000"}, {"step", "0.00005"}, {"uo", "0.15"}, {"r", "500"}, {"l", "0.5"}, {"c", "0.00002"},
                {"uc", "-1"}}, true, {}},
    AddressRow{"DiodeOn", "diode=1", {}, true, {}},
    AddressRow{"DiodeOff", "diode=0", {}, false, {}},
    AddressRow{"DiodeWord", "diode=%C3%81no", {}, true, {}},
    AddressRow{"DiodeNonsense", "diode=maybe", {}, false, {"diode=maybe"}},
    AddressRow{"LetterInSteps", "steps=5x0&uo=0.2", {{"uo", "0.2"}}, false, {"steps=5x0"}},
    AddressRow{"MinusInR", "r=-5", {}, false, {"r=-5"}},
    AddressRow{"MinusNotFirst", "uo=1-", {}, false, {"uo=1-"}},
    AddressRow{"TwoPoints", "uc=0.1.2", {}, false, {"uc=0.1.2"}},
    AddressRow{"ExponentIsNoKey", "step=1e-4", {}, false, {"step=1e-4"}},
    AddressRow{"PlusIsNoKey", "uo=+1", {}, false, {"uo=+1"}},
    AddressRow{"OverLong", "steps=" + std::string(10001, '1'), {}, false, {"steps=" + std::string(10001, '1')}},
    AddressRow{"LongestTaken", "steps=" + std::string(10000, '1'), {{"steps", std::string(10000, '1')}}, false, {}},
    AddressRow{"Unknown", "teacher=Novak&steps=7", {{"steps", "7"}}, false, {"teacher=Novak"}},
    AddressRow{"NoValue", "steps", {}, false, {"steps"}},
    AddressRow{"EmptyValue", "steps=", {{"steps", ""}}, false, {}},
    AddressRow{"RepeatedTakesTheLast", "uo=0.1&uo=0.2", {{"uo", "0.2"}}, false, {}},
    AddressRow{"RepeatedAfterARefusal", "uo=0.1&uo=x", {{"uo", "0.1"}}, false, {"uo=x"}},
    AddressRow{"PercentEncoded", "u%63=%2D0.5&st%65ps=1%30", {{"uc", "-0.5"}, {"steps", "10"}}, false, {}},
    AddressRow{"BrokenPercent", "uo=0.1%2", {}, false, {"uo=0.1%2"}},
    AddressRow{"NotUtf8", "uo=%FF", {}, false, {"uo=%FF"}},
    AddressRow{"EmptyEntries", "&&uo=0.3&", {{"uo", "0.3"}}, false, {}},
    AddressRow{"CaseMatters", "Steps=5", {}, false, {"Steps=5"}}),
    testing_support::RowName());

// Only fields differing from their start texts are written, in field order, and diode=1 is added
// only when the box is on.
TEST(AddressFragment, NamesWhatDiffersFromTheStartAndReadsBack)
{
    EXPECT_EQ(AddressFragment(DefaultFieldTexts(), false), "");
    EXPECT_EQ(AddressFragment(DefaultFieldTexts(), true), "diode=1");
    ParameterFieldTexts fields = DefaultFieldTexts();
    fields.StepCount = "1000";
    fields.Uc0 = "-0.05";
    EXPECT_EQ(AddressFragment(fields, true), "steps=1000&uc=-0.05&diode=1");
    // A pasted text of any kind is written so that it reads back as itself.
    fields.Uo = "1,5 & 2=3 #č";
    const std::string fragment = AddressFragment(fields, false);
    EXPECT_EQ(fragment, "steps=1000&uo=1%2C5%20%26%202%3D3%20%23%C4%8D&uc=-0.05");
    // The pasted text is escaped so that it reads back intact; because it is no number, it then
    // lands in leftOut whole.
    EXPECT_EQ(ReadAddressSetup(fragment).leftOut, std::vector<std::string>{"uo=1,5 & 2=3 #č"});
}

TEST(AddressFragment, LeftOutEntriesAreToldOnce)
{
    EXPECT_EQ(LeftOutNote({}), "");
    // Each entry is quoted and joined in the given order; an empty list gives an empty text.
    EXPECT_EQ(LeftOutNote({"steps=5x0", "teacher=Novak"}), "Z adresy sa nepoužilo: „steps=5x0“, „teacher=Novak“.");
}

} // namespace
} // namespace nelin
