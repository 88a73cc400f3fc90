#pragma once
// The bytes of a saved log: its text in code page 1250 with every line break
// written as CR LF.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nelin {

// The text of a log held as lines: every line followed by "\n".
std::string LogText(const std::vector<std::string>& lines);

// `utf8` is the log's text; each of its line breaks ("\n", "\r\n", a lone
// "\r", U+2028 and U+2029) becomes CR LF and nothing is added or dropped.
// A character the code page lacks becomes "?".
std::string LogFileBytes(std::string_view utf8);

// The character of a byte of code page 1250; nothing for the five bytes it
// leaves undefined (0x81, 0x83, 0x88, 0x90, 0x98).
std::optional<char32_t> CodePage1250Character(unsigned char byte);

// The log's text in code page 1250, from UTF-8. A character the code page
// lacks becomes "?".
std::string ToCodePage1250(std::string_view utf8);

} // namespace nelin
