#pragma once
// The lines of a summary of runs: its header and a line for each run, as
// nelin-batch writes them for tables and sweeps and the page for its sweeps.

#include "app/batch_run.h"
#include "app/measurement.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nelin {

inline constexpr std::string_view SummaryHeader =
    "line,steps,step,uo,r,l,c,uc,diode,outcome,message,Uc_V,Ic_A\r\n";

// The columns a measured table adds after Ic_A.
inline constexpr std::string_view MeasurementColumns = "period_s,frequency_Hz,Uc_amplitude_V,Ic_amplitude_A,growth,trend";

// The header with the measurements' columns when measured, and the note
// columns after it, ended by CR LF.
std::string SummaryHeaderLine(const std::vector<std::string>& noteColumns, bool measured);

// The summary's line of a row: its line in the table, its parameters as
// read, how it ended, the message and Uc and Ic of its last sample, its
// measurement when the table is measured (`measured`; empty cells for a
// row with none), then the row's notes, ended by CR LF.
std::string SummaryLine(std::size_t line, const BatchRun& run, std::string_view outcome, std::string_view message,
                        const BatchResult& result, const std::vector<std::string>& notes = {},
                        bool measured = false, const Measurement* measurement = nullptr);

// The outcome of a row that holds notes and no parameter: it is not run.
inline constexpr std::string_view SkippedOutcome = "skipped";

} // namespace nelin
