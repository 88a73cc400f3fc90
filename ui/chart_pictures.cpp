// The module that draws a run's charts for nelin-batch: the window's chart
// widgets at the window's size, on Qt's offscreen platform, so that no
// display is needed.
#include "output/run_pictures.h"

#include "platform/atomic_file.h"
#include "ui/chart_widget.h"
#include "ui/layout_font.h"

#include <QApplication>

#include <array>
#include <cstdio>

namespace nelin {
namespace {

// Qt's notes on its own set-up (such as a missing runtime folder) are no
// business of a script that reads standard error; its errors are.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "nelin-batch: %s\n", message.toLocal8Bit().constData());
    }
}

class ChartPictures : public RunPictures {
public:
    ChartPictures(int width, int height)
    {
        qInstallMessageHandler(QuietQtMessages);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QCoreApplication::instance()) application_ = std::make_unique<QApplication>(argc_, argv_);
        // The charts are made in a window with the main window's font, as
        // there, so that their labels are the same.
        InstallLayoutFontSubstitutes();
        window_ = std::make_unique<QWidget>();
        window_->setFont(LayoutFont());
        for (std::size_t i = 0; i < charts_.size(); ++i) {
            charts_[i] = new ChartWidget(window_.get());
            charts_[i]->resize(width, height);
            charts_[i]->Setup(static_cast<int>(i + 1));
        }
    }
    ~ChartPictures() override
    {
        window_.reset(); // with its charts, before the application
    }

    RunCharts Charts() override { return {charts_[0], charts_[1], charts_[2], charts_[3]}; }

    void Save(const std::string& prefix, PictureFormat format, const std::string& extension,
              Durability durability) override
    {
        for (std::size_t i = 0; i < charts_.size(); ++i) {
            const QByteArray bytes = charts_[i]->PictureBytes(format);
            WriteWholeFile(prefix + ChartFileName(static_cast<int>(i + 1), extension),
                           std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), durability);
        }
    }

private:
    int argc_ = 1;
    char name_[12] = "nelin-batch";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
    std::unique_ptr<QWidget> window_;
    std::array<ChartWidget*, 4> charts_{}; // owned by the window
};

} // namespace
} // namespace nelin

extern "C" __attribute__((visibility("default"))) nelin::RunPictures* nelin_make_run_pictures(int width, int height)
{
    return new nelin::ChartPictures(width, height);
}
