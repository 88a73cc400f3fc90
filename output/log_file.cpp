#include "output/log_file.h"

#include "platform/file_stream.h"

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

} // namespace nelin
