// The module that draws a run's charts for nelin-batch: the window's chart
// widgets at the window's size, on Qt's offscreen platform, so that no
// display is needed.
#include "output/run_pictures.h"

#include "platform/atomic_file.h"
#include "ui/chart_widget.h"
#include "ui/layout_font.h"

#include <QApplication>

#include <algorithm>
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

// Labels at some of the cells' indices, with their values' texts: at most
// about six, so that they never overlap.
QSharedPointer<QCPAxisTickerText> CellTicks(const std::vector<std::string>& labels)
{
    auto ticker = QSharedPointer<QCPAxisTickerText>::create();
    const std::size_t every = std::max<std::size_t>(1, (labels.size() + 5) / 6);
    for (std::size_t i = 0; i < labels.size(); i += every) {
        ticker->addTick(static_cast<double>(i), QString::fromStdString(labels[i]));
    }
    return ticker;
}

// The amplitude over a grid: a cell for each pair of values, coloured by
// the scale at the right; cells with no amplitude stay white.
void DrawMap(QCustomPlot& plot, const SweepMap& map)
{
    plot.setBackground(Qt::white);
    const QString title = QString::fromStdString(map.title);
    plot.setWindowTitle(title);
    AddChartTitle(plot, title);
    plot.xAxis->setLabel(QString::fromStdString(map.xTitle));
    plot.yAxis->setLabel(QString::fromStdString(map.yTitle));
    plot.xAxis->setTicker(CellTicks(map.xLabels));
    plot.yAxis->setTicker(CellTicks(map.yLabels));
    auto* cells = new QCPColorMap(plot.xAxis, plot.yAxis);
    const int columns = static_cast<int>(map.columns), rows = static_cast<int>(map.rows);
    cells->data()->setSize(columns, rows);
    cells->data()->setRange(QCPRange(0, std::max(columns - 1, 0)), QCPRange(0, std::max(rows - 1, 0)));
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            cells->data()->setCell(column, row,
                                   map.cells[static_cast<std::size_t>(column) * map.rows + static_cast<std::size_t>(row)]);
        }
    }
    cells->setInterpolate(false);
    auto* scale = new QCPColorScale(&plot);
    plot.plotLayout()->addElement(1, 1, scale);
    scale->setLabel(QString::fromStdString(map.scaleTitle));
    cells->setColorScale(scale);
    QCPColorGradient gradient(QCPColorGradient::gpJet);
    gradient.setNanHandling(QCPColorGradient::nhTransparent);
    cells->setGradient(gradient);
    cells->rescaleDataRange(true);
    plot.rescaleAxes();
    plot.xAxis->setRange(-0.5, columns - 0.5);
    plot.yAxis->setRange(-0.5, rows - 0.5);
    // The scale as tall as the plot.
    auto* margins = new QCPMarginGroup(&plot);
    plot.axisRect()->setMarginGroup(QCP::msBottom | QCP::msTop, margins);
    scale->setMarginGroup(QCP::msBottom | QCP::msTop, margins);
    plot.replot();
}

class ChartPictures : public RunPictures {
public:
    ChartPictures(int width, int height) : size_(width, height)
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

    void SaveSweep(const SweepResults& results, const std::string& prefix, PictureFormat format,
                   const std::string& extension, Durability durability) override
    {
        const std::vector<std::string> names = SweepPictureNames(results.axes.size(), extension);
        const auto write = [&](const std::string& name, const QByteArray& bytes) {
            WriteWholeFile(prefix + name,
                           std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), durability);
        };
        if (results.axes.size() == 1) {
            const std::array<SweepChart, 2> charts = SweepCharts(results);
            for (std::size_t i = 0; i < charts.size(); ++i) {
                ChartWidget chart(window_.get());
                chart.resize(size_);
                chart.Setup(ChartView(charts[i].title, charts[i].verticalPattern, size_.width(), size_.height()));
                for (const auto& [x, y] : charts[i].points) chart.AddPoint(x, y);
                write(names[i], chart.PictureBytes(format));
            }
            return;
        }
        QCustomPlot plot(window_.get());
        plot.resize(size_);
        DrawMap(plot, SweepAmplitudeMap(results));
        write(names[0], PlotPictureBytes(plot, format, plot.windowTitle()));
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
    QSize size_;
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
