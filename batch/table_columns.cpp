#include "batch/table_columns.h"

#include "app/parameter_fields.h"
#include "platform/utf8.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <vector>

namespace nelin {
namespace {

// Slovak letters as the ASCII letters they carry: names are compared
// without diacritics, as a teacher may type them either way.
char32_t WithoutDiacritics(char32_t c)
{
    struct Fold {
        char32_t from;
        char to;
    };
    static constexpr std::array<Fold, 30> Folds{{
        {U'á', 'a'}, {U'ä', 'a'}, {U'č', 'c'}, {U'ď', 'd'}, {U'é', 'e'}, {U'í', 'i'}, {U'ĺ', 'l'}, {U'ľ', 'l'},
        {U'ň', 'n'}, {U'ó', 'o'}, {U'ô', 'o'}, {U'ŕ', 'r'}, {U'š', 's'}, {U'ť', 't'}, {U'ú', 'u'},
        {U'Á', 'a'}, {U'Ä', 'a'}, {U'Č', 'c'}, {U'Ď', 'd'}, {U'É', 'e'}, {U'Í', 'i'}, {U'Ĺ', 'l'}, {U'Ľ', 'l'},
        {U'Ň', 'n'}, {U'Ó', 'o'}, {U'Ô', 'o'}, {U'Ŕ', 'r'}, {U'Š', 's'}, {U'Ť', 't'}, {U'Ú', 'u'},
    }};
    if (c == U'ý' || c == U'Ý') return 'y';
    if (c == U'ž' || c == U'Ž') return 'z';
    for (const Fold& fold : Folds) {
        if (fold.from == c) return static_cast<char32_t>(fold.to);
    }
    if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
    return c;
}

// A name as names are compared: in lower case, without diacritics, blanks,
// underscores and a closing colon ("Počet krokov:" is "pocetkrokov").
std::string NameKey(std::string_view name)
{
    std::string key;
    for (std::size_t i = 0; i < name.size();) {
        std::size_t length = 1;
        const std::optional<char32_t> c = LeadingCharacter(name.substr(i), length);
        if (c && *c < 0x80) {
            const char ascii = static_cast<char>(WithoutDiacritics(*c));
            if (ascii != ' ' && ascii != '\t' && ascii != '_' && ascii != ':') key += ascii;
        } else if (c && WithoutDiacritics(*c) < 0x80) {
            key += static_cast<char>(WithoutDiacritics(*c));
        } else {
            key.append(name.substr(i, length));
        }
        i += length;
    }
    return key;
}

// The header cell's name and its unit: "R [kΩ]" is "R" and "kΩ", "Uo (V)"
// is "Uo" and "V".
struct NameAndUnit {
    std::string_view name, unit;
    bool hasUnit = false;
};

NameAndUnit SplitUnit(std::string_view cell)
{
    std::string_view text = TrimmedCell(cell);
    if (!text.empty() && text.back() == ':') text = TrimmedCell(text.substr(0, text.size() - 1));
    for (const auto& [open, close] : {std::pair{'[', ']'}, std::pair{'(', ')'}}) {
        if (text.empty() || text.back() != close) continue;
        const std::size_t at = text.rfind(open);
        if (at == std::string_view::npos) continue;
        return {TrimmedCell(text.substr(0, at)), TrimmedCell(text.substr(at + 1, text.size() - at - 2)), true};
    }
    return {text, {}, false};
}

// What a column may be named: the option, the window's label and a few
// words a Slovak table uses.
struct Parameter {
    std::string_view option;
    std::string ParameterFieldTexts::*field; // none for the diode
    std::string_view unit;                   // empty: a count or a word, no unit
    std::array<std::string_view, 3> words;   // name keys besides the option
};

const std::array<Parameter, 8>& Parameters()
{
    static const std::array<Parameter, 8> parameters{{
        {"steps", &ParameterFieldTexts::StepCount, "", {"pocetkrokov", "kroky", ""}},
        {"step", &ParameterFieldTexts::StepSize, "s", {"velkostkroku", "krok", ""}},
        {"uo", &ParameterFieldTexts::Uo, "V", {"", "", ""}},
        {"r", &ParameterFieldTexts::R, "ohm", {"", "", ""}},
        {"l", &ParameterFieldTexts::L, "H", {"", "", ""}},
        {"c", &ParameterFieldTexts::C, "F", {"", "", ""}},
        {"uc", &ParameterFieldTexts::Uc0, "V", {"", "", ""}},
        {"diode", nullptr, "", {"dioda", "sdiodou", ""}},
    }};
    return parameters;
}

bool Named(const Parameter& parameter, std::string_view key)
{
    if (key == parameter.option) return true;
    if (std::find(parameter.words.begin(), parameter.words.end(), key) != parameter.words.end() && !key.empty()) {
        return true;
    }
    // The window's label of the field, without its unit.
    for (const ParameterField& field : ParameterFields) {
        if (field.option == parameter.option && NameKey(SplitUnit(field.label).name) == key) return true;
    }
    return false;
}

// The power of ten of a unit's prefix, when `unit` is `base` with one.
struct Prefix {
    std::string_view text;
    int exponent;
};
constexpr std::array<Prefix, 8> Prefixes{{
    // µ as the micro sign and as the Greek small mu.
    {"k", 3}, {"M", 6}, {"m", -3}, {"\u00B5", -6}, {"\u03BC", -6}, {"u", -6}, {"n", -9}, {"p", -12},
}};

bool SameBaseUnit(std::string_view unit, std::string_view base)
{
    // Ω as the Greek capital omega or as the ohm sign.
    if (base == "ohm") return unit == "\u03A9" || unit == "\u2126" || NameKey(unit) == "ohm";
    return unit == base;
}

// The exponent a unit gives, when it is `base` with or without a prefix.
std::optional<int> UnitExponent(std::string_view unit, std::string_view base)
{
    if (SameBaseUnit(unit, base)) return 0;
    for (const Prefix& prefix : Prefixes) {
        if (unit.substr(0, prefix.text.size()) == prefix.text && SameBaseUnit(unit.substr(prefix.text.size()), base)) {
            return prefix.exponent;
        }
    }
    return std::nullopt;
}

// Whether a unit is any parameter's, prefixed or not.
bool AParametersUnit(std::string_view unit)
{
    return std::any_of(Parameters().begin(), Parameters().end(), [unit](const Parameter& parameter) {
        return !parameter.unit.empty() && UnitExponent(unit, parameter.unit).has_value();
    });
}

// Two names one edit apart: a letter added, left out, changed or two
// swapped.
bool OneEditApart(std::string_view a, std::string_view b)
{
    if (a.size() > b.size()) std::swap(a, b);
    if (b.size() - a.size() > 1) return false;
    std::size_t i = 0;
    while (i < a.size() && a[i] == b[i]) ++i;
    if (a.size() == b.size()) {
        if (i == a.size()) return false;
        if (a.substr(i + 1) == b.substr(i + 1)) return true;
        return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] && a.substr(i + 2) == b.substr(i + 2);
    }
    return a.substr(i) == b.substr(i + 1);
}

// The parameter a name seems meant for: its name with digits or marks
// after it ("uc0", "r_1", "steps2"), an O written as a zero ("u0"), or,
// for names of four letters or more, a typing error ("stpes", "diod").
const Parameter* LooksLike(std::string_view key)
{
    for (const Parameter& parameter : Parameters()) {
        std::vector<std::string_view> names{parameter.option};
        for (const std::string_view word : parameter.words) {
            if (!word.empty()) names.push_back(word);
        }
        for (const std::string_view name : names) {
            if (key.size() > name.size() && key.substr(0, name.size()) == name &&
                key.find_first_not_of("0123456789.-+'*#/", name.size()) == std::string_view::npos) {
                return &parameter;
            }
            std::string zero(name);
            std::replace(zero.begin(), zero.end(), 'o', '0');
            if (zero != name && key == zero) return &parameter;
            if (name.size() >= 4 && OneEditApart(key, name)) return &parameter;
        }
    }
    return nullptr;
}

std::string UnitsHint(const Parameter& parameter)
{
    if (parameter.unit.empty()) return "bez jednotky";
    return "jednotka " + std::string(parameter.unit == "ohm" ? "Ω" : parameter.unit) +
           " alebo s predponou k, M, m, µ, n, p";
}

ColumnMeaning Refused(std::string why)
{
    ColumnMeaning meaning;
    meaning.kind = ColumnMeaning::Kind::Refused;
    meaning.refusal = std::move(why);
    return meaning;
}

} // namespace

