#include "model/parameters.h"

#include "platform/float_ops.h"
#include "platform/number_text.h"

#include <utility>

namespace nelin {

void ReadParameterFields(const ParameterFieldTexts& fields, SimulationParameters& parameters, FieldText* failed)
{
    using F = ParameterFieldTexts;
    using P = SimulationParameters;
    // The decimal fields after the step count, in the order they are read.
    static constexpr std::pair<FieldText, double P::*> Decimals[] = {
        {&F::StepSize, &P::StepSize}, {&F::Uo, &P::Uo}, {&F::R, &P::R},
        {&F::C, &P::C},               {&F::L, &P::L},   {&F::Uc0, &P::Uc0},
    };
    FieldText reading = &F::StepCount;
    try {
        parameters.StepCount = TextToInteger(fields.StepCount);
        for (const auto& [text, value] : Decimals) {
            reading = text;
            parameters.*value = TextToDecimal(fields.*text);
        }
    } catch (const Error&) {
        if (failed) *failed = reading;
        throw;
    }
}

FieldText FirstOutOfRange(const SimulationParameters& p)
{
    // The step bounds are the extended values nearest to +-1.0001e-4, and the
    // step is compared with them in extended precision: the double read from
    // "0.00010001" lies just inside them. Each test is written so that it
    // fails for a value that compares with nothing.
    static const Extended UpperStep = ExtendedFromDecimal("10001", -3);
    static const Extended LowerStep = -UpperStep;
    const Extended step = p.StepSize;
    if (!(step < UpperStep && p.StepSize != 0 && step >= LowerStep)) return &ParameterFieldTexts::StepSize;
    if (!(p.StepCount <= MaxStepCount)) return &ParameterFieldTexts::StepCount;
    if (!(p.Uo <= 10 && p.Uo >= -10)) return &ParameterFieldTexts::Uo;
    if (!(p.R <= 10000 && p.R >= 0)) return &ParameterFieldTexts::R;
    if (!(p.C <= 10000 && p.C >= 0)) return &ParameterFieldTexts::C;
    if (!(p.L <= 10000 && p.L >= 0)) return &ParameterFieldTexts::L;
    if (!(p.Uc0 <= 10 && p.Uc0 >= -10)) return &ParameterFieldTexts::Uc0;
    return nullptr;
}

bool ValidateParameters(const SimulationParameters& p)
{
    return FirstOutOfRange(p) == nullptr;
}

} // namespace nelin
