#include "ui/chart_widget.h"

#include "app/control_texts.h"
#include "platform/errors.h"

#include <QAccessibleWidget>
#include <QBuffer>
#include <QImageWriter>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QSvgGenerator>

#include <algorithm>

namespace nelin {
namespace {

// Axis labels written by a number pattern, with "." as the decimal separator
// and the system's thousands separator.
class PatternTicker : public QCPAxisTicker {
public:
    explicit PatternTicker(std::string_view pattern)
        : pattern_(ParseNumberPattern(pattern)),
          thousandsSeparator_(QLocale::system().groupSeparator().toStdString())
    {
    }

protected:
    QString getTickLabel(double tick, const QLocale&, QChar, int) override
    {
        return QString::fromStdString(FormatWithPattern(tick, pattern_, thousandsSeparator_));
    }

private:
    NumberPattern pattern_;
    std::string thousandsSeparator_;
};

// The chart's rule as the chart's own range type.
QCPRange Padded(double lowest, double highest, double pixels)
{
    const AxisRange range = PaddedRange(lowest, highest, pixels);
    return {range.lower, range.upper};
}

void SetupAxis(QCPAxis* axis, std::string_view pattern)
{
    axis->setTicker(QSharedPointer<QCPAxisTicker>(new PatternTicker(pattern)));
    // Ticks outside the plotting area, clear of the markers at its edges.
    axis->setTickLengthIn(0);
    axis->setTickLengthOut(4);
    axis->setSubTickLengthIn(0);
    axis->setSubTickLengthOut(2);
}

// Charts are shown to screen readers in the role of a chart.
QAccessibleInterface* ChartAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String(ChartWidget::staticMetaObject.className()) || !object->isWidgetType()) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Chart);
}

} // namespace

ChartWidget::ChartWidget(QWidget* parent) : QCustomPlot(parent)
{
    static const bool chartRole = [] {
        QAccessible::installFactory(ChartAccessible);
        return true;
    }();
    (void)chartRole;
    connect(this, &QCustomPlot::beforeReplot, this, &ChartWidget::PrepareReplot);
    setAccessibleDescription(QString::fromUtf8(NoPointsDescription));
}

void ChartWidget::Setup(const QString& title, std::string_view verticalPattern)
{
    setFocusPolicy(Qt::StrongFocus);
    setBackground(Qt::white);
    legend->setVisible(false);

    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    plotLayout()->insertRow(0);
    title_ = new QCPTextElement(this, title, titleFont);
    setAccessibleName(title);
    title_->setTextColor(Qt::black);
    plotLayout()->addElement(0, 0, title_);

    SetupAxis(xAxis, HorizontalPattern);
    SetupAxis(yAxis, verticalPattern);
    automaticX_ = xAxis->range();
    automaticY_ = yAxis->range();
    setSelectionRectMode(QCP::srmZoom);
    setToolTip(QString::fromUtf8(ChartHint.data(), static_cast<qsizetype>(ChartHint.size())));

    series_ = addGraph();
    series_->setLineStyle(QCPGraph::lsNone);
    // Squares on whole pixels: crisp, and much cheaper to draw.
    series_->setAntialiasedScatters(false);
    // The 5 x 5 black square as a picture: blitting it is far cheaper than
    // filling and outlining a rectangle per point.
    QPixmap marker(MarkerSize, MarkerSize);
    marker.fill(Qt::black);
    series_->setScatterStyle(QCPScatterStyle(marker));
}

void ChartWidget::Setup(int number)
{
    const ChartSpec& spec = RunChartSpecs.at(static_cast<std::size_t>(number - 1));
    Setup(QString::fromUtf8(spec.title), spec.verticalPattern);
}

QString ChartWidget::Title() const
{
    return title_ ? title_->text() : QString();
}

void ChartWidget::ClearPoints()
{
    points_.clear();
    sorted_ = true;
    seriesStale_ = true;
    rangesStale_ = true;
    replot(rpQueuedReplot);
}

void ChartWidget::AddPoint(double x, double y)
{
    if (!points_.empty() && x < points_.back().key) sorted_ = false;
    points_.push_back(QCPGraphData(x, y));
    seriesStale_ = true;
    rangesStale_ = true;
    replot(rpQueuedReplot);
}

void ChartWidget::SortPoints()
{
    // A stable sort of the points in their order of addition puts each one
    // after every earlier point whose x is not greater than its own.
    if (!sorted_) {
        std::stable_sort(points_.begin(), points_.end(),
                         [](const QCPGraphData& a, const QCPGraphData& b) { return a.key < b.key; });
        sorted_ = true;
    }
}

const std::vector<QCPGraphData>& ChartWidget::Points()
{
    SortPoints();
    return points_;
}

void ChartWidget::PrepareReplot()
{
    if (seriesStale_) {
        seriesStale_ = false;
        SortPoints();
        series_->data()->set(QVector<QCPGraphData>(points_.begin(), points_.end()), true);
    }
    if (!rangesStale_) return;
    rangesStale_ = false;
    if (points_.empty()) {
        setAccessibleDescription(QString::fromUtf8(NoPointsDescription));
    } else {
        auto [low, high] = std::minmax_element(points_.begin(), points_.end(), [](const QCPGraphData& a, const QCPGraphData& b) {
            return a.value < b.value;
        });
        automaticX_ = Padded(points_.front().key, points_.back().key, width());
        automaticY_ = Padded(low->value, high->value, height());
        Describe(low->value, high->value);
    }
    if (automatic_) {
        xAxis->setRange(automaticX_);
        yAxis->setRange(automaticY_);
    }
}

