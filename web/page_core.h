#pragma once
// The page in a browser apart from the browser: the run state, the log's
// changes, the four charts and what each press does, over app/. The view
// (view.js) only draws what this holds and forwards the user's events; the
// bindings (bindings.cpp) hand it to JavaScript as a typed object.

#include "app/front_end.h"
#include "app/key_filter.h"
#include "app/parameter_fields.h"
#include "app/press.h"
#include "output/chart_touch.h"
#include "output/chart_view.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace nelin {

// What a press did: the box it ends with, and the log's changes: emptied
// first or not, and the lines added after, each followed by "\n".
struct PageOutcome {
    MessageBox box = MessageBox::None;
    std::string message;
    bool cleared = false;
    std::string added;
};

// A file "Ulož" gives the browser to download.
struct SavedFile {
    std::string name;
    std::string bytes;
};

struct SaveOutcome {
    MessageBox box = MessageBox::None;
    std::string message;
    std::vector<SavedFile> files;
};

// The plotting area of a chart in its pixels, as the view laid it out.
struct PlotArea {
    int left = 0, top = 0, width = 1, height = 1;
};

// What the view draws of a chart: the points' pixels, x and y in turn, the
// ticks, the band of a drag under way, and what a screen reader is told.
struct ChartDrawing {
    std::vector<double> points;
    std::vector<AxisTick> xTicks, yTicks;
    std::optional<DragBand> band;
    std::string description;
};

class PageCore {
public:
    PageCore();

    // "Vykresli", "Krokuj" and "Pomoc" with the fields' texts in the order
    // of ParameterFields; "Ulož" is Save.
    PageOutcome Press(Button button, const std::array<std::string, 7>& texts, bool diodeTicked);
    // "Ulož": the four charts' pixels (RGBA, top row first, at the saved
    // size) and the log's text. Throws std::invalid_argument for pixels of
    // another size.
    SaveOutcome Save(const std::array<std::string, 4>& pixels, const std::string& logText,
                     const LocalTimeSource& clock);
    // Any change of a field's text starts the walk over; the box sets the
    // circuit.
    void FieldChanged() { state_.StepPosition = 0; }
    void DiodeClicked(bool ticked) { state_.Parameters.DiodeMode = DiodeModeFor(ticked); }

    // Whether field `index` (of ParameterFields) takes a key press.
    static bool TakesKey(std::size_t index, const KeyFacts& key, const FieldState& field);

    // Chart `number` (1 ... 4), and what to draw of it in a plotting area.
    ChartView& Chart(int number) { return charts_.at(static_cast<std::size_t>(number - 1)); }
    // The fingers on chart `number`.
    ChartTouch& Touch(int number) { return touches_.at(static_cast<std::size_t>(number - 1)); }
    ChartDrawing Draw(int number, const PlotArea& area, std::string_view thousandsSeparator);
    // The vertical axis's labels, which the view makes room for before it
    // lays the chart out.
    std::vector<std::string> VerticalLabels(int number, std::string_view thousandsSeparator);

    RunState& State() { return state_; }

private:
    RunState state_;
    std::array<ChartView, 4> charts_;
    std::array<ChartTouch, 4> touches_;
};

} // namespace nelin
