#include "web/page_core.h"

#include "output/bmp_file.h"

namespace nelin {
namespace {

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

PressResult PageCore::Press(std::string_view button, const std::array<std::string, 7>& texts, bool diodeTicked,
                            LogChanges& log)
{
    ParameterFieldTexts fields;
    for (std::size_t i = 0; i < ParameterFields.size(); ++i) fields.*ParameterFields[i].text = texts[i];
    const RunCharts charts{&charts_[0], &charts_[1], &charts_[2], &charts_[3]};
    if (button == "Vykresli") return PressFullRun(state_, fields, diodeTicked, log, charts);
    if (button == "Krokuj") return PressStep(state_, fields, diodeTicked, log, charts);
    if (button == "Pomoc") return PressHelp(state_, log);
    return {}; // no button of the page's
}

PressResult PageCore::Save(const std::array<std::string, 4>& pixels, const std::string& logText,
                           const LocalTimeSource& clock, std::vector<SavedFile>& files)
{
    files.clear();
    BrowserSave target(pixels, logText, files);
    return PressSave(state_, target, clock);
}

} // namespace nelin
