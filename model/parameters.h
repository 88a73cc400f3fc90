#pragma once
// The state that every run works on: the parameter record, the sample
// buffers and the stepping counter. One RunState is owned by whoever runs the
// program (the main window) and handed to the procedures that use it.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace nelin {

struct SimulationParameters {
    std::int32_t StepCount = 0;
    double StepSize = 0;
    double Uo = 0; // source voltage [V]
    double R = 0;  // resistance [ohm]
    double C = 0;  // capacitance [F]
    double L = 0;  // inductance [H]
    double Uc0 = 0; // capacitor voltage at time 0 [V]
    std::int32_t DiodeMode = 0; // WithoutDiode or WithDiode
};

// The two circuits of DiodeMode, and the one the "s diódou" box chooses.
inline constexpr std::int32_t WithoutDiode = 1;
inline constexpr std::int32_t WithDiode = 2;
constexpr std::int32_t DiodeModeFor(bool ticked)
{
    return ticked ? WithDiode : WithoutDiode;
}

constexpr std::int32_t MaxStepCount = 1000;
constexpr std::size_t SampleCapacity = MaxStepCount + 1;

using SampleArray = std::array<double, SampleCapacity>;

// Indexed by the sample number 0 ... StepCount. Nothing clears them: entries a
// run does not reach keep what an earlier run left.
struct SampleBuffers {
    SampleArray TimeSamples{};
    SampleArray UcSamples{};
    SampleArray IcSamples{}; // dUc/dt after the integration, C * dUc/dt once derived
    SampleArray UdSamples{};
    SampleArray IdSamples{};
};

// What the last integration of a walk of steps wrote into the sample
// buffers, and the parameters it ran with: the next step of the same run
// copies it back instead of integrating the whole run again. A copy of it
// starts empty, so that a RunState copies as before.
class HeldIntegration {
public:
    HeldIntegration();
    HeldIntegration(const HeldIntegration&);
    HeldIntegration& operator=(const HeldIntegration&);
    HeldIntegration(HeldIntegration&&) noexcept;
    HeldIntegration& operator=(HeldIntegration&&) noexcept;
    ~HeldIntegration();

    // Writes what IntegrateCircuit wrote for parameters equal to p, bit for
    // bit, into s and returns true; false when it holds none for p.
    bool Restore(const SimulationParameters& p, SampleBuffers& s) const;
    // Keeps what IntegrateCircuit just wrote into s for p.
    void Keep(const SimulationParameters& p, const SampleBuffers& s);

private:
    struct Held;
    std::unique_ptr<Held> held_;
};

struct RunState {
    SimulationParameters Parameters; // zero until the defaults are stored
    SampleBuffers Samples;
    std::int32_t StepPosition = 0; // last sample the stepping run has shown; 0: start anew
    HeldIntegration Walk;          // the stepping run's integration
};

// The texts of the seven entry fields.
struct ParameterFieldTexts {
    std::string StepCount; // Edit1
    std::string StepSize;  // Edit2
    std::string Uo;        // Edit3
    std::string R;         // Edit4
    std::string L;         // Edit5
    std::string C;         // Edit6
    std::string Uc0;       // Edit7
};

// One field's text: a member of ParameterFieldTexts.
using FieldText = std::string ParameterFieldTexts::*;

// Converts the field texts in the order StepCount, StepSize, Uo, R, C, L, Uc0
// and stores each value as soon as it is converted, so a conversion error
// leaves the earlier fields stored and the later ones untouched. DiodeMode is
// never touched. Throws ConversionError or FloatingPointError, after setting
// `failed`, when given, to the field whose text failed.
void ReadParameterFields(const ParameterFieldTexts& fields, SimulationParameters& parameters,
                         FieldText* failed = nullptr);

// True when every value lies in its accepted range. Tests in a fixed order and
// changes nothing.
bool ValidateParameters(const SimulationParameters& parameters);

// The field of the first value, in the order of ValidateParameters, that
// lies outside its range; nullptr when every one lies inside.
FieldText FirstOutOfRange(const SimulationParameters& parameters);

} // namespace nelin
