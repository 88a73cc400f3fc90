/*
 * Decides what text may enter a numeric entry field. AcceptsTypedCharacter judges one character
 * against the filter, the whole text and whether the caret is at the start. TypedCharacter turns a
 * browser key name into that character, and FieldTakesKey joins the two. FieldTakesInsertion
 * checks only the length in UTF-16 units. FieldTakesTyping replays inserted text one character at
 * a time on a copy of the field. ChangeBetween reduces a before and after pair to one replacement,
 * so that FieldTakesChange can judge it in either of those two ways.
 */
#include "app/key_filter.h"

#include <algorithm>

#include "app/parameter_fields.h"
#include "platform/number_text.h"
#include "platform/utf8.h"

namespace nelin {

bool AcceptsTypedCharacter(FieldFilter filter, char32_t typed, std::string_view text, bool atStart)
{
    // Tested before the filter, so even a Count field takes backspace and digits.
    if (typed == Backspace || (typed >= '0' && typed <= '9')) return true;
    if (filter == FieldFilter::Count) return false;
    if (typed == static_cast<char32_t>(DecimalSeparator)) {
        // The whole text is searched, including a selection the character would replace.
        return text.find(DecimalSeparator) == std::string_view::npos;
    }
    if (typed == '-' && filter == FieldFilter::SignedDecimal) {
        // Both conditions must hold: "-" is refused anywhere but the start and when the text
        // already holds one.
        return text.find('-') == std::string_view::npos && atStart;
    }
    return false;
}

std::optional<char32_t> TypedCharacter(const KeyFacts& key)
{
    if (key.key == "Backspace") return Backspace;
    if (key.key == "Enter") return U'\r';
    if (key.key == "Escape") return U'\x1b';
    const std::optional<char32_t> c = SingleCharacter(key.key);
    if (!c) return std::nullopt;
    const bool letter = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z');
    // Masking the letter gives its control code: "c" (0x63) & 0x1F = 3 and "V" (0x56) & 0x1F =
    // 0x16.
    if (key.control && !key.alt && letter) return static_cast<char32_t>(*c & 0x1F);
    // Other control characters and DEL type nothing, so their keys pass on to the field.
    if (*c < 0x20 || *c == 0x7F) return std::nullopt;
    return c;
}

bool FieldTakesKey(FieldFilter filter, const KeyFacts& key, const FieldState& field)
{
    const std::optional<char32_t> typed = TypedCharacter(key);
    // A key that types no character, such as an arrow or Tab, always passes.
    return !typed || AcceptsTypedCharacter(filter, *typed, field.text, field.AtStart());
}

bool FieldTextFits(std::size_t units)
{
    return units <= static_cast<std::size_t>(MaxFieldTextLength);
}

bool FieldTakesInsertion(const FieldState& field, std::string_view inserted)
{
    const std::size_t length = Utf16Length(field.text);
    // The selection may run backwards or past the text. For text "12345" with a selection of 4 to
    // 2, start is 2 and end is 4, leaving 3 units plus the insertion.
    const std::size_t end = std::min(std::max(field.selectionStart, field.selectionEnd), length);
    const std::size_t start = std::min(std::min(field.selectionStart, field.selectionEnd), end);
    return FieldTextFits(length - (end - start) + Utf16Length(inserted));
}

bool FieldTakesTyping(FieldFilter filter, const FieldState& field, std::string_view inserted)
{
    if (!FieldTakesInsertion(field, inserted)) return false;
    std::string text(field.text);
    // Utf8Offset turns the UTF-16 positions into byte offsets in the copy.
    std::size_t start = Utf8Offset(text, std::min(field.selectionStart, field.selectionEnd));
    std::size_t end = Utf8Offset(text, std::max(field.selectionStart, field.selectionEnd));
    std::size_t length = 0;
    for (std::size_t i = 0; i < inserted.size(); i += length) {
        const std::optional<char32_t> c = LeadingCharacter(inserted.substr(i), length);
        // Each character is judged against the text as it stands after the ones before it. With
        // "-1" selected whole, typing "-2" is refused, because "-1" already holds a "-".
        if (!c || !AcceptsTypedCharacter(filter, *c, text, start == 0)) return false;
        text.replace(start, end - start, inserted.substr(i, length));
        start += length;
        // Only the first character replaces the selection; the rest insert at the moved caret.
        end = start;
    }
    return true;
}

FieldChange ChangeBetween(std::string_view before, std::string_view after)
{
    const auto continuation = [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; };
    // Counts equal leading bytes, then backs off any continuation byte so that the split falls on
    // a character boundary.
    std::size_t shared = 0;
    while (shared < before.size() && shared < after.size() && before[shared] == after[shared]) ++shared;
    while (shared > 0 && shared < before.size() && continuation(before[shared])) --shared;
    // Limited to the bytes after the shared start in both texts, so the parts do not overlap. With
    // "11" before and "111" after, shared is 2, kept is 0 and "1" is inserted at 2.
    std::size_t kept = 0; // bytes shared at the end, after the shared start
    while (kept < before.size() - shared && kept < after.size() - shared &&
           before[before.size() - 1 - kept] == after[after.size() - 1 - kept]) {
        ++kept;
    }
    while (kept > 0 && continuation(before[before.size() - kept])) --kept;
    FieldChange change;
    change.start = Utf16Length(before.substr(0, shared));
    change.end = change.start + Utf16Length(before.substr(shared, before.size() - kept - shared));
    change.inserted = std::string(after.substr(shared, after.size() - kept - shared));
    return change;
}

bool FieldTakesChange(FieldFilter filter, std::string_view before, const FieldChange& change, bool whole)
{
    // The change's span acts as the field's selection.
    const FieldState field{before, change.start, change.end};
    return whole ? FieldTakesInsertion(field, change.inserted) : FieldTakesTyping(filter, field, change.inserted);
}

std::string_view KeyboardFor(FieldFilter filter)
{
    switch (filter) {
    case FieldFilter::Count:
        return "numeric";
    case FieldFilter::UnsignedDecimal:
        return "decimal";
    case FieldFilter::SignedDecimal:
        // SignedDecimal falls through to a full text keyboard.
        break;
    }
    // A phone's number pads do not all have a minus.
    return "text";
}

} // namespace nelin
