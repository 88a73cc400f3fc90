#include "output/log_file.h"

#include "platform/utf8.h"

#include <algorithm>
#include <array>
#include <optional>

namespace nelin {
namespace {

// The characters of the bytes 0x80 ... 0xFF of code page 1250; 0 for the
// five bytes it leaves undefined.
constexpr std::array<char32_t, 128> CodePage1250High{
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

} // namespace

std::optional<char32_t> CodePage1250Character(unsigned char byte)
{
    if (byte < 0x80) return byte;
    const char32_t c = CodePage1250High[byte - 0x80u];
    if (c == 0) return std::nullopt;
    return c;
}

std::string LogText(const std::vector<std::string>& lines)
{
    std::string text;
    std::size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 1;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

std::string LogFileBytes(std::string_view utf8)
{
    // U+2028 and U+2029 in UTF-8.
    constexpr std::string_view LineSeparator = "\xE2\x80\xA8";
    constexpr std::string_view ParagraphSeparator = "\xE2\x80\xA9";
    std::string text;
    text.reserve(utf8.size() + utf8.size() / 16);
    for (std::size_t i = 0; i < utf8.size();) {
        // The bytes up to the next line break, or the first byte of one of
        // the separators, are taken as they are, all at once.
        std::size_t plain = i;
        while (plain < utf8.size() && utf8[plain] != '\r' && utf8[plain] != '\n' && utf8[plain] != '\xE2') ++plain;
        text.append(utf8.substr(i, plain - i));
        i = plain;
        if (i == utf8.size()) break;
        const std::string_view rest = utf8.substr(i);
        if (rest[0] == '\r' || rest[0] == '\n') {
            i += rest[0] == '\r' && rest.size() > 1 && rest[1] == '\n' ? 2 : 1;
            text += "\r\n";
        } else if (rest.substr(0, 3) == LineSeparator || rest.substr(0, 3) == ParagraphSeparator) {
            i += 3;
            text += "\r\n";
        } else {
            text += rest[0];
            ++i;
        }
    }
    return ToCodePage1250(text);
}

std::string ToCodePage1250(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t length = 0;
    for (std::size_t i = 0; i < utf8.size(); i += length) {
        // ASCII, most of a log, is the same bytes, taken all at once.
        std::size_t ascii = i;
        while (ascii < utf8.size() && static_cast<unsigned char>(utf8[ascii]) < 0x80) ++ascii;
        out.append(utf8.substr(i, ascii - i));
        i = ascii;
        length = 0;
        if (i == utf8.size()) break;
        const std::optional<char32_t> c = LeadingCharacter(utf8.substr(i), length);
        if (!c) {
            // A broken sequence: one "?" for as many bytes as its first
            // byte announces.
            const auto lead = static_cast<unsigned char>(utf8[i]);
            length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            length = std::min(length, utf8.size() - i);
            out += '?';
        } else if (*c < 0x80) {
            out += static_cast<char>(*c);
        } else if (*c >= 0xE0000 && *c <= 0xE007F) {
            // Tag characters are left out, as the C library's converter
            // leaves them out.
        } else {
            const auto byte = std::find(CodePage1250High.begin(), CodePage1250High.end(), *c);
            out += byte == CodePage1250High.end() ? '?'
                                                              : static_cast<char>(0x80 + (byte - CodePage1250High.begin()));
        }
    }
    return out;
}

} // namespace nelin
