#include "model/circuit.h"

#include "model/integrator.h"
#include "platform/float_ops.h"

#include <stdexcept>

namespace nelin {

double DiodeCurrent(double ud)
{
    // ((((a4 u + a3) u + a2) u + a1) u + a0) u
    return HornerToDouble(DiodeCurrentCoeffs, ud, true);
}

double DiodeSlope(double ud)
{
    return HornerToDouble(DiodeSlopeCoeffs, ud, false);
}

void ApplyStepLimit(SimulationParameters& p)
{
    if (p.StepSize > MaxStepSize) p.StepSize = MaxStepSize;
}

void IntegrateCircuit(SimulationParameters& p, SampleBuffers& s)
{
    s.TimeSamples[0] = 0;
    s.UcSamples[0] = p.Uc0;
    s.IcSamples[0] = 0;
    ApplyStepLimit(p);
    const SimulationParameters& params = p;
    // 1/R is the same at every call: it is divided once, at the first call
    // and at the place where CircuitRhs divides, so that a fault of R = 0
    // comes where it always does.
    detail::Conductance conductance(params.R);
    const detail::RhsDivisors by(params);
    detail::HeldVoltageTerms held;
    IntegrateRKN([&params, &conductance, &by, &held](double, double uc, double duc) {
        return detail::Rhs(params, uc, duc, conductance, by, held);
    }, s.UcSamples, s.IcSamples, 0.0, p.Uc0, 0.0, p.StepSize, p.StepCount);
}

void IntegrateCircuit(SimulationParameters& p, SampleBuffers& s, HeldIntegration& held)
{
    ApplyStepLimit(p);
    if (held.Restore(p, s)) return;
    IntegrateCircuit(p, s);
    held.Keep(p, s);
}

void DeriveSample(const SimulationParameters& p, SampleBuffers& s, std::int32_t i)
{
    if (i < 0 || i > MaxStepCount) throw std::out_of_range("DeriveSample: sample index out of range");
    const auto k = static_cast<std::size_t>(i);
    if (k >= 1) {
        s.TimeSamples[k] = SumToDouble(s.TimeSamples[k - 1], p.StepSize);
    }
    // Without the diode every sample gets the diode voltage of the start.
    const double uc = p.DiodeMode == WithDiode ? s.UcSamples[k] : s.UcSamples[0];
    s.UdSamples[k] = DifferenceToDouble(p.Uo, uc);
    s.IdSamples[k] = DiodeCurrent(s.UdSamples[k]);
    s.IcSamples[k] = ProductToDouble(p.C, s.IcSamples[k]);
}

} // namespace nelin
