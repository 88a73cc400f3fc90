/*
 * Reads a --sweep option into a list of exact decimal texts for one parameter field. The name
 * before '=' is matched in lower case against the field table's options. A value without ':' is
 * split at commas and kept as written. FROM:TO:STEP is read into 128-bit integers at a common
 * decimal scale, stepped exactly, and printed back as the shortest plain text. Every refusal
 * throws UsageError with a reason that names the option.
 */
#include "app/sweep_values.h"

#include "app/parameter_fields.h"
#include "platform/errors.h"

#include <algorithm>
#include <optional>

namespace nelin {
namespace {

// A 128-bit integer holds any number of up to MaxDigits digits, since 10^30 stays below its limit.
__extension__ typedef __int128 Wide;

// A plain decimal number as an integer count of 10^-scale.
struct Decimal {
    Wide units = 0;
    int scale = 0;
};

constexpr int MaxDigits = 30;

std::optional<Decimal> ReadDecimal(std::string_view text)
{
    Decimal d;
    bool negative = false, point = false;
    int digits = 0;
    std::size_t i = 0;
    // A lone sign is refused, and a sign is taken only before any digit.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        // Only the first point is taken; a second one fails the digit check and refuses the text.
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9' || ++digits > MaxDigits) return std::nullopt;
        d.units = d.units * 10 + (c - '0');
        if (point) ++d.scale;
    }
    // At least one digit is needed, so "." and "-." are refused, while "5." and ".5" are read.
    if (digits == 0) return std::nullopt;
    if (negative) d.units = -d.units;
    return d;
}

Wide Scaled(const Decimal& d, int scale)
{
    Wide units = d.units;
    // Raises a number to the common scale: 0.3 is 3 units at scale 1 and becomes 30 at scale 2.
    for (int s = d.scale; s < scale; ++s) units *= 10;
    return units;
}

// units x 10^-scale as the shortest plain text: "0.1", "-2", "0".
std::string DecimalText(Wide units, int scale)
{
    const bool negative = units < 0;
    if (negative) units = -units;
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(units % 10)));
        units /= 10;
    } while (units != 0);
    // Pads so that at least one whole digit remains: units 5 at scale 2 become "005", giving
    // "0.05".
    if (static_cast<int>(digits.size()) <= scale) digits.insert(0, static_cast<std::size_t>(scale) + 1 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - static_cast<std::size_t>(scale));
    std::string fraction = digits.substr(digits.size() - static_cast<std::size_t>(scale));
    // Drops the trailing zeros of the fraction; when all are zeros the fraction empties and no
    // point is written.
    fraction.erase(fraction.find_last_not_of('0') + 1);
    const std::string text = whole + (fraction.empty() ? "" : "." + fraction);
    // The minus is dropped when the value prints as zero.
    return negative && text != "0" ? "-" + text : text;
}

[[noreturn]] void Refuse(std::string_view text, const std::string& why)
{
    throw UsageError("voľba --sweep: „" + QuotedText(text) + "“ " + why);
}

} // namespace

SweepAxis ReadSweep(std::string_view text)
{
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) Refuse(text, "nie je MENO=OD:DO:KROK ani MENO=H1,H2,...");
    SweepAxis axis;
    axis.option = LowerCase(text.substr(0, equals));
    const auto field = std::find_if(ParameterFields.begin(), ParameterFields.end(),
                                    [&axis](const ParameterField& f) { return f.option == axis.option; });
    if (field == ParameterFields.end()) Refuse(text, "nemenuje pole (steps, step, uo, r, l, c, uc)");
    // The member pointer lets callers set the chosen field in a run's texts.
    axis.field = field->text;
    const std::string_view values = text.substr(equals + 1);
    // Without a colon the value is a list, so a single value such as "uo=0.5" becomes a one-value
    // list.
    if (values.find(':') == std::string_view::npos) {
        // A list: each text as it is written, as a table's cell would be.
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = values.find(',', start);
            axis.values.emplace_back(values.substr(start, comma == std::string_view::npos ? comma : comma - start));
            if (axis.values.back().empty()) Refuse(text, "má prázdnu hodnotu");
            // The count is checked as each value is added, so a long list is refused after at most
            // MaxSweepRuns + 1 values are held.
            if (axis.values.size() > MaxSweepRuns) Refuse(text, "má viac ako 100000 hodnôt");
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        return axis;
    }
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t colon = values.find(':', start);
        parts.push_back(values.substr(start, colon == std::string_view::npos ? colon : colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    if (parts.size() != 3) Refuse(text, "nie je MENO=OD:DO:KROK");
    std::optional<Decimal> from = ReadDecimal(parts[0]), to = ReadDecimal(parts[1]), step = ReadDecimal(parts[2]);
    if (!from || !to || !step) Refuse(text, "potrebuje OD, DO a KROK ako desatinné čísla s bodkou (najviac 30 číslic)");
    // All three numbers move to the largest scale, so "0:0.3:0.1" becomes 0, 3 and 1 at scale 1.
    const int scale = std::max({from->scale, to->scale, step->scale});
    const Wide first = Scaled(*from, scale), last = Scaled(*to, scale), by = Scaled(*step, scale);
    if (by == 0) Refuse(text, "má krok 0");
    // A zero span accepts a step of either sign and yields one value: "uo=1:1:-0.5" gives just
    // "1".
    if ((last - first) != 0 && ((last - first) > 0) != (by > 0)) Refuse(text, "má krok so znamienkom, ktorý od OD k DO nevedie");
    // Integer division stops at the last value not past TO: 0:1:0.3 at scale 1 gives (10 - 0) / 3
    // + 1 = 4 values, which are 0, 0.3, 0.6 and 0.9.
    const Wide count = (last - first) / by + 1;
    if (count > static_cast<Wide>(MaxSweepRuns)) Refuse(text, "dáva viac ako 100000 behov");
    axis.values.reserve(static_cast<std::size_t>(count));
    for (Wide k = 0; k < count; ++k) axis.values.push_back(DecimalText(first + k * by, scale));
    return axis;
}

} // namespace nelin
