/*
 * Builds the texts of errors: a system error number's description without trailing blanks and full
 * stops, a message for each floating-point fault, and a user's text quoted with NUL bytes made
 * visible and a long text cut in the middle.
 */
#include "platform/errors.h"

#include "platform/float_ops.h"

#include <cstring>

namespace nelin {

std::string SystemDescription(int error)
{
    // The blanks and full stops are trimmed because the shown message gets its closing full stop
    // from the error box.
    std::string text = std::strerror(error);
    while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.pop_back();
    return text;
}

namespace {

const char* FloatFaultMessage(FloatFault fault)
{
    switch (fault) {
    case FloatFault::DivisionByZero:
        return "Floating point division by zero";
    case FloatFault::InvalidOperation:
        return "Invalid floating point operation";
    case FloatFault::Overflow:
        break;
    }
    // Overflow, and any value outside the three named ones, ends here.
    return "Floating point overflow";
}

} // namespace

FloatingPointError::FloatingPointError(FloatFault fault)
    : Error(FloatFaultMessage(fault)), fault_(fault)
{
}

std::string QuotedText(std::string_view text)
{
    // Character boundaries of UTF-8: every byte that is no continuation
    // byte begins a character.
    const auto begins = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; };
    std::size_t characters = 0;
    for (const char c : text) characters += begins(c) ? 1 : 0;
    std::string_view head = text, tail;
    // With the limit of 300, keep is 150. end stops on the byte that begins the 151st character,
    // so head holds exactly 150 characters. start walks back until it has seen 150 character
    // starts, so tail holds the last 150 characters, and no multi-byte character is split.
    if (characters > QuotedTextLimit) {
        const std::size_t keep = QuotedTextLimit / 2;
        std::size_t end = 0;
        for (std::size_t seen = 0; end < text.size(); ++end) {
            if (begins(text[end]) && seen++ == keep) break;
        }
        std::size_t start = text.size();
        for (std::size_t seen = 0; start > 0 && seen < keep;) {
            if (begins(text[--start])) ++seen;
        }
        head = text.substr(0, end);
        tail = text.substr(start);
    }
    std::string quoted;
    // The 3 extra bytes are the UTF-8 length of "…". Each NUL that is replaced adds two more
    // bytes, and the string grows for those as needed.
    quoted.reserve(head.size() + tail.size() + 3);
    const auto append = [&quoted](std::string_view part) {
        for (const char c : part) {
            if (c == '\0') quoted += "\u2400";
            else quoted += c;
        }
    };
    append(head);
    if (!tail.empty()) {
        quoted += "\u2026";
        append(tail);
    }
    return quoted;
}

void RaiseFloatFault(FloatFault fault)
{
    throw FloatingPointError(fault);
}

} // namespace nelin
