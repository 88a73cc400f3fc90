#pragma once
// One of the four charts: a QCustomPlot with a single point series drawn as
// black 5 x 5 squares, a bold title and number patterns on the axes. Its axes
// follow the points until the user fixes them: a left drag from upper left
// to lower right zooms into the rectangle, a right drag scrolls, and a left
// drag in any other direction undoes both; each starts inside the plotting
// area. The chart shows the keyboard focus with the style's focus frame, and
// tells screen readers its title and what it shows.

#include "output/chart_view.h"
#include "output/number_pattern.h"
#include "output/picture_format.h"
#include "output/point_chart.h"

#include <qcustomplot.h>

#include <array>
#include <vector>

namespace nelin {

class ChartWidget : public QCustomPlot, public PointChart {
    Q_OBJECT

public:
    explicit ChartWidget(QWidget* parent = nullptr);

    // The one setup of every chart; they differ in title and in the pattern
    // of the vertical axis labels.
    void Setup(const QString& title, std::string_view verticalPattern);
    // The setup of chart `number` (1 ... 4) of a run.
    void Setup(int number);

    void ClearPoints() override;
    void AddPoint(double x, double y) override;

    // The series' points in their order: ascending x, equal x as added.
    const std::vector<QCPGraphData>& Points();
    QString Title() const;
    // True while the axes follow the points, false once zoomed or scrolled.
    bool AxesAutomatic() const { return automatic_; }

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
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void PrepareReplot();
    void SortPoints();
    void UndoZoom();
    void Describe(double lowest, double highest);
    QByteArray VectorPictureBytes(PictureFormat format);
    void DrawVector(QCPPainter& painter);

    QCPGraph* series_ = nullptr;
    QCPTextElement* title_ = nullptr;
    std::vector<QCPGraphData> points_; // in order of addition until sorted
    bool sorted_ = true;
    bool seriesStale_ = false;
    bool automatic_ = true;
    bool rangesStale_ = false;
    QCPRange automaticX_, automaticY_; // the ranges while automatic
    QPoint pressPos_;
    bool scrolling_ = false;
    QPoint scrollPos_;
};

} // namespace nelin
