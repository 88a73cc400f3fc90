/*
 * Checks the rules that keep each parameter field's text a number of its kind, both key by key and
 * for whole insertions. TypedCharacter turns a key into a character, and AcceptsTypedCharacter
 * judges that character. FieldTakesInsertion judges pastes and drops by length alone.
 * FieldTakesTyping judges a phone keyboard's insertion as if each of its characters were typed in
 * turn. Edits seen only as a before and an after text are reduced by ChangeBetween to one
 * insertion, which FieldTakesChange then judges either way. Lengths and positions are counted in
 * UTF-16 units throughout.
 */
#include "app/key_filter.h"

#include "app/parameter_fields.h"

#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace nelin {
namespace {

// One keystroke: the field's filter, the character typed, the text already there, whether it goes
// in at the start, and the expected decision.
struct KeyRow {
    const char* name;
    FieldFilter filter;
    char32_t typed;
    std::string text;
    bool atStart;
    bool accepted;
};

class KeyFilter : public testing::TestWithParam<KeyRow> {};

TEST_P(KeyFilter, Decides)
{
    const KeyRow& row = GetParam();
    EXPECT_EQ(AcceptsTypedCharacter(row.filter, row.typed, row.text, row.atStart), row.accepted);
}

constexpr auto Count = FieldFilter::Count;
constexpr auto Signed = FieldFilter::SignedDecimal;
constexpr auto Unsigned = FieldFilter::UnsignedDecimal;

// The rows pin down these rules. Count takes digits and Backspace only. Digits are taken anywhere,
// even before a minus. A point is taken only while the text has none, in signed and unsigned
// fields alike. A minus is taken only at the start of a signed field that has none yet. Blanks,
// comma, exponent letter, Enter, Escape, Ctrl codes and non-ASCII characters are all refused.
INSTANTIATE_TEST_SUITE_P(Table, KeyFilter, testing::Values(
    KeyRow{"CountDigit", Count, U'7', "500", false, true},
    KeyRow{"CountBackspace", Count, Backspace, "500", false, true},
    KeyRow{"CountLetter", Count, U'a', "500", false, false},
    KeyRow{"CountBlank", Count, U' ', "500", true, false},
    KeyRow{"CountMinus", Count, U'-', "", true, false},
    KeyRow{"CountPoint", Count, U'.', "", true, false},
    KeyRow{"SecondPoint", Signed, U'.', "0.12", false, false},
    KeyRow{"SecondPointAtStart", Signed, U'.', "0.12", true, false},
    KeyRow{"FirstPoint", Signed, U'.', "012", false, true},
    KeyRow{"MinusAtStart", Signed, U'-', "0.12", true, true},
    KeyRow{"MinusElsewhere", Signed, U'-', "0.12", false, false},
    KeyRow{"SecondMinusAtStart", Signed, U'-', "-0.12", true, false},
    KeyRow{"DigitBeforeMinus", Signed, U'5', "-0.12", true, true},
    KeyRow{"UnsignedMinus", Unsigned, U'-', "1000", true, false},
    KeyRow{"UnsignedPoint", Unsigned, U'.', "1000", false, true},
    KeyRow{"UnsignedSecondPoint", Unsigned, U'.', "10.5", false, false},
    KeyRow{"Comma", Signed, U',', "1", false, false},
    KeyRow{"Exponent", Signed, U'e', "1", false, false},
    KeyRow{"Enter", Signed, U'\r', "1", false, false},
    KeyRow{"Escape", Unsigned, U'\x1b', "1", false, false},
    KeyRow{"CtrlC", Signed, U'\x03', "1", false, false},
    KeyRow{"CtrlV", Count, U'\x16', "1", false, false},
    KeyRow{"CtrlX", Unsigned, U'\x18', "1", false, false},
    KeyRow{"NonAscii", Signed, U'č', "1", false, false}),
    testing_support::RowName());

// One key's facts and the character it should type; nullopt when it types nothing for a filter to
// judge.
struct TypedRow {
    const char* name;
    // The key's text, then flags; the first flag is set in the Ctrl rows, and both flags in the
    // row where Ctrl+Alt types a letter.
    KeyFacts key;
    std::optional<char32_t> typed;
};

class TypedKeys : public testing::TestWithParam<TypedRow> {};

// The character a key types, from the facts both front ends give.
TEST_P(TypedKeys, TypeTheirCharacter)
{
    EXPECT_EQ(TypedCharacter(GetParam().key), GetParam().typed);
}

// Backspace, Enter and Escape map to their control characters. Ctrl with a letter maps to that
// letter's control code in either case, so v and V both give 0x16. With the second flag also set,
// or with a digit, the key types its own text. Other named keys give nothing, as do a control or
// DEL character text, broken UTF-8, and more than one character.
INSTANTIATE_TEST_SUITE_P(Table, TypedKeys, testing::Values(
    TypedRow{"Digit", {"7"}, U'7'},
    TypedRow{"Letter", {"e"}, U'e'},
    TypedRow{"NonAscii", {"č"}, U'č'},
    TypedRow{"Astral", {"\U0001F600"}, U'\U0001F600'},
    TypedRow{"Backspace", {"Backspace"}, Backspace},
    TypedRow{"Enter", {"Enter"}, U'\r'},
    TypedRow{"Escape", {"Escape"}, U'\x1b'},
    TypedRow{"CtrlV", {"v", true}, U'\x16'},
    TypedRow{"CtrlShiftV", {"V", true}, U'\x16'},
    TypedRow{"CtrlAltLetterTypesTheLetter", {"e", true, true}, U'e'},
    TypedRow{"CtrlDigitTypesTheDigit", {"5", true}, U'5'},
    TypedRow{"Delete", {"Delete"}, std::nullopt},
    TypedRow{"ArrowLeft", {"ArrowLeft"}, std::nullopt},
    TypedRow{"Shift", {"Shift"}, std::nullopt},
    TypedRow{"ControlCharacterText", {"\x01"}, std::nullopt},
    TypedRow{"DeleteCharacterText", {"\x7f"}, std::nullopt},
    TypedRow{"BrokenUtf8", {"\xC3"}, std::nullopt},
    TypedRow{"TwoCharacters", {"ab"}, std::nullopt}),
    testing_support::RowName());

// A field of `length` characters, a selection whose ends may come in either order, the inserted
// text and the expected decision.
struct InsertionRow {
    const char* name;
    std::size_t length; // of the field's text, in ASCII characters
    std::size_t selectionStart, selectionEnd;
    std::string inserted;
    bool taken;
};

class Insertions : public testing::TestWithParam<InsertionRow> {};

// A paste or a drop is taken whole when the text it leaves fits the
// field, counted in UTF-16 units, and refused whole when not.
TEST_P(Insertions, FitOrAreRefusedWhole)
{
    const InsertionRow& row = GetParam();
    const std::string text(row.length, '1');
    // The text is built of ASCII digits, so its byte length equals its UTF-16 length.
    EXPECT_EQ(FieldTakesInsertion(FieldState{text, row.selectionStart, row.selectionEnd}, row.inserted), row.taken);
}

constexpr std::size_t Limit = MaxFieldTextLength;

// The new length is the old length, minus the selected units, plus the inserted units, and it must
// not exceed Limit. OverASelection gives Limit - 2 + 2 = Limit and is taken, while "222" would
// make Limit + 1. An astral character counts as 2, so it fits after Limit - 2 units but not after
// Limit - 1. A selection ending past the text replaces only its last 2 characters: 3 + Limit - 3 =
// Limit.
INSTANTIATE_TEST_SUITE_P(Table, Insertions, testing::Values(
    InsertionRow{"UpToTheLimit", 0, 0, 0, std::string(Limit, '2'), true},
    InsertionRow{"OnePastTheLimit", 0, 0, 0, std::string(Limit + 1, '2'), false},
    InsertionRow{"ToAFullField", Limit, 3, 3, "2", false},
    InsertionRow{"OverASelection", Limit, 3, 5, "22", true},
    InsertionRow{"OverASelectionMadeBackwards", Limit, 5, 3, "22", true},
    InsertionRow{"OverTooSmallASelection", Limit, 3, 5, "222", false},
    InsertionRow{"AstralCharactersCountTwice", Limit - 2, 0, 0, "\U0001F600", true},
    InsertionRow{"AstralCharacterPastTheLimit", Limit - 1, 0, 0, "\U0001F600", false},
    InsertionRow{"SelectionPastTheText", 5, 3, 99, std::string(Limit - 3, '2'), true}),
    testing_support::RowName());

// A field with its filter, text and selection, the text a phone keyboard inserts there, and
// whether it is taken.
struct TypingRow {
    const char* name;
    FieldFilter filter;
    std::string text;
    std::size_t selectionStart, selectionEnd;
    std::string inserted;
    bool taken;
};

class Typing : public testing::TestWithParam<TypingRow> {};

// What a phone's keyboard inserts goes in as the same characters typed at
// the caret would, or not at all.
TEST_P(Typing, GoesInAsTypedKeysWould)
{
    const TypingRow& row = GetParam();
    EXPECT_EQ(FieldTakesTyping(row.filter, FieldState{row.text, row.selectionStart, row.selectionEnd}, row.inserted),
              row.taken);
}

// Each inserted character is judged at its own place once the selection is gone. For example, "-5"
// over the whole of "0.12" puts the minus at the start of an empty text. Positions are UTF-16
// units, so the caret after the emoji is at 2, not 4. 9999 characters plus one fits the limit,
// plus two does not.
INSTANTIATE_TEST_SUITE_P(Table, Typing, testing::Values(
    TypingRow{"DigitsAtTheEnd", Count, "500", 3, 3, "12", true},
    TypingRow{"ALetterAmongDigits", Count, "500", 3, 3, "1a", false},
    TypingRow{"MinusOverTheWholeText", Signed, "0.12", 0, 4, "-5", true},
    TypingRow{"MinusThenDigitsAtTheStart", Signed, "0.12", 0, 0, "-5", true},
    TypingRow{"MinusAfterADigit", Signed, "0.12", 0, 0, "5-", false},
    TypingRow{"MinusInside", Signed, "0.12", 2, 2, "-", false},
    TypingRow{"ASecondPoint", Signed, "0.12", 4, 4, ".5", false},
    TypingRow{"APointOverTheOneSelected", Unsigned, "0.12", 1, 2, ".5", false},
    TypingRow{"APointAfterTheOneIsGone", Unsigned, "0.12", 0, 4, "1.5", true},
    TypingRow{"MinusInAnUnsignedField", Unsigned, "1", 0, 0, "-", false},
    TypingRow{"PastTheLimit", Count, std::string(9999, '1'), 9999, 9999, "22", false},
    TypingRow{"UpToTheLimit", Count, std::string(9999, '1'), 9999, 9999, "2", true},
    TypingRow{"AfterAnAstralCharacter", Signed, "\U0001F600", 2, 2, "-", false},
    TypingRow{"AnEmoji", Signed, "1", 1, 1, "\U0001F600", false},
    TypingRow{"BrokenUtf8", Count, "1", 1, 1, "\xC3", false}),
    testing_support::RowName());

// A phone shows each field a keyboard with every character it takes.
TEST(Keyboards, CanTypeWhatEachFieldTakes)
{
    EXPECT_EQ(KeyboardFor(Count), "numeric");
    EXPECT_EQ(KeyboardFor(Unsigned), "decimal");
    EXPECT_EQ(KeyboardFor(Signed), "text"); // number pads may lack the minus
}

// A change found after the fact: the one insertion that makes the new text
// of the old, never cutting a character.
struct ChangeRow {
    const char* name;
    // The text before the change and the text after it.
    std::string before, after;
    // The replaced span of the old text, in UTF-16 units.
    std::size_t start, end;
    std::string inserted;
};

class Changes : public testing::TestWithParam<ChangeRow> {};

TEST_P(Changes, AreTheOneInsertionBetweenTheTexts)
{
    const ChangeRow& row = GetParam();
    const FieldChange change = ChangeBetween(row.before, row.after);
    EXPECT_EQ(change.start, row.start);
    EXPECT_EQ(change.end, row.end);
    EXPECT_EQ(change.inserted, row.inserted);
}

// The common prefix is matched first: "55" to "555" inserts at 2, not 0. Trimming stops before it
// would split a character. "1😀" and "1😁" share all but their last byte, yet the whole character
// from 1 to 3 is replaced. é and ĩ share their second byte, yet the change spans 0 to 1.
INSTANTIATE_TEST_SUITE_P(Table, Changes, testing::Values(
    ChangeRow{"AtTheEnd", "500", "5007a", 3, 3, "7a"},
    ChangeRow{"AtTheStart", "0.5", "-0.5", 0, 0, "-"},
    ChangeRow{"Inside", "1.5", "1.25", 2, 2, "2"},
    ChangeRow{"OverTheWholeText", "0.12", "7", 0, 4, "7"},
    ChangeRow{"IntoAnEmptyField", "", "12", 0, 0, "12"},
    ChangeRow{"ADeletion", "500", "50", 2, 3, ""},
    ChangeRow{"ARepeatedCharacter", "55", "555", 2, 2, "5"},
    ChangeRow{"AfterAnAstralCharacter", "\U0001F600", "\U0001F6005", 2, 2, "5"},
    ChangeRow{"OneAstralCharacterForAnother", "1\U0001F600", "1\U0001F601", 1, 3, "\U0001F601"},
    ChangeRow{"TwoCharactersThatEndAlike", "\u00E9", "\u0129", 0, 1, "\u0129"}),
    testing_support::RowName());

// Checked as a paste when whole, else as typed text, at the place it was
// made.
TEST(Changes, GoInAsAPasteOrAsTypedText)
{
    // As typed text, the letter in "7a" is refused; judged whole, only the length counts, so the
    // same change is taken.
    EXPECT_FALSE(FieldTakesChange(Count, "500", ChangeBetween("500", "5007a"), false));
    EXPECT_TRUE(FieldTakesChange(Count, "500", ChangeBetween("500", "5007a"), true));
    EXPECT_TRUE(FieldTakesChange(Signed, "0.5", ChangeBetween("0.5", "-0.5"), false));
    // The minus lands at position 1, not at the start, so it is refused.
    EXPECT_FALSE(FieldTakesChange(Signed, "0.5", ChangeBetween("0.5", "0-.5"), false));
    // Even a whole insertion is refused once the text would pass Limit.
    EXPECT_FALSE(FieldTakesChange(Count, "", ChangeBetween("", std::string(Limit + 1, '1')), true));
    EXPECT_TRUE(FieldTakesChange(Count, "", ChangeBetween("", std::string(Limit, '1')), true));
}

TEST(FieldText, FitsUpToTheLimit)
{
    // FieldTextFits takes a length and holds up to and including Limit.
    EXPECT_TRUE(FieldTextFits(Limit));
    EXPECT_FALSE(FieldTextFits(Limit + 1));
}

} // namespace
} // namespace nelin
