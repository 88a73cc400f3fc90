#include "web/page_core.h"

#include "output/bmp_file.h"
#include "output/output_log.h"

namespace nelin {
namespace {

// What a press did to the log.
struct LogChanges : OutputLog {
    PageOutcome& outcome;
    explicit LogChanges(PageOutcome& changed) : outcome(changed) {}
    void ClearLog() override
    {
        outcome.cleared = true;
        outcome.added.clear();
    }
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
    BrowserSave(const std::array<std::string, 4>& pixels, const std::string& logText, std::vector<SavedFile>& files)
        : pixels_(pixels), logText_(logText), files_(files)
    {
    }
    std::string ChartPicture(int number) override
    {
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
              ChartView(3, SavedChartWidth, SavedChartHeight), ChartView(4, SavedChartWidth, SavedChartHeight)}
{
    state_.Parameters = DefaultParameters();
}

PageOutcome PageCore::Press(Button button, const std::array<std::string, 7>& texts, bool diodeTicked)
{
    ParameterFieldTexts fields;
    for (std::size_t i = 0; i < ParameterFields.size(); ++i) fields.*ParameterFields[i].text = texts[i];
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
    chart.SetPlotArea(area.left, area.top, area.width, area.height);
    ChartDrawing drawing;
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

} // namespace nelin
