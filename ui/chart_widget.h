#pragma once
// One of the four charts on screen: a QCustomPlot with a single point series
// drawn as black 5 x 5 squares, a bold title and number patterns on the
// axes, over the chart's model (ChartView), which holds the points, the
// ranges, the ticks and the drags. The widget forwards the mouse to the
// model and draws what it holds: a left drag from upper left to lower right
// zooms into the rectangle, a right drag scrolls, and a left drag in any
// other direction undoes both; each starts inside the plotting area. The
// chart shows the keyboard focus with the style's focus frame, and tells
// screen readers its title and what it shows.

#include "output/chart_view.h"
#include "output/picture_format.h"
#include "output/point_chart.h"

#include <qcustomplot.h>

#include <utility>
#include <vector>

namespace nelin {

// A plot drawn afresh at its size, as a file's bytes in the given format;
// vector formats carry the title. Throws FileError.
QByteArray PlotPictureBytes(QCustomPlot& plot, PictureFormat format, const QString& title);

// The bold title above the plot that every chart has.
QCPTextElement* AddChartTitle(QCustomPlot& plot, const QString& title);

class ChartWidget : public QCustomPlot, public PointChart {
    Q_OBJECT

public:
    explicit ChartWidget(QWidget* parent = nullptr);

    // The one setup of every chart: chart `number` (1 ... 4) of a run.
    void Setup(int number);
    // The same setup for a chart of other points and title.
    void Setup(ChartView view);

    void ClearPoints() override;
    void AddPoint(double x, double y) override;

    // The series' points in their order: ascending x, equal x as added.
    const std::vector<std::pair<double, double>>& Points() { return view_.Points(); }
    QString Title() const;
    // True while the axes follow the points, false once zoomed or scrolled.
    bool AxesAutomatic() const { return view_.Automatic(); }
    ChartView& View() { return view_; }

    // The chart drawn afresh at its size and the axis ranges in force, as a
    // file's bytes in the given format.
    QByteArray PictureBytes(PictureFormat format);
    QByteArray BitmapBytes() { return PictureBytes(PictureFormat::Bmp); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void processRectZoom(QRect rect, QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void PrepareReplot();
    void ApplyRanges();

    ChartView view_{1, SavedChartWidth, SavedChartHeight};
    QCPGraph* series_ = nullptr;
    QCPTextElement* title_ = nullptr;
    bool pointsStale_ = false;
};

} // namespace nelin
