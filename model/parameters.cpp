/*
 * Compares parameter records bit for bit, keeps and restores the integrated samples of a stepping
 * run, reads the entry-field texts into a parameter record and finds the first value outside its
 * range. Keep stores a copy of the parameters and of the Uc and dUc/dt samples 0 ... StepCount.
 * Restore copies them back only for parameters with the same bits, so a Keep must follow an
 * integration run with those same parameters. ReadParameterFields tracks the field it is reading,
 * so that a failed conversion can name it.
 */
#include "model/parameters.h"

#include "platform/float_ops.h"
#include "platform/number_text.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace nelin {

namespace {

bool SameBits(double a, double b)
{
    // Compares representations, not values: 0.0 and -0.0 differ here, and a NaN matches a NaN with
    // the same bits, where == would reject it.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameBits(const SimulationParameters& a, const SimulationParameters& b)
{
    return a.StepCount == b.StepCount && SameBits(a.StepSize, b.StepSize) && SameBits(a.Uo, b.Uo) &&
           SameBits(a.R, b.R) && SameBits(a.C, b.C) && SameBits(a.L, b.L) && SameBits(a.Uc0, b.Uc0) &&
           a.DiodeMode == b.DiodeMode;
}

// The samples 0 ... StepCount, the ones an integration writes.
std::size_t IntegratedCount(const SimulationParameters& p)
{
    // Sample 0 is counted even for a step count of zero or below, since the integrator always
    // writes entry 0; for example, -5 gives 1 and 1000 gives 1001.
    return static_cast<std::size_t>(std::max(p.StepCount, 0)) + 1;
}

} // namespace

struct HeldIntegration::Held {
    SimulationParameters parameters;
    SampleArray uc, duc;
};

HeldIntegration::HeldIntegration() = default;
// A copy starts empty, so its first Restore returns false and the run is integrated again.
HeldIntegration::HeldIntegration(const HeldIntegration&) {}
HeldIntegration& HeldIntegration::operator=(const HeldIntegration&)
{
    // Assignment drops what the target held rather than taking the source's samples.
    held_.reset();
    return *this;
}
HeldIntegration::HeldIntegration(HeldIntegration&&) noexcept = default;
HeldIntegration& HeldIntegration::operator=(HeldIntegration&&) noexcept = default;
HeldIntegration::~HeldIntegration() = default;

bool HeldIntegration::Restore(const SimulationParameters& p, SampleBuffers& s) const
{
    // held_ stays null until the first Keep.
    if (!held_ || !SameBits(held_->parameters, p)) return false;
    const std::size_t count = IntegratedCount(p);
    // Only time 0 is set, as IntegrateCircuit sets it; the later times come from DeriveSample.
    s.TimeSamples[0] = 0;
    std::copy_n(held_->uc.begin(), count, s.UcSamples.begin());
    // These are dUc/dt as the integrator left them, before DeriveSample scales them by C in place.
    std::copy_n(held_->duc.begin(), count, s.IcSamples.begin());
    return true;
}

void HeldIntegration::Keep(const SimulationParameters& p, const SampleBuffers& s)
{
    // Allocated at the first Keep and reused after that.
    if (!held_) held_ = std::make_unique<Held>();
    const std::size_t count = IntegratedCount(p);
    // IntegrateCircuit applies the step limit before both Restore and Keep, so both compare
    // limited parameters.
    held_->parameters = p;
    std::copy_n(s.UcSamples.begin(), count, held_->uc.begin());
    std::copy_n(s.IcSamples.begin(), count, held_->duc.begin());
}

void ReadParameterFields(const ParameterFieldTexts& fields, SimulationParameters& parameters, FieldText* failed)
{
    using F = ParameterFieldTexts;
    using P = SimulationParameters;
    // The decimal fields after the step count, in the order they are read.
    static constexpr std::pair<FieldText, double P::*> Decimals[] = {
        {&F::StepSize, &P::StepSize}, {&F::Uo, &P::Uo}, {&F::R, &P::R},
        {&F::C, &P::C},               {&F::L, &P::L},   {&F::Uc0, &P::Uc0},
    };
    // Starts at StepCount, so that a failure of the first conversion reports that field.
    FieldText reading = &F::StepCount;
    try {
        parameters.StepCount = TextToInteger(fields.StepCount);
        for (const auto& [text, value] : Decimals) {
            // Set before the conversion, so the catch below sees the field whose text failed.
            reading = text;
            parameters.*value = TextToDecimal(fields.*text);
        }
    } catch (const Error&) {
        if (failed) *failed = reading;
        // Rethrows the original exception unchanged, after the failed field is recorded.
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
    // A NaN step fails every comparison and is reported. A step of 0 lies between the bounds, so
    // it is rejected separately.
    if (!(step < UpperStep && p.StepSize != 0 && step >= LowerStep)) return &ParameterFieldTexts::StepSize;
    if (!(p.StepCount <= MaxStepCount)) return &ParameterFieldTexts::StepCount;
    if (!(p.Uo <= 10 && p.Uo >= -10)) return &ParameterFieldTexts::Uo;
    // A value of exactly 0 passes for R, C and L.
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
