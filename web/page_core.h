#pragma once
// The page in a browser apart from the browser: the run state, the log's
// changes, the four charts and what each press does, over app/. The view
// (view.js) only draws what this holds and forwards the user's events; the
// bindings (bindings.cpp) hand it to JavaScript.

#include "app/parameter_fields.h"
#include "app/press.h"
#include "output/chart_view.h"
#include "output/output_log.h"

#include <array>
#include <string>
#include <vector>

namespace nelin {

// What a press did to the log: emptied it first or not, and the lines it
// added after.
struct LogChanges : OutputLog {
    bool cleared = false;
    std::vector<std::string> lines;
    void ClearLog() override
    {
        cleared = true;
        lines.clear();
    }
    void AppendLogLine(std::string_view line) override { lines.emplace_back(line); }
};

// A file "Ulož" gives the browser to download.
struct SavedFile {
    std::string name;
    std::string bytes;
};

class PageCore {
public:
    PageCore();

    // "Vykresli" and "Krokuj" with the fields' texts in the order of
    // ParameterFields, "Pomoc"; the log's changes in `log`. Any other name
    // does nothing.
    PressResult Press(std::string_view button, const std::array<std::string, 7>& texts, bool diodeTicked,
                      LogChanges& log);
    // "Ulož": the four charts' pixels (RGBA, top row first, at the charts'
    // size) and the log's text; the files in `files`.
    PressResult Save(const std::array<std::string, 4>& pixels, const std::string& logText,
                     const LocalTimeSource& clock, std::vector<SavedFile>& files);
    // Any change of a field's text starts the walk over; the box sets the
    // circuit.
    void FieldChanged() { state_.StepPosition = 0; }
    void DiodeClicked(bool ticked) { state_.Parameters.DiodeMode = DiodeModeFor(ticked); }

    ChartView& Chart(int number) { return charts_.at(static_cast<std::size_t>(number - 1)); }
    RunState& State() { return state_; }

private:
    RunState state_;
    std::array<ChartView, 4> charts_;
};

} // namespace nelin
