#pragma once
// UTF-8 texts from outside: whether a text is UTF-8, and a text made safe
// to show on a terminal.

#include <optional>
#include <string>
#include <string_view>

namespace nelin {

// True when `text` is well-formed UTF-8: no stray or missing continuation
// bytes, no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUtf8(std::string_view text);

// The character (at most U+10FFFF, no surrogate) in UTF-8 after `out`.
void AppendUtf8(std::string& out, char32_t c);

// The character a text begins with and its length in bytes; nothing, with
// a length of 1, when the text begins with no well-formed character.
std::optional<char32_t> LeadingCharacter(std::string_view text, std::size_t& length);

// The one character of a text that holds exactly one, well-formed.
std::optional<char32_t> SingleCharacter(std::string_view text);

// The text's length in UTF-16 code units, as a browser's and Qt's texts
// count it; a byte that is no UTF-8 counts as one unit.
std::size_t Utf16Length(std::string_view text);

// The byte offset in a UTF-8 text of the position `units` UTF-16 units
// from its start; the text's size for a position past its end.
std::size_t Utf8Offset(std::string_view text, std::size_t units);

// The text with every control character shown as a picture of itself
// (U+2400 ... U+241F for C0, U+2421 for DEL) and every C1 control and
// byte that is no UTF-8 as U+FFFD, so that a message cannot steer the
// terminal it is written to.
std::string ShownOnTerminal(std::string_view text);

} // namespace nelin
