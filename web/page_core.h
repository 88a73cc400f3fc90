#pragma once
// The page in a browser apart from the browser: the run state, the log's
// changes, the four charts and what each press does, over app/. The view
// (view.js) only draws what this holds and forwards the user's events; the
// bindings (bindings.cpp) hand it to JavaScript as a typed object.

#include "app/field_sweep.h"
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

// The fields' texts given in the order of ParameterFields.
ParameterFieldTexts FieldTextsOf(const std::array<std::string, 7>& texts);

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

// A row of the page's sweep table: the run's number, the field's value,
// the measured quantities as the summary writes them (empty where not
// measured), and the run's message or why it was not measured.
struct SweepRowView {
    std::size_t index = 0; // of the run, from 0
    std::string value, period, amplitude, growth, trend, note;
};

// What a part of a sweep gives, a run each: the summary's line, the
// table's row, Uc's amplitude and the growth (NaN where not measured).
struct SweepPart {
    std::vector<std::string> lines;
    std::vector<SweepRowView> rows;
    std::vector<double> amplitudes, growths;
    bool done = false;
};

// The charts after the run's four: the sweep's amplitude and growth.
inline constexpr int SweepAmplitudeChart = 5, SweepGrowthChart = 6, PageCharts = 6;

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

    // Chart `number` (1 ... 4, the sweep's 5 and 6), and what to draw of
    // it in a plotting area.
    ChartView& Chart(int number) { return charts_.at(static_cast<std::size_t>(number - 1)); }
    // The fingers on chart `number`.
    ChartTouch& Touch(int number) { return touches_.at(static_cast<std::size_t>(number - 1)); }
    ChartDrawing Draw(int number, const PlotArea& area, std::string_view thousandsSeparator);
    // The vertical axis's labels, which the view makes room for before it
    // lays the chart out.
    std::vector<std::string> VerticalLabels(int number, std::string_view thousandsSeparator);

    RunState& State() { return state_; }

    // A sweep of one field (at most MaxPageSweepRuns runs) over the fields'
    // texts and the box as given; throws UsageError for one that cannot be
    // made. Returns the summary's header and the number of runs. The page
    // runs it in workers, each with a core of its own, running every
    // `stride`-th run from `offset` on.
    std::pair<std::string, std::size_t> StartSweep(const std::array<std::string, 7>& texts, bool diodeTicked,
                                                   const std::string& option, const std::string& from,
                                                   const std::string& to, const std::string& step,
                                                   std::size_t offset = 0, std::size_t stride = 1);
    // The next `runs` runs of the sweep begun.
    SweepPart SweepNext(std::size_t runs);
    // Charts 5 and 6 show the amplitudes and the growths of the sweep's
    // runs so far (NaN where not measured). Throws UsageError for a sweep
    // that cannot be made.
    void ShowSweep(const std::string& option, const std::string& from, const std::string& to, const std::string& step,
                   const std::vector<double>& amplitudes, const std::vector<double>& growths);

private:
    RunState state_;
    std::array<ChartView, PageCharts> charts_;
    std::array<ChartTouch, PageCharts> touches_;
    std::optional<FieldSweep> sweep_;
};

} // namespace nelin
