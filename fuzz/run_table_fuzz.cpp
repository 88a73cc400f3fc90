// Tables of runs from any bytes: the reader refuses them or gives rows whose
// lines rise within the table; each row's summary line reads back as the
// row's parameters, outcome and message, with finite numbers.
#include "app/parameter_fields.h"
#include "batch/run_table.h"
#include "batch/summary.h"
#include "check.h"
#include "output/csv_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace nelin;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t lines = 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) +
                              static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r'));
    try {
        TextSource source(text);
        RunTableReader reader(source, BatchRun{});
        TableRow row;
        std::size_t previous = 0, runs = 0;
        DiscardingChart none;
        while (reader.Next(row)) {
            FUZZ_CHECK(row.line > previous && row.line <= lines);
            previous = row.line;
            BatchResult result;
            // A few rows run, with few steps, to keep the fuzzer fast.
            if (row.error.empty() && runs++ < 4) {
                row.run.fields.StepCount = std::to_string(std::abs(std::atoi(row.run.fields.StepCount.c_str())) % 50);
                result = RunBatch(row.run, {&none, &none, &none, &none});
            }
            const std::string message = row.error.empty() ? result.message : row.error;
            const auto parsed = ParseCsv(SummaryLine(row.line, row.run, OutcomeName(result.outcome), message, result));
            FUZZ_CHECK(parsed.size() == 1 && parsed[0].size() == 13);
            const std::vector<std::string>& cells = parsed[0];
            FUZZ_CHECK(cells[0] == std::to_string(row.line));
            for (std::size_t i = 0; i < ParameterFields.size(); ++i) {
                FUZZ_CHECK(cells[i + 1] == row.run.fields.*ParameterFields[i].text);
            }
            FUZZ_CHECK(cells[8] == (row.run.diode ? "1" : "0"));
            FUZZ_CHECK(cells[9] == OutcomeName(result.outcome));
            FUZZ_CHECK(cells[10] == message);
            FUZZ_CHECK(cells[11].empty() == (result.lastSample < 0) && cells[12].empty() == (result.lastSample < 0));
            for (const std::string* number : {&cells[11], &cells[12]}) {
                if (!number->empty()) FUZZ_CHECK(std::isfinite(std::strtod(number->c_str(), nullptr)));
            }
        }
        FUZZ_CHECK(reader.Lines() <= lines);
    } catch (const CsvError& error) {
        FUZZ_CHECK(error.Line() >= 1 && error.Line() <= lines);
    } catch (const UsageError&) {
        // A header that names a column twice or none that is known.
    }
    return 0;
}
