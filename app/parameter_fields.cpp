/*
 * Turns the field table into texts and parameters, and reads the words for the diode box.
 * LowerCase folds ASCII capitals and the two-byte Á, so DiodeWordTicked can match its fixed word
 * list in any case. DefaultParameters reads the start texts with the same field reading a press
 * uses, then turns the diode off.
 */
#include "app/parameter_fields.h"

#include <algorithm>

namespace nelin {
namespace {

struct DiodeWord {
    std::string_view word;
    bool ticked;
};
constexpr std::array<DiodeWord, 11> DiodeWords{{
    {"1", true}, {"0", false}, {"true", true}, {"false", false}, {"áno", true}, {"nie", false},
    {"ano", true}, {"pravda", true}, {"nepravda", false}, {"yes", true}, {"no", false},
}};

} // namespace

std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    for (std::size_t i = 0; i < lower.size(); ++i) {
        char& c = lower[i];
        // Only ASCII capitals change here; every other byte passes unchanged, so "ÁNO" reaches
        // "áno" only through the pair check below.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // Á (C3 81) to á (C3 A1).
        if (c == '\xC3' && i + 1 < lower.size() && lower[i + 1] == '\x81') lower[i + 1] = '\xA1';
    }
    return lower;
}

std::optional<bool> DiodeWordTicked(std::string_view word)
{
    const std::string lower = LowerCase(word);
    const auto known =
        std::find_if(DiodeWords.begin(), DiodeWords.end(), [&lower](const DiodeWord& w) { return w.word == lower; });
    if (known == DiodeWords.end()) return std::nullopt;
    return known->ticked;
}

ParameterFieldTexts DefaultFieldTexts()
{
    ParameterFieldTexts texts;
    // Each field's member pointer picks the text member it fills, so the texts follow the table's
    // seven start texts; StepCount, for example, gets "500".
    for (const ParameterField& field : ParameterFields) texts.*field.text = std::string(field.defaultText);
    return texts;
}

SimulationParameters DefaultParameters()
{
    SimulationParameters parameters;
    ReadParameterFields(DefaultFieldTexts(), parameters);
    // The diode mode is set after the reading, so the start parameters are always without the
    // diode.
    parameters.DiodeMode = WithoutDiode;
    return parameters;
}

} // namespace nelin
