/*
 * Reads a pattern such as "#,##0.0#" into digit counts and a grouping flag, then writes a value by
 * it. WriteFixed rounds to the most fraction digits the pattern allows. Fraction zeros beyond the
 * minimum and all leading integer zeros are stripped. The integer part is then padded back to its
 * minimum and grouped in threes.
 */
#include "output/number_pattern.h"

#include "platform/decimal_text.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace nelin {

NumberPattern ParseNumberPattern(std::string_view pattern)
{
    NumberPattern result;
    result.minIntegerDigits = 0;
    const std::size_t point = pattern.find('.');
    const std::string_view integer = pattern.substr(0, point);
    for (char c : integer) {
        if (c == '0') ++result.minIntegerDigits;
        // A comma anywhere in the integer part turns grouping on; groups are always three digits,
        // wherever the comma stands.
        if (c == ',') result.grouping = true;
    }
    if (point != std::string_view::npos) {
        for (char c : pattern.substr(point + 1)) {
            if (c == '0') {
                ++result.minFractionDigits;
                ++result.maxFractionDigits;
            } else if (c == '#') {
                ++result.maxFractionDigits;
            }
        }
    }
    return result;
}

std::string FormatWithPattern(double value, const NumberPattern& pattern, std::string_view thousandsSeparator)
{
    // Exact fixed notation, rounded to the last decimal the pattern shows.
    std::vector<char> text(330 + static_cast<std::size_t>(pattern.maxFractionDigits));
    const char* const end = WriteFixed(text.data(), text.size(), value, pattern.maxFractionDigits);
    const std::string_view fixed(text.data(), static_cast<std::size_t>(end - text.data()));
    const std::size_t point = fixed.find('.');
    std::string_view integer = fixed.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : fixed.substr(point + 1);

    // With pattern "0.0##", the value 2.5 comes out of WriteFixed as "2.500" and is cut to "2.5",
    // keeping the one required decimal.
    while (fraction.size() > static_cast<std::size_t>(pattern.minFractionDigits) && fraction.back() == '0') {
        fraction.remove_suffix(1);
    }
    while (!integer.empty() && integer.front() == '0') integer.remove_prefix(1);
    std::string digits(integer);
    if (digits.size() < static_cast<std::size_t>(pattern.minIntegerDigits)) {
        digits.insert(0, static_cast<std::size_t>(pattern.minIntegerDigits) - digits.size(), '0');
    }

    // Every shown digit is zero, so a negative value that rounds to zero gets no minus sign.
    const bool zero = integer.empty() && fraction.find_first_not_of('0') == std::string_view::npos;
    std::string out;
    if (value < 0 && !zero) out += '-';
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before each digit that has a multiple of three digits to its right:
        // 1234567 gives 1,234,567.
        if (pattern.grouping && i > 0 && (digits.size() - i) % 3 == 0) out += thousandsSeparator;
        out += digits[i];
    }
    if (!fraction.empty()) {
        out += '.';
        out += fraction;
    }
    // Under pattern "#", the value 0.3 rounds to "0", which is stripped to nothing, so "0" is
    // written.
    if (out.empty() || out == "-") out = "0";
    return out;
}

} // namespace nelin