std::string_view TrimmedCell(std::string_view text)
{
    constexpr std::string_view Blanks = " \t";
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

ColumnMeaning ReadColumn(std::string_view headerCell)
{
    const NameAndUnit parts = SplitUnit(headerCell);
    const std::string key = NameKey(parts.name);
    for (const Parameter& parameter : Parameters()) {
        if (!Named(parameter, key)) continue;
        ColumnMeaning meaning;
        meaning.option = parameter.option;
        meaning.kind = parameter.field ? ColumnMeaning::Kind::Field : ColumnMeaning::Kind::Diode;
        meaning.field = parameter.field;
        const std::string_view unit = parts.unit;
        if (!parts.hasUnit || unit.empty() || unit == "-" || (parameter.unit.empty() && unit == "1")) return meaning;
        const std::optional<int> exponent =
            parameter.unit.empty() ? std::nullopt : UnitExponent(unit, parameter.unit);
        if (!exponent) {
            return Refused("je parameter " + std::string(parameter.option) + ", ale jednotka „" + std::string(unit) +
                           "“ nie je jeho (" + UnitsHint(parameter) + ")");
        }
        meaning.exponent = *exponent;
        return meaning;
    }
    if (const Parameter* meant = LooksLike(key)) {
        return Refused("sa podobá na parameter " + std::string(meant->option) +
                       ", ale nie je ním; pomenujte ho presne " + std::string(meant->option) +
                       " alebo ho premenujte, ak je to poznámka");
    }
    if (parts.hasUnit && AParametersUnit(parts.unit)) {
        return Refused("má jednotku parametra (" + std::string(parts.unit) +
                       "), ale nie je parameter; parametre sú steps, step, uo, r, l, c, uc, diode");
    }
    return {};
}

std::string ShiftDecimalPoint(std::string_view text, int exponent)
{
    const std::string_view number = TrimmedCell(text);
    if (exponent == 0 || number.empty()) return std::string(text);
    std::size_t i = 0;
    std::string sign;
    if (number[0] == '-' || number[0] == '+') sign = std::string(1, number[i++]);
    const std::size_t mantissaEnd = number.find_first_of("eE", i);
    const std::string_view mantissa = number.substr(i, mantissaEnd == std::string_view::npos ? number.npos : mantissaEnd - i);
    const bool plain = !mantissa.empty() && mantissa.find_first_not_of("0123456789.") == std::string_view::npos &&
                       std::count(mantissa.begin(), mantissa.end(), '.') <= 1 && mantissa != ".";
    if (!plain) return std::string(text);
    if (mantissaEnd != std::string_view::npos) {
        // An exponent written out takes the shift.
        const std::string_view written = number.substr(mantissaEnd + 1);
        const bool digits = !written.empty() &&
                            written.find_first_not_of("0123456789", written[0] == '-' || written[0] == '+' ? 1 : 0) ==
                                std::string_view::npos &&
                            written.size() < 9;
        if (!digits) return std::string(text);
        const long value = std::strtol(std::string(written).c_str(), nullptr, 10);
        return sign + std::string(mantissa) + "e" + std::to_string(value + exponent);
    }
    std::string digits;
    std::size_t point = mantissa.find('.');
    if (point == std::string_view::npos) point = mantissa.size();
    for (const char c : mantissa) {
        if (c != '.') digits += c;
    }
    long newPoint = static_cast<long>(point) + exponent;
    if (newPoint <= 0) {
        digits.insert(0, static_cast<std::size_t>(-newPoint), '0');
        newPoint = 0;
    }
    if (static_cast<std::size_t>(newPoint) > digits.size()) {
        digits.append(static_cast<std::size_t>(newPoint) - digits.size(), '0');
    }
    std::string whole = digits.substr(0, static_cast<std::size_t>(newPoint));
    std::string fraction = digits.substr(static_cast<std::size_t>(newPoint));
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    fraction.erase(fraction.find_last_not_of('0') + 1);
    if (whole.empty()) whole = "0";
    return sign + whole + (fraction.empty() ? "" : "." + fraction);
}

} // namespace nelin
