// The integer and decimal conversions against small reference readers built
// on strtoll and strtold: the same texts are accepted, with the same values,
// and the failures carry the same kind of error.
#include "check.h"
#include "platform/errors.h"
#include "platform/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <locale.h>
#include <optional>
#include <string>
#include <variant>

namespace {

using nelin::FloatFault;

// Made once and kept, so that strtold_l reads "." as the decimal point whatever locale the process
// is set to.
locale_t Classic()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Example: 'b' is a digit only when base is 16, and '9' is one in either base.
bool Digit(char c, int base)
{
    if (c >= '0' && c <= '9') return true;
    return base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

// Blanks, a sign, then decimal digits or "$", "x", "0x" and hex digits.
std::optional<std::int32_t> ReferenceInteger(const std::string& text)
{
    // Only spaces count as blanks, and an empty or all-space text is no integer.
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return std::nullopt;
    std::string number;
    if (text[i] == '+' || text[i] == '-') number += text[i++];
    int base = 10;
    // With i at the end, each compare sees an empty substring and fails, so a lone sign reaches
    // the digit check with no digits. Example: " -$ff" keeps "-ff" in number with base 16, and
    // strtoll reads it as -255.
    if (text.compare(i, 1, "$") == 0 || text.compare(i, 1, "x") == 0 || text.compare(i, 1, "X") == 0) {
        base = 16;
        i += 1;
    } else if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0) {
        base = 16;
        i += 2;
    }
    const std::size_t first = i;
    while (i < text.size() && Digit(text[i], base)) number += text[i++];
    // Anything after the digits refuses the text, trailing spaces too, unlike the decimal reader.
    if (i == first || i != text.size()) return std::nullopt;
    errno = 0;
    const long long value = std::strtoll(number.c_str(), nullptr, base);
    // Out of the int32 range is refused rather than wrapped: "2147483648" reads as 2147483648 from
    // strtoll and gives nullopt.
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// A value, a conversion error (nullopt) or a floating-point fault.
using Reading = std::variant<std::monostate, double, FloatFault>;

Reading ReferenceDecimal(const std::string& text)
{
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return {};
    std::string number;
    if (text[i] == '+' || text[i] == '-') number += text[i++];
    // A digit or the point alone sets it, so "." and "-." go on to read as zero.
    bool mantissa = false;
    while (i < text.size() && Digit(text[i], 10)) number += text[i++], mantissa = true;
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        mantissa = true;
        while (i < text.size() && Digit(text[i], 10)) number += text[i++];
    }
    if (!mantissa) return {};
    // Put after any sign: "-.5" becomes "-0.5" and "." becomes "0.".
    number.insert(number.find_first_of("0123456789."), "0"); // "." alone reads 0
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::string exponent = "e";
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent += text[i++];
        bool digits = false;
        while (i < text.size() && Digit(text[i], 10)) exponent += text[i++], digits = true;
        // The "e" is taken either way, so "1e" reads as 1.
        if (digits) number += exponent; // an exponent without digits counts 0
    }
    while (i < text.size() && text[i] == ' ') ++i;
    // Trailing spaces pass; any other character refuses the whole text.
    if (i != text.size()) return {};
    const long double value = strtold_l(number.c_str(), nullptr, Classic());
    // A value too large even for long double is refused, while one that fits long double but not
    // double is an overflow fault: with the x87 format, "1e400" gives Overflow and "1e5000" a
    // refusal.
    if (std::isinf(value)) return {};
    const double rounded = static_cast<double>(value);
    if (std::isinf(rounded)) return FloatFault::Overflow;
    return rounded;
}

// The message quotes the text as QuotedText shows it, and what() holds it
// whole: no NUL byte cuts it short.
bool SaysMessage(const nelin::ConversionError& error, const std::string& text, const char* rest)
{
    // A NUL left in the quoted text fails the check outright, since what() as a C string would end
    // there.
    const std::string expected = "'" + nelin::QuotedText(text) + rest;
    return expected.find('\0') == std::string::npos && error.what() == expected;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    // The reference decides first; the real conversion must then match its value, or throw
    // ConversionError exactly where the reference refused.
    const std::optional<std::int32_t> integer = ReferenceInteger(text);
    try {
        const std::int32_t value = nelin::TextToInteger(text);
        FUZZ_CHECK(integer && *integer == value);
    } catch (const nelin::ConversionError& error) {
        FUZZ_CHECK(!integer);
        FUZZ_CHECK(SaysMessage(error, text, "' is not a valid integer value"));
    }

    const Reading decimal = ReferenceDecimal(text);
    try {
        const double value = nelin::TextToDecimal(text);
        FUZZ_CHECK(std::holds_alternative<double>(decimal));
        const double expected = std::get<double>(decimal);
        // Compared as bits, so 0.0 and -0.0 count as different, which == would hide.
        FUZZ_CHECK(std::memcmp(&value, &expected, sizeof value) == 0); // -0 included
    } catch (const nelin::ConversionError& error) {
        FUZZ_CHECK(std::holds_alternative<std::monostate>(decimal));
        FUZZ_CHECK(SaysMessage(error, text, "' is not a valid floating point value"));
    } catch (const nelin::FloatingPointError& error) {
        // Any other exception type escapes the handler and ends the run as a crash.
        FUZZ_CHECK(std::holds_alternative<FloatFault>(decimal) && error.fault() == FloatFault::Overflow);
    }
    return 0;
}
