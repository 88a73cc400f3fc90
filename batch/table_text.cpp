/*
 * Turns a table's bytes into UTF-8 text for the reader. Detect reads the whole source once: a
 * UTF-16 byte-order mark at its start picks UTF-16, and any byte run that is not valid UTF-8 picks
 * Windows-1250. TableInUtf8 rewinds the source between the two passes and hands back UTF-8 sources
 * as they are. Any other encoding is converted piece by piece into a temporary file, which is
 * rewound for reading. Errors in the conversion carry the line at which they occurred.
 */
#include "batch/table_text.h"

#include "output/csv_text.h"
#include "output/log_file.h"
#include "platform/utf8.h"

#include <cstdio>
#include <string>

namespace nelin {
namespace {

// Bytes read per call; both passes keep only one piece and a few carried bytes in memory.
constexpr std::size_t Piece = 65536;

enum class Encoding { Utf8, Utf16Little, Utf16Big, CodePage1250 };

// The bytes at the end of `text` that begin a character and do not finish
// it: they wait for the next piece.
std::size_t UnfinishedTail(std::string_view text)
{
    // Looks back at most three bytes for a lead byte. For example, "…\xE2\x82" finds the
    // three-byte lead at k = 2, so both bytes wait. A run of continuation bytes alone returns 0
    // and is left for IsUtf8 to judge.
    for (std::size_t k = 1; k <= 3 && k <= text.size(); ++k) {
        const auto byte = static_cast<unsigned char>(text[text.size() - k]);
        if (byte < 0x80) return 0;
        if (byte >= 0xC0) {
            const std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            return needed > k ? k : 0;
        }
    }
    return 0;
}

Encoding Detect(ByteSource& source)
{
    std::string buffer(Piece, '\0'), pending;
    bool first = true;
    for (;;) {
        const std::size_t got = source.Read(buffer.data(), buffer.size());
        if (got == 0) break;
        std::string text = pending + buffer.substr(0, got);
        // A byte-order mark counts only at the very start of the source, in the first piece read.
        if (first && text.size() >= 2) {
            if (text.compare(0, 2, "\xFF\xFE") == 0) return Encoding::Utf16Little;
            if (text.compare(0, 2, "\xFE\xFF") == 0) return Encoding::Utf16Big;
        }
        first = false;
        const std::size_t tail = UnfinishedTail(text);
        // The held-back tail is checked with the next piece, so a character split across two reads
        // is not mistaken for Windows-1250.
        if (!IsUtf8(std::string_view(text).substr(0, text.size() - tail))) return Encoding::CodePage1250;
        pending = text.substr(text.size() - tail);
    }
    // A character still unfinished when the source ends is not UTF-8.
    return pending.empty() ? Encoding::Utf8 : Encoding::CodePage1250;
}

// Counts lines as the reader does: CR LF, LF or a lone CR ends one.
class LineCounter {
public:
    void See(char32_t c)
    {
        // An LF right after a CR ends no new line, so CR LF counts once.
        if (c == '\n' && !afterReturn_) ++line_;
        if (c == '\r') ++line_;
        afterReturn_ = c == '\r';
    }
    std::size_t Line() const { return line_; }

private:
    std::size_t line_ = 1;
    bool afterReturn_ = false;
};

std::string Hex(unsigned byte)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

void Convert(ByteSource& source, Encoding encoding, TemporaryFile& out)
{
    std::string buffer(Piece, '\0'), utf8;
    LineCounter lines;
    std::string odd;           // a byte of UTF-16 left from the last piece
    char32_t high = 0;         // a high surrogate waiting for its low one
    bool started = false;      // past the byte-order mark
    const auto badUtf16 = [&] {
        throw CsvError(lines.Line(), "text v kódovaní UTF-16 nie je platný; " + std::string(SaveAsUtf8Hint));
    };
    for (;;) {
        const std::size_t got = source.Read(buffer.data(), buffer.size());
        if (got == 0) break;
        utf8.clear();
        if (encoding == Encoding::CodePage1250) {
            for (std::size_t i = 0; i < got; ++i) {
                const auto byte = static_cast<unsigned char>(buffer[i]);
                const std::optional<char32_t> c = CodePage1250Character(byte);
                if (!c) {
                    throw CsvError(lines.Line(), "bajt " + Hex(byte) +
                                                     " nie je znak ani v UTF-8, ani vo Windows-1250; " +
                                                     std::string(SaveAsUtf8Hint));
                }
                lines.See(*c);
                AppendUtf8(utf8, *c);
            }
        } else {
            const std::string bytes = odd + buffer.substr(0, got);
            // The first two bytes are the byte-order mark that Detect found, and they are skipped.
            std::size_t i = started ? 0 : 2;
            started = true;
            for (; i + 1 < bytes.size(); i += 2) {
                const auto b0 = static_cast<unsigned char>(bytes[i]), b1 = static_cast<unsigned char>(bytes[i + 1]);
                // The byte order Detect found decides which byte of the pair is the high one.
                const auto unit = static_cast<char32_t>(encoding == Encoding::Utf16Little ? b0 | (b1 << 8) : (b0 << 8) | b1);
                char32_t c = unit;
                if (unit >= 0xD800 && unit < 0xDC00) {
                    if (high != 0) badUtf16();
                    high = unit;
                    continue;
                }
                if (unit >= 0xDC00 && unit < 0xE000) {
                    if (high == 0) badUtf16();
                    // A high unit 0xD83D and a low unit 0xDE00 give 0x10000 + (0x3D << 10) + 0x200
                    // = 0x1F600.
                    c = 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00);
                    high = 0;
                } else if (high != 0) {
                    badUtf16();
                }
                lines.See(c);
                AppendUtf8(utf8, c);
            }
            // An odd byte left after the pairs is carried to the next piece; a pending high
            // surrogate waits in `high`.
            odd = bytes.substr(i);
        }
        out.Append(utf8);
    }
    // An odd byte or a lone high surrogate at the end of the source means the UTF-16 is cut short.
    if (!odd.empty() || high != 0) badUtf16();
    out.Rewind();
}

} // namespace

std::unique_ptr<ByteSource> TableInUtf8(std::unique_ptr<ByteSource> source)
{
    const Encoding encoding = Detect(*source);
    source->Rewind();
    // Valid UTF-8 is read from the source itself, which was rewound for the reader.
    if (encoding == Encoding::Utf8) return source;
    auto converted = std::make_unique<TemporaryFile>();
    Convert(*source, encoding, *converted);
    return converted;
}

} // namespace nelin
