/*
 * Decodes, checks and re-encodes UTF-8 text. Every reader walks the text through Decode, which
 * gives one character and its byte length. For a bad byte it gives Invalid with length 1, so the
 * walk steps over that byte and resynchronises at the next. LeadingCharacter and SingleCharacter
 * look at the start of a text. Utf16Length and Utf8Offset convert between byte and UTF-16
 * positions. IsUtf8 validates a text, and ShownOnTerminal rewrites control characters and bad
 * bytes into visible ones. AppendUtf8 goes the other way, from a character to bytes.
 */
#include "platform/utf8.h"

#include <algorithm>
#include <cstdint>

namespace nelin {
namespace {

// Lies above U+10FFFF, so it can never collide with a decoded character.
constexpr char32_t Invalid = 0xFFFFFFFF;

// The character that starts at text[i] and its length in bytes; Invalid
// with a length of 1 for a byte that starts no well-formed sequence.
char32_t Decode(std::string_view text, std::size_t i, std::size_t& length)
{
    const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    length = 1;
    if (lead < 0x80) return lead;
    std::size_t count = 0;
    char32_t c = 0, lowest = 0;
    // Lead bytes C0 and C1 are left out because they could only start overlong two-byte forms; F5
    // and above would give values past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) count = 1, c = lead & 0x1Fu, lowest = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) count = 2, c = lead & 0x0Fu, lowest = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) count = 3, c = lead & 0x07u, lowest = 0x10000;
    else return Invalid;
    // The last continuation byte sits at i + count, so it must lie below the size. For example, a
    // three-byte lead in the second-to-last byte fails here.
    if (i + count >= text.size()) return Invalid;
    for (std::size_t k = 1; k <= count; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return Invalid;
        c = (c << 6) | (byte(i + k) & 0x3Fu);
    }
    // Rejects three things. Overlong forms: E0 80 80 decodes to 0, which is below 0x800. Values
    // above U+10FFFF that an F4 lead can still reach. And surrogates.
    if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return Invalid;
    // The length is set only on success, so a rejected sequence still advances the walk by exactly
    // one byte.
    length = count + 1;
    return c;
}

} // namespace

std::optional<char32_t> LeadingCharacter(std::string_view text, std::size_t& length)
{
    length = 1;
    if (text.empty()) return std::nullopt;
    const char32_t c = Decode(text, 0, length);
    if (c == Invalid) return std::nullopt;
    return c;
}

std::optional<char32_t> SingleCharacter(std::string_view text)
{
    std::size_t length = 0;
    if (text.empty()) return std::nullopt;
    const char32_t c = Decode(text, 0, length);
    if (c == Invalid || length != text.size()) return std::nullopt;
    return c;
}

std::size_t Utf16Length(std::string_view text)
{
    std::size_t units = 0;
    for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
        // Only a valid four-byte sequence is astral and takes a surrogate pair. Invalid is also
        // above 0x10000 but comes with length 1, so a bad byte counts as one unit.
        units += Decode(text, i, length) >= 0x10000 && length == 4 ? 2 : 1;
    }
    return units;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::size_t Utf8Offset(std::string_view text, std::size_t units)
{
    std::size_t i = 0, length = 0;
    // When `units` falls inside a surrogate pair, counting jumps past it. For example, units 1
    // over a leading four-byte character moves `counted` from 0 to 2, and the offset is 4, past
    // the whole character.
    for (std::size_t counted = 0; i < text.size() && counted < units; i += length) {
        counted += Decode(text, i, length) >= 0x10000 && length == 4 ? 2 : 1;
    }
    return std::min(i, text.size());
}

bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
        if (Decode(text, i, length) == Invalid) return false;
    }
    return true;
}

std::string ShownOnTerminal(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
        const char32_t c = Decode(text, i, length);
        if (c < 0x20) {
            // U+2400 + c in UTF-8: E2 90 80+c.
            shown += "\xE2\x90";
            // c is 0 to 0x1F, so this byte runs from 0x80 to 0x9F, always a continuation byte. Tab
            // (9) becomes E2 90 89, which is U+2409.
            shown += static_cast<char>(0x80 + c);
        } else if (c == 0x7F) {
            shown += "\u2421";
        } else if (c == Invalid || (c >= 0x80 && c <= 0x9F)) {
            shown += "\uFFFD";
        } else {
            // Copies the original bytes of the character, 1 to 4 of them.
            shown.append(text.substr(i, length));
        }
    }
    return shown;
}

} // namespace nelin
