/*
 * Converts between a page address's fragment and the field texts plus the diode box.
 * ReadAddressSetup splits the fragment at each "&" and decodes each name and text with
 * PercentDecoded. It checks the text with the named field's typing filter, and it collects every
 * entry it refuses in leftOut. AddressFragment writes only the fields that differ from their start
 * text, encoded with PercentEncoded. LeftOutNote turns leftOut into the page's Slovak note. A "+"
 * is written as "%2B" and read back unchanged, so a fragment written here reads back to the same
 * setup.
 */
#include "app/address_setup.h"

#include "platform/errors.h"
#include "platform/utf8.h"

#include <algorithm>
#include <optional>

namespace nelin {
namespace {

// Gives the value 0–15 of one hex digit in either case, or -1 for any other character, so callers
// test for a negative result.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The text with each "%XX" as its byte; nothing for a broken escape or a
// result that is no UTF-8. A "+" stays a "+".
std::optional<std::string> PercentDecoded(std::string_view text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // An escape needs two characters after the "%". For "a%4" (size 3, i = 1), 3 >= 3, so the
        // text is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        // For example, "%C3" gives 12 * 16 + 3 = 195, which is the byte 0xC3.
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    // Checked only after all escapes are decoded, because one multi-byte character may be spread
    // over several "%XX" escapes.
    if (!IsUtf8(decoded)) return std::nullopt;
    return decoded;
}

std::string PercentEncoded(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Only letters, digits and "-._~" pass unchanged. Every other byte becomes "%XX" in
        // uppercase hex, one escape for each byte of a multi-byte character, so "á" (C3 A1)
        // becomes "%C3%A1".
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += Hex[byte >> 4];
            encoded += Hex[byte & 0xF];
        }
    }
    return encoded;
}

} // namespace

AddressSetup ReadAddressSetup(std::string_view fragment)
{
    AddressSetup setup;
    while (!fragment.empty()) {
        // find gives npos when no "&" is left, and min clamps it so that the rest of the fragment
        // is the last entry.
        const std::size_t end = std::min(fragment.find('&'), fragment.size());
        const std::string_view entry = fragment.substr(0, end);
        // The + 1 skips the "&". It is clamped so that the last entry empties the view and the
        // loop ends.
        fragment.remove_prefix(std::min(end + 1, fragment.size()));
        // Empty entries from "&&" or a trailing "&" are skipped without being left out.
        if (entry.empty()) continue;
        const std::size_t equals = entry.find('=');
        // With no "=", substr(0, npos) makes the whole entry the name.
        const std::optional<std::string> name = PercentDecoded(entry.substr(0, equals));
        const std::optional<std::string> text =
            PercentDecoded(equals == std::string_view::npos ? std::string_view() : entry.substr(equals + 1));
        // A left-out entry is kept decoded when the whole entry decodes, and as its raw bytes
        // otherwise.
        const auto leaveOut = [&setup, &entry] {
            const std::optional<std::string> decoded = PercentDecoded(entry);
            setup.leftOut.push_back(decoded ? *decoded : std::string(entry));
        };
        // An entry without "=" is left out even when its name is known, so a bare "diode" does not
        // tick the box.
        if (!name || !text || equals == std::string_view::npos) {
            leaveOut();
            continue;
        }
        if (*name == "diode") {
            // A word that DiodeWordTicked does not know is left out, and the diode keeps the value
            // from any earlier entry.
            if (const std::optional<bool> ticked = DiodeWordTicked(*text)) setup.diode = *ticked;
            else leaveOut();
            continue;
        }
        const auto field = std::find_if(ParameterFields.begin(), ParameterFields.end(),
                                        [&name](const ParameterField& f) { return f.option == *name; });
        // An empty text such as "uo=" passes, since it fits and holds no character to refuse, so
        // that field becomes empty.
        if (field == ParameterFields.end() || !FieldTakesTyping(field->filter, FieldState{}, *text)) {
            leaveOut();
            continue;
        }
        // The member pointer picks the field, and a later entry with the same name overwrites it.
        setup.fields.*field->text = *text;
    }
    return setup;
}

std::string AddressFragment(const ParameterFieldTexts& fields, bool diode)
{
    std::string fragment;
    for (const ParameterField& field : ParameterFields) {
        const std::string& text = fields.*field.text;
        // Start texts are skipped, so the start setup gives an empty fragment.
        if (text == field.defaultText) continue;
        if (!fragment.empty()) fragment += '&';
        fragment += std::string(field.option) + "=" + PercentEncoded(text);
    }
    // Only a ticked box is written, because reading leaves the diode false when "diode" is absent.
    if (diode) fragment += fragment.empty() ? "diode=1" : "&diode=1";
    return fragment;
}

std::string LeftOutNote(const std::vector<std::string>& leftOut)
{
    if (leftOut.empty()) return {};
    std::string note = "Z adresy sa nepoužilo: ";
    // Each entry goes through QuotedText inside „ “ quotes, and the entries are separated by ", ".
    for (std::size_t i = 0; i < leftOut.size(); ++i) note += (i ? ", „" : "„") + QuotedText(leftOut[i]) + "“";
    return note + ".";
}

} // namespace nelin
