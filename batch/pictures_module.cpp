// The module that draws a run's charts for nelin-batch: the window's chart
// widgets at the window's size, on Qt's offscreen platform, so that no
// display is needed.
#include "batch/run_pictures.h"

#include "ui/chart_widget.h"
#include "platform/file_stream.h"

#include <QApplication>

#include <array>

namespace nelin {
namespace {

class ChartPictures : public RunPictures {
public:
    ChartPictures()
    {
        // Set before the QApplication is created, which is when Qt reads the platform choice.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // An application that already exists is used as it is and not owned here.
        if (!QCoreApplication::instance()) application_ = std::make_unique<QApplication>(argc_, argv_);
        for (std::size_t i = 0; i < charts_.size(); ++i) {
            charts_[i] = std::make_unique<ChartWidget>();
            charts_[i]->resize(SavedChartWidth, SavedChartHeight);
            // The widgets are set up as charts 1 to 4, in the order that Charts() returns them.
            charts_[i]->Setup(static_cast<int>(i + 1));
        }
    }
    ~ChartPictures() override
    {
        for (auto& chart : charts_) chart.reset(); // before the application
    }

    RunCharts Charts() override { return {charts_[0].get(), charts_[1].get(), charts_[2].get(), charts_[3].get()}; }

    void Save(const std::string& prefix, PictureFormat format, const std::string& extension,
              Durability durability) override
    {
        for (std::size_t i = 0; i < charts_.size(); ++i) {
            const QByteArray bytes = charts_[i]->PictureBytes(format);
            // A prefix of "out/" and extension png gives out/graf1.png through out/graf4.png.
            WriteWholeFile(prefix + "graf" + std::to_string(i + 1) + "." + extension,
                           std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), durability);
        }
    }

private:
    // QApplication keeps references to argc and argv, so they are members that live as long as the
    // application.
    int argc_ = 1;
    char name_[12] = "nelin-batch";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
    std::array<std::unique_ptr<ChartWidget>, 4> charts_;
};

} // namespace
} // namespace nelin

// C linkage and default visibility let dlsym find this by an unmangled name; the caller owns the
// object it returns.
extern "C" __attribute__((visibility("default"))) nelin::RunPictures* nelin_make_run_pictures()
{
    return new nelin::ChartPictures();
}
