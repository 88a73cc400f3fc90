#include "app/parameter_fields.h"

namespace nelin {

ParameterFieldTexts DefaultFieldTexts()
{
    ParameterFieldTexts texts;
    for (const ParameterField& field : ParameterFields) texts.*field.text = std::string(field.defaultText);
    return texts;
}

SimulationParameters DefaultParameters()
{
    SimulationParameters parameters;
    ReadParameterFields(DefaultFieldTexts(), parameters);
    parameters.DiodeMode = WithoutDiode;
    return parameters;
}

} // namespace nelin