// What a screen reader says of the chart beyond its title.
void ChartWidget::Describe(double lowest, double highest)
{
    setAccessibleDescription(QString::fromStdString(
        ChartDescription(points_.size(), points_.front().key, points_.back().key, lowest, highest)));
}

void ChartWidget::paintEvent(QPaintEvent* event)
{
    QCustomPlot::paintEvent(event);
    if (!hasFocus()) return;
    // The style's focus frame, on screen only: saved pictures are drawn
    // apart from this.
    QPainter painter(this);
    // Kept to a band along the edges: some styles fill the whole rectangle
    // with a tint, which would lie over the points.
    constexpr int Band = 3;
    painter.setClipRegion(QRegion(rect()) - QRegion(rect().adjusted(Band, Band, -Band, -Band)));
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = rect().adjusted(1, 1, -1, -1);
    frame.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

void ChartWidget::focusInEvent(QFocusEvent* event)
{
    QCustomPlot::focusInEvent(event);
    update();
}

void ChartWidget::focusOutEvent(QFocusEvent* event)
{
    QCustomPlot::focusOutEvent(event);
    update();
}

void ChartWidget::UndoZoom()
{
    automatic_ = true;
    rangesStale_ = true;
}

void ChartWidget::mousePressEvent(QMouseEvent* event)
{
    pressPos_ = event->pos();
    const bool inPlot = axisRect()->rect().contains(event->pos());
    if (event->button() == Qt::RightButton) {
        scrolling_ = inPlot;
        scrollPos_ = event->pos();
        return;
    }
    // Only a press inside the plotting area starts a zoom; one on the title
    // or the axis labels does nothing.
    if (event->button() == Qt::LeftButton && !inPlot) {
        setFocus(Qt::MouseFocusReason);
        return;
    }
    QCustomPlot::mousePressEvent(event);
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!scrolling_) {
        QCustomPlot::mouseMoveEvent(event);
        return;
    }
    // The points follow the pointer.
    PrepareReplot();
    automatic_ = false;
    const QPoint to = event->pos();
    xAxis->moveRange(xAxis->pixelToCoord(scrollPos_.x()) - xAxis->pixelToCoord(to.x()));
    yAxis->moveRange(yAxis->pixelToCoord(scrollPos_.y()) - yAxis->pixelToCoord(to.y()));
    scrollPos_ = to;
    replot(rpQueuedReplot);
}

void ChartWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        scrolling_ = false;
        return;
    }
    QCustomPlot::mouseReleaseEvent(event);
}

// Decides from where the drag began and ended: towards the lower right it
// zooms into the rectangle, in any other direction it undoes.
void ChartWidget::processRectZoom(QRect, QMouseEvent* event)
{
    const QPoint from = pressPos_;
    const QPoint to = event->pos();
    const DragAction action = LeftDrag(from.x(), from.y(), to.x(), to.y());
    if (action == DragAction::Nothing) return;
    if (action == DragAction::Zoom) {
        PrepareReplot();
        automatic_ = false;
        xAxis->setRange(xAxis->pixelToCoord(from.x()), xAxis->pixelToCoord(to.x()));
        yAxis->setRange(yAxis->pixelToCoord(to.y()), yAxis->pixelToCoord(from.y()));
    } else {
        UndoZoom();
    }
    replot(rpQueuedReplot);
}

QByteArray ChartWidget::PictureBytes(PictureFormat format)
{
    PrepareReplot();
    if (format == PictureFormat::Svg || format == PictureFormat::Pdf) return VectorPictureBytes(format);
    const QImage picture = toPixmap(width(), height()).toImage().convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format == PictureFormat::Png ? "png" : "bmp");
    if (!writer.write(picture)) throw FileError("Stream write error");
    return bytes;
}

void ChartWidget::DrawVector(QCPPainter& painter)
{
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    toPainter(&painter, width(), height());
}

// A drawing of the chart at its size in pixels, one pixel a point. The
// markers become vector squares of the same size and colour, so that the
// drawing stays sharp at any scale; the window keeps its faster pictures.
QByteArray ChartWidget::VectorPictureBytes(PictureFormat format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QCPScatterStyle screenMarker = series_->scatterStyle();
    series_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, QPen(Qt::black, 0), QBrush(Qt::black), MarkerSize));
    bool drawn = false;
    if (format == PictureFormat::Svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size());
        generator.setViewBox(QRect(QPoint(0, 0), size()));
        generator.setTitle(Title());
        QCPPainter painter;
        drawn = painter.begin(&generator);
        if (drawn) DrawVector(painter);
    } else {
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(width(), height()), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(Title());
        writer.setCreator(QStringLiteral("nelin"));
        QCPPainter painter;
        drawn = painter.begin(&writer);
        if (drawn) DrawVector(painter);
    }
    series_->setScatterStyle(screenMarker);
    if (!drawn) throw FileError("Stream write error");
    return bytes;
}

} // namespace nelin
