#pragma once
// The key filters of the seven entry fields: which typed characters a field
// lets through, judged from the character, the field's text and its caret.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nelin {

enum class FieldFilter {
    Count,          // Edit1: digits
    SignedDecimal,  // Edit2, Edit3, Edit6, Edit7: digits, "-", "."
    UnsignedDecimal // Edit4, Edit5: digits, "."
};

inline constexpr char32_t Backspace = 8;

// True when `typed` goes into a field holding `text` (the whole text, a
// selection included) whose caret, or selection, begins at the start when
// `atStart`. A "." or "-" is dropped when the text holds one already, and a
// "-" unless at the start; backspace and digits always go in; every other
// character, control characters included, is dropped.
bool AcceptsTypedCharacter(FieldFilter filter, char32_t typed, std::string_view text, bool atStart);

// A key press as a front end sees it: the key as a browser names it
// ("Backspace", "Enter", "Escape", another name such as "ArrowLeft", or the
// character the key types, ignoring Ctrl: "a" for Ctrl+A), and the
// modifiers held.
struct KeyFacts {
    std::string key; // UTF-8
    bool control = false;
    bool alt = false;
};

// The character a key press types, if it types one. Backspace, Enter and
// Escape type their control characters, and Ctrl with a letter (without
// Alt) that letter's control character, as Ctrl+C, Ctrl+X and Ctrl+V do in
// an edit field; keys that only move the caret or edit (arrows, Home, End,
// Delete, Tab) and modifiers alone type none.
std::optional<char32_t> TypedCharacter(const KeyFacts& key);

// A field as an event finds it: its text and its selection, the caret
// being an empty selection. Positions count UTF-16 units, as Qt's and a
// browser's texts do.
struct FieldState {
    std::string_view text; // UTF-8
    std::size_t selectionStart = 0, selectionEnd = 0;
    bool AtStart() const { return selectionStart == 0 || selectionEnd == 0; }
};

// True when the key press goes on to the field: it types no character, or
// one that the field's filter lets in.
bool FieldTakesKey(FieldFilter filter, const KeyFacts& key, const FieldState& field);

// True when a field may hold a text of this many UTF-16 units.
bool FieldTextFits(std::size_t units);

// True when an insertion (a paste, a drop) of `inserted` in place of the
// selection leaves a text the field may hold; one that does not is refused
// whole, never cut.
bool FieldTakesInsertion(const FieldState& field, std::string_view inserted);

// True when text a keyboard inserts without key presses of its own (a
// phone's keyboard, its composition or dictation, a correction) goes into
// the field: each character as a key press typed at the caret would, the
// first one over the selection, and the text it leaves fits.
bool FieldTakesTyping(FieldFilter filter, const FieldState& field, std::string_view inserted);

// A field's text changed with no event beforehand to refuse the change (an
// editing command, autofill), as the one insertion that makes `after` of
// `before`: what the two texts share at their start and at their end is
// left as it was, whole characters only.
struct FieldChange {
    std::size_t start = 0, end = 0; // the part of `before` replaced, in UTF-16 units
    std::string inserted;           // UTF-8
};
FieldChange ChangeBetween(std::string_view before, std::string_view after);

// True when the change of the text `before` goes into the field: as a
// paste or a drop does when `whole`, else as text a keyboard inserts.
bool FieldTakesChange(FieldFilter filter, std::string_view before, const FieldChange& change, bool whole);

// The keyboard a phone shows for a field with the filter: one that can type
// every character the field takes, as the HTML attribute inputmode names
// it.
std::string_view KeyboardFor(FieldFilter filter);

} // namespace nelin
