#include "output/log_file.h"

#include "platform/errors.h"

#include <cerrno>
#include <iconv.h>

namespace nelin {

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
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        const std::string_view rest = utf8.substr(i);
        if (c == '\r' || c == '\n') {
            if (c == '\r' && rest.size() > 1 && rest[1] == '\n') ++i;
            text += "\r\n";
        } else if (rest.substr(0, 3) == LineSeparator || rest.substr(0, 3) == ParagraphSeparator) {
            i += 2;
            text += "\r\n";
        } else {
            text += c;
        }
    }
    return ToCodePage1250(text);
}

std::string ToCodePage1250(std::string_view utf8)
{
    iconv_t converter = ::iconv_open("WINDOWS-1250", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) throw Error("Code page 1250 is not available");
    std::string out(utf8.size(), '\0'); // never longer than its UTF-8
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* next = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        if (::iconv(converter, &in, &inLeft, &next, &outLeft) != static_cast<std::size_t>(-1)) break;
        if (errno != EILSEQ && errno != EINVAL) break;
        // A character the code page lacks, or a broken sequence: one "?"
        // for the whole UTF-8 sequence.
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(*in);
        if (lead >= 0xF0) length = 4;
        else if (lead >= 0xE0) length = 3;
        else if (lead >= 0xC0) length = 2;
        if (length > inLeft) length = inLeft;
        in += length;
        inLeft -= length;
        *next++ = '?';
        --outLeft;
    }
    ::iconv_close(converter);
    out.resize(static_cast<std::size_t>(next - out.data()));
    return out;
}

} // namespace nelin
