/*
 * Holds the run state, six chart views and an optional sweep for the page, and runs each press
 * through the shared press functions. The seven field texts the view sends become
 * ParameterFieldTexts, and adapters collect the log's changes and the saved files as values
 * instead of touching a screen or a disk. Charts 1 to 4 go to the runs; charts 5 and 6 are rebuilt
 * only by ShowSweep. A sweep lives in sweep_ from StartSweep through the SweepNext calls that
 * drain it, and starting another replaces it.
 */
#include "web/page_core.h"

#include "output/bmp_file.h"
#include "output/csv_text.h"
#include "output/output_log.h"

#include <cmath>
#include <limits>

namespace nelin {

// Each text lands in the member that its ParameterFields entry points to, so `texts` must come in
// the order of ParameterFields.
ParameterFieldTexts FieldTextsOf(const std::array<std::string, 7>& texts)
{
    ParameterFieldTexts fields;
    for (std::size_t i = 0; i < ParameterFields.size(); ++i) fields.*ParameterFields[i].text = texts[i];
    return fields;
}

namespace {

// What a press did to the log.
struct LogChanges : OutputLog {
    // A reference to the outcome being built, so this adapter must not outlive it; Press keeps
    // both on its own stack.
    PageOutcome& outcome;
    explicit LogChanges(PageOutcome& changed) : outcome(changed) {}
    // A clear also drops the lines gathered earlier in the same press, so `added` holds only what
    // follows the last clear, and `cleared` tells the view to empty its log before appending.
    void ClearLog() override
    {
        outcome.cleared = true;
        outcome.added.clear();
    }
    // Every line gets a newline after it: lines "a" then "b" give "a\nb\n".
    void AppendLogLine(std::string_view line) override
    {
        outcome.added += line;
        outcome.added += '\n';
    }
};

// The browser's side of a save: the pictures it drew and the files it
// will offer.
class BrowserSave : public SaveTarget {
public:
    // Keeps references to the caller's arrays and file list, so it is valid only during the Save
    // call that builds it.
    BrowserSave(const std::array<std::string, 4>& pixels, const std::string& logText, std::vector<SavedFile>& files)
        : pixels_(pixels), logText_(logText), files_(files)
    {
    }
    std::string ChartPicture(int number) override
    {
        // Chart numbers 1 to 4 pick pixels_[0] to pixels_[3]; any other number makes `at` throw
        // std::out_of_range, since 0 wraps to a huge index.
        return BmpFileBytes(pixels_.at(static_cast<std::size_t>(number - 1)), SavedChartWidth, SavedChartHeight);
    }
    std::string LogText() override { return logText_; }
    void WriteFile(const std::string& name, std::string_view bytes) override { files_.push_back({name, std::string(bytes)}); }

private:
    const std::array<std::string, 4>& pixels_;
    const std::string& logText_;
    std::vector<SavedFile>& files_;
};

} // namespace

PageCore::PageCore()
    : charts_{ChartView(1, SavedChartWidth, SavedChartHeight), ChartView(2, SavedChartWidth, SavedChartHeight),
              ChartView(3, SavedChartWidth, SavedChartHeight), ChartView(4, SavedChartWidth, SavedChartHeight),
              ChartView("", "0.###", SavedChartWidth, SavedChartHeight),
              ChartView("", "0.####", SavedChartWidth, SavedChartHeight)}
{
    state_.Parameters = DefaultParameters();
}

PageOutcome PageCore::Press(Button button, const std::array<std::string, 7>& texts, bool diodeTicked)
{
    const ParameterFieldTexts fields = FieldTextsOf(texts);
    // Only the first four views are handed to the runs, so a press leaves the sweep's charts 5 and
    // 6 as they are.
    const RunCharts charts{&charts_[0], &charts_[1], &charts_[2], &charts_[3]};
    PageOutcome outcome;
    LogChanges log(outcome);
    PressResult result;
    switch (button) {
    case Button::FullRun:
        result = PressFullRun(state_, fields, diodeTicked, log, charts);
        break;
    case Button::Step:
        result = PressStep(state_, fields, diodeTicked, log, charts);
        break;
    case Button::Help:
        result = PressHelp(state_, log);
        break;
    // Nothing runs for Save here: `result` stays a default PressResult and the message is whatever
    // MessageOf makes of it. Saving goes through Save instead.
    case Button::Save:
        break;
    }
    PressMessage message = MessageOf(result);
    outcome.box = message.box;
    outcome.message = std::move(message.text);
    return outcome;
}

SaveOutcome PageCore::Save(const std::array<std::string, 4>& pixels, const std::string& logText,
                           const LocalTimeSource& clock)
{
    SaveOutcome outcome;
    // Each file PressSave writes is appended to outcome.files, in the order it writes them.
    BrowserSave target(pixels, logText, outcome.files);
    PressMessage message = MessageOf(PressSave(state_, target, clock));
    outcome.box = message.box;
    outcome.message = std::move(message.text);
    return outcome;
}

bool PageCore::TakesKey(std::size_t index, const KeyFacts& key, const FieldState& field)
{
    return index < ParameterFields.size() && FieldTakesKey(ParameterFields[index].filter, key, field);
}

ChartDrawing PageCore::Draw(int number, const PlotArea& area, std::string_view thousandsSeparator)
{
    ChartView& chart = Chart(number);
    // The plotting area is set first, because XPixel and YPixel convert through it.
    chart.SetPlotArea(area.left, area.top, area.width, area.height);
    ChartDrawing drawing;
    // Points are flattened to pixel pairs: two points give [x0, y0, x1, y1].
    drawing.points.reserve(chart.Points().size() * 2);
    for (const auto& [x, y] : chart.Points()) {
        drawing.points.push_back(chart.XPixel(x));
        drawing.points.push_back(chart.YPixel(y));
    }
    drawing.xTicks = chart.XTicks(thousandsSeparator);
    drawing.yTicks = chart.YTicks(thousandsSeparator);
    drawing.band = chart.Band();
    drawing.description = chart.Description();
    return drawing;
}

std::vector<std::string> PageCore::VerticalLabels(int number, std::string_view thousandsSeparator)
{
    std::vector<std::string> labels;
    for (const AxisTick& tick : Chart(number).YTicks(thousandsSeparator)) labels.push_back(tick.label);
    return labels;
}

namespace {

BatchRun RunOf(const std::array<std::string, 7>& texts, bool diodeTicked)
{
    BatchRun run;
    run.fields = FieldTextsOf(texts);
    run.diode = diodeTicked;
    return run;
}

std::string Shortest(const std::optional<double>& value)
{
    std::string text;
    if (value) AppendShortest(text, *value);
    return text;
}

// NaN stands for a missing value across the JavaScript boundary; Known turns it back into nullopt
// when the values return to ShowSweep.
double OrNan(const std::optional<double>& value)
{
    return value ? *value : std::numeric_limits<double>::quiet_NaN();
}

std::vector<std::optional<double>> Known(const std::vector<double>& values)
{
    std::vector<std::optional<double>> known;
    for (const double value : values) known.push_back(std::isnan(value) ? std::nullopt : std::optional<double>(value));
    return known;
}

} // namespace

std::pair<std::string, std::size_t> PageCore::StartSweep(const std::array<std::string, 7>& texts, bool diodeTicked,
                                                         const std::string& option, const std::string& from,
                                                         const std::string& to, const std::string& step,
                                                         std::size_t offset, std::size_t stride)
{
    sweep_.reset();
    // If the constructor throws, sweep_ is left empty, and any SweepNext after that reports done
    // with no rows.
    sweep_.emplace(RunOf(texts, diodeTicked), option, from, to, step, MaxPageSweepRuns);
    sweep_->Share(offset, stride);
    return {sweep_->Header(), sweep_->Count()};
}

SweepPart PageCore::SweepNext(std::size_t runs)
{
    SweepPart part;
    FieldSweep::Run run;
    // Runs at most `runs` runs per call and stops early, marking done, once there is no sweep or
    // Next yields nothing; `run` is reused from one run to the next.
    for (std::size_t i = 0; i < runs; ++i) {
        if (!sweep_ || !sweep_->Next(run)) {
            part.done = true;
            break;
        }
        part.lines.push_back(run.line);
        const std::optional<Measurement>& m = run.measurement;
        SweepRowView row;
        row.index = run.index;
        row.value = run.value;
        if (m) {
            row.period = Shortest(m->period);
            row.amplitude = Shortest(m->ucAmplitude);
            row.growth = Shortest(m->growth);
            if (m->growth) row.trend = TrendWord(*m->growth);
        }
        // The note takes the run's message first, then the measurement's reason, else stays empty.
        row.note = !run.message.empty() ? run.message : m ? m->reason : std::string();
        part.rows.push_back(std::move(row));
        // A run without a measurement still adds a NaN to both lists, so amplitudes and growths
        // stay aligned index by index with rows.
        part.amplitudes.push_back(m ? OrNan(m->ucAmplitude) : OrNan(std::nullopt));
        part.growths.push_back(m ? OrNan(m->growth) : OrNan(std::nullopt));
    }
    // Done as soon as the last run is in, so that the view need not ask
    // once more.
    part.done = part.done || !sweep_ || sweep_->Done();
    return part;
}

void PageCore::ShowSweep(const std::string& option, const std::string& from, const std::string& to,
                         const std::string& step, const std::vector<double>& amplitudes,
                         const std::vector<double>& growths)
{
    SweepResults results;
    // Rebuilds the sweep's value axis from a text of the form option=from:to:step, the same parts
    // the view passed to StartSweep.
    results.axes.push_back(ValuesOf(ReadSweep(option + "=" + from + ":" + to + ":" + step)));
    results.amplitude = Known(amplitudes);
    results.growth = Known(growths);
    const std::array<SweepChart, 2> charts = SweepCharts(results);
    for (std::size_t i = 0; i < charts.size(); ++i) {
        // charts[0] goes to chart SweepAmplitudeChart and charts[1] to the one after it.
        ChartView& view = charts_[SweepAmplitudeChart - 1 + i];
        // The view's mode and ranges are read before the view is replaced, so that a zoom can be
        // carried over to the new chart.
        const bool automatic = view.Automatic();
        const AxisRange x = view.XRange(), y = view.YRange();
        ChartView shown(charts[i].title, charts[i].verticalPattern, SavedChartWidth, SavedChartHeight);
        for (const auto& [at, value] : charts[i].points) shown.AddPoint(at, value);
        // A zoom the user made stays while the sweep goes on.
        if (!automatic) shown.SetRanges(x, y);
        view = std::move(shown);
    }
}

} // namespace nelin
