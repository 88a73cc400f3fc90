#pragma once
// The values of a sweep of a field, read from NAME=FROM:TO:STEP or
// NAME=V1,V2,...: exact decimal texts, for nelin-batch and the page alike.

#include "app/batch_run.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nelin {

// The most runs a sweep makes.
inline constexpr std::size_t MaxSweepRuns = 100'000;

struct SweepAxis {
    std::string option; // "uo"
    std::string ParameterFieldTexts::*field = nullptr;
    std::vector<std::string> values; // exact decimal texts
};

// The axis an option's value names. FROM:TO:STEP gives FROM, FROM + STEP,
// ... up to TO, each an exact decimal text ("0:0.3:0.1" gives 0, 0.1, 0.2,
// 0.3). Throws UsageError naming --sweep for an unknown name, a value that
// is no plain decimal number, a zero step or one of the wrong sign, and
// more than MaxSweepRuns values.
SweepAxis ReadSweep(std::string_view text);

} // namespace nelin
