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

#include <optional>

namespace nelin {
namespace {

// The ticks of the charts' one rule, labelled by the chart's number
// pattern with "." as the decimal separator and the system's thousands
// separator. QCustomPlot places sub-ticks between them, and one tick
// beyond each end of the range gives sub-ticks up to the axis's ends.
class ChartTicker : public QCPAxisTicker {
public:
    ChartTicker(const ChartView& view, bool vertical)
        : view_(view), vertical_(vertical), thousandsSeparator_(QLocale::system().groupSeparator().toStdString())
    {
    }

protected:
    double getTickStep(const QCPRange& range) override { return AxisTickStep({range.lower, range.upper}); }
    QVector<double> createTickVector(double tickStep, const QCPRange& range) override
    {
        const std::vector<double> ticks = AxisTicksAt({range.lower - tickStep, range.upper + tickStep}, tickStep);
        return QVector<double>(ticks.begin(), ticks.end());
    }
    QString getTickLabel(double tick, const QLocale&, QChar, int) override
    {
        return QString::fromStdString(vertical_ ? view_.YLabel(tick, thousandsSeparator_)
                                                : view_.XLabel(tick, thousandsSeparator_));
    }

private:
    const ChartView& view_;
    bool vertical_;
    std::string thousandsSeparator_;
};

} // namespace

QCPTextElement* AddChartTitle(QCustomPlot& plot, const QString& title)
{
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    plot.plotLayout()->insertRow(0);
    auto* element = new QCPTextElement(&plot, title, titleFont);
    element->setTextColor(Qt::black);
    plot.plotLayout()->addElement(0, 0, element);
    return element;
}

namespace {

void SetupAxis(QCPAxis* axis, const ChartView& view, bool vertical)
{
    axis->setTicker(QSharedPointer<QCPAxisTicker>(new ChartTicker(view, vertical)));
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

std::optional<DragButton> DragButtonOf(Qt::MouseButton button)
{
    if (button == Qt::LeftButton) return DragButton::Left;
    if (button == Qt::RightButton) return DragButton::Right;
    return std::nullopt;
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

void ChartWidget::Setup(int number)
{
    Setup(ChartView(number, width(), height()));
}

void ChartWidget::Setup(ChartView view)
{
    view_ = std::move(view);
    const QString title = QString::fromStdString(view_.Title());
    setFocusPolicy(Qt::StrongFocus);
    setBackground(Qt::white);
    legend->setVisible(false);

    title_ = AddChartTitle(*this, title);
    setAccessibleName(title);

    SetupAxis(xAxis, view_, false);
    SetupAxis(yAxis, view_, true);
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
    pointsStale_ = true;
    replot(rpQueuedReplot);
}

QString ChartWidget::Title() const
{
    return title_ ? title_->text() : QString();
}

void ChartWidget::ClearPoints()
{
    view_.ClearPoints();
    pointsStale_ = true;
    replot(rpQueuedReplot);
}

void ChartWidget::AddPoint(double x, double y)
{
    view_.AddPoint(x, y);
    pointsStale_ = true;
    replot(rpQueuedReplot);
}

// Hands the model's points, ranges and description to the plot before it
// draws.
void ChartWidget::PrepareReplot()
{
    if (pointsStale_) {
        pointsStale_ = false;
        QVector<QCPGraphData> points;
        points.reserve(static_cast<qsizetype>(view_.Points().size()));
        for (const auto& [x, y] : view_.Points()) points.push_back(QCPGraphData(x, y));
        if (series_) series_->data()->set(points, true);
        setAccessibleDescription(QString::fromStdString(view_.Description()));
    }
    ApplyRanges();
}

void ChartWidget::ApplyRanges()
{
    const AxisRange x = view_.XRange(), y = view_.YRange();
    xAxis->setRange(x.lower, x.upper);
    yAxis->setRange(y.lower, y.upper);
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

void ChartWidget::resizeEvent(QResizeEvent* event)
{
    view_.Resize(event->size().width(), event->size().height());
    QCustomPlot::resizeEvent(event);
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

// The model decides; QCustomPlot draws the band of a left drag.
void ChartWidget::mousePressEvent(QMouseEvent* event)
{
    const QRect plot = axisRect()->rect();
    view_.SetPlotArea(plot.left(), plot.top(), plot.width(), plot.height());
    const std::optional<DragButton> button = DragButtonOf(event->button());
    const QPoint at = event->pos();
    if (!button || !view_.Press(*button, at.x(), at.y())) {
        // A press on the title or the axis labels does nothing.
        if (event->button() == Qt::LeftButton) setFocus(Qt::MouseFocusReason);
        return;
    }
    if (*button == DragButton::Left) QCustomPlot::mousePressEvent(event);
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event)
{
    const bool scrolling = view_.Scrolling();
    const QPoint at = event->pos();
    if (view_.Move(at.x(), at.y()) && scrolling) {
        ApplyRanges();
        replot(rpQueuedReplot);
    }
    if (!scrolling) QCustomPlot::mouseMoveEvent(event);
}

void ChartWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) QCustomPlot::mouseReleaseEvent(event);
    // Only the button that started the drag ends it.
    const std::optional<DragButton> button = DragButtonOf(event->button());
    const bool ends = button && view_.Dragging() && (*button == DragButton::Right) == view_.Scrolling();
    const QPoint at = event->pos();
    if (ends && view_.Release(at.x(), at.y())) {
        ApplyRanges();
        replot(rpQueuedReplot);
    }
}

// The model decides what a left drag does when it is released.
void ChartWidget::processRectZoom(QRect, QMouseEvent*) {}

namespace {

void DrawVector(QCustomPlot& plot, QCPPainter& painter)
{
    painter.setMode(QCPPainter::pmVectorized);
    painter.setMode(QCPPainter::pmNoCaching);
    plot.toPainter(&painter, plot.width(), plot.height());
}

// A drawing of the plot at its size in pixels, one pixel a point.
QByteArray VectorPictureBytes(QCustomPlot& plot, PictureFormat format, const QString& title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    if (format == PictureFormat::Svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(plot.size());
        generator.setViewBox(QRect(QPoint(0, 0), plot.size()));
        generator.setTitle(title);
        QCPPainter painter;
        drawn = painter.begin(&generator);
        if (drawn) DrawVector(plot, painter);
    } else {
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(plot.width(), plot.height()), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("nelin"));
        QCPPainter painter;
        drawn = painter.begin(&writer);
        if (drawn) DrawVector(plot, painter);
    }
    if (!drawn) throw FileError("Stream write error");
    return bytes;
}

} // namespace

QByteArray PlotPictureBytes(QCustomPlot& plot, PictureFormat format, const QString& title)
{
    if (format == PictureFormat::Svg || format == PictureFormat::Pdf) return VectorPictureBytes(plot, format, title);
    const QImage picture = plot.toPixmap(plot.width(), plot.height()).toImage().convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format == PictureFormat::Png ? "png" : "bmp");
    if (!writer.write(picture)) throw FileError("Stream write error");
    return bytes;
}

QByteArray ChartWidget::PictureBytes(PictureFormat format)
{
    PrepareReplot();
    if (format != PictureFormat::Svg && format != PictureFormat::Pdf) return PlotPictureBytes(*this, format, Title());
    // The markers become vector squares of the same size and colour, so
    // that the drawing stays sharp at any scale; the window keeps its
    // faster pictures.
    const QCPScatterStyle screenMarker = series_->scatterStyle();
    series_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, QPen(Qt::black, 0), QBrush(Qt::black), MarkerSize));
    try {
        QByteArray bytes = PlotPictureBytes(*this, format, Title());
        series_->setScatterStyle(screenMarker);
        return bytes;
    } catch (...) {
        series_->setScatterStyle(screenMarker);
        throw;
    }
}

} // namespace nelin
