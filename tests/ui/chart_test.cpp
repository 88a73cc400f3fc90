// A chart on its own: the mouse reaching its model, the focus frame, and
// what it tells screen readers.
#include "output/bmp_file.h"
#include "tests/support/qt_printers.h"
#include "ui/chart_widget.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace nelin {
namespace {

class Chart : public testing::Test {
protected:
    Chart()
    {
        chart.resize(SavedChartWidth, SavedChartHeight);
        chart.Setup(1);
        for (int i = 1; i <= 100; ++i) chart.AddPoint(i * 0.001, std::sin(i * 0.1));
        chart.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&chart));
        chart.replot();
    }

    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(&chart, Qt::LeftButton, {}, from);
        QTest::mouseMove(&chart, (from + to) / 2);
        QTest::mouseMove(&chart, to);
        QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
        chart.replot();
    }

    ChartWidget chart;
};

enum class After { Zoomed, Undone, Unchanged };

struct DragRow {
    const char* name;
    // Points as fractions of the plotting area; outside it below 0 or above 1.
    QPointF from, to;
    After after;
};

class Drags : public Chart, public testing::WithParamInterface<DragRow> {
protected:
    QPoint At(QPointF fraction) const
    {
        const QRect plot = chart.axisRect()->rect();
        return plot.topLeft() + QPoint(static_cast<int>(fraction.x() * plot.width()),
                                       static_cast<int>(fraction.y() * plot.height()));
    }
};

// The widget forwards the mouse to the chart's model, whose drags have a
// table of their own: each kind of drag reaches the model and the axes show
// what the model then holds. Every row starts zoomed, so that an undo, a
// new zoom and nothing at all each leave their own trace.
TEST_P(Drags, ReachTheModel)
{
    Drag(At({0.1, 0.1}), At({0.9, 0.9}));
    ASSERT_FALSE(chart.AxesAutomatic());
    const QCPRange x = chart.xAxis->range();
    const QPoint from = At(GetParam().from), to = At(GetParam().to);
    ChartView expected = chart.View();
    const QRect plot = chart.axisRect()->rect();
    expected.SetPlotArea(plot.left(), plot.top(), plot.width(), plot.height());
    expected.Press(DragButton::Left, from.x(), from.y());
    expected.Move(to.x(), to.y());
    expected.Release(to.x(), to.y());

    Drag(from, to);
    EXPECT_EQ(chart.AxesAutomatic(), GetParam().after == After::Undone);
    EXPECT_EQ(chart.AxesAutomatic(), expected.Automatic());
    EXPECT_EQ(chart.xAxis->range(), QCPRange(expected.XRange().lower, expected.XRange().upper));
    EXPECT_EQ(chart.yAxis->range(), QCPRange(expected.YRange().lower, expected.YRange().upper));
    EXPECT_EQ(chart.xAxis->range() == x, GetParam().after == After::Unchanged);
}

INSTANTIATE_TEST_SUITE_P(Table, Drags, testing::Values(
    DragRow{"DownRightZooms", {0.2, 0.2}, {0.6, 0.7}, After::Zoomed},
    DragRow{"UpLeftUndoes", {0.6, 0.7}, {0.2, 0.2}, After::Undone},
    DragRow{"TinyDoesNothing", {0.5, 0.5}, {0.505, 0.505}, After::Unchanged},
    DragRow{"FromTheAxisLabelsDoesNothing", {-0.05, 0.2}, {0.6, 0.7}, After::Unchanged},
    DragRow{"UpLeftFromTheLabelsDoesNothing", {1.02, 1.05}, {0.2, 0.2}, After::Unchanged}
), [](const testing::TestParamInfo<DragRow>& row) { return std::string(row.param.name); });

// A chart reached with Tab shows the style's focus frame on screen; its
// saved picture does not.
TEST(ChartFocus, ShowsOnScreenOnly)
{
    QWidget window;
    QLineEdit before(&window);
    ChartWidget chart(&window);
    chart.setGeometry(0, 30, SavedChartWidth, SavedChartHeight);
    chart.Setup(2);
    chart.AddPoint(1, 2);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before.setFocus();
    chart.replot();
    const QImage unfocused = chart.grab().toImage();
    const QByteArray picture = chart.BitmapBytes();
    QTest::keyClick(&before, Qt::Key_Tab);
    ASSERT_TRUE(chart.hasFocus());
    const QImage focused = chart.grab().toImage();
    EXPECT_NE(focused, unfocused);
    EXPECT_EQ(chart.BitmapBytes(), picture);
    // The frame runs along the edges; the plot inside is as it was.
    const QRect inner = chart.rect().adjusted(4, 4, -4, -4);
    EXPECT_EQ(focused.copy(inner), unfocused.copy(inner));
}

// The page's BMP writer gives the window's file for the same pixels.
TEST_F(Chart, ItsBitmapIsTheBmpOfItsPixels)
{
    const QByteArray saved = chart.BitmapBytes();
    const QImage pixels = QImage::fromData(saved, "BMP").convertToFormat(QImage::Format_RGBA8888);
    const std::string rgba(reinterpret_cast<const char*>(pixels.constBits()), static_cast<std::size_t>(pixels.sizeInBytes()));
    EXPECT_EQ(BmpFileBytes(rgba, pixels.width(), pixels.height()), saved.toStdString());
}

TEST_F(Chart, TellsScreenReadersWhatItShows)
{
    EXPECT_EQ(chart.accessibleName(), QStringLiteral("Uc[V] vs. čas[s]"));
    EXPECT_EQ(chart.accessibleDescription(), QStringLiteral("100 bodov, x od 0.001 do 0.1, y od -0.9999 do 0.9996."));
    const char* counts[] = {"Graf bez bodov.", "1 bod, x od 1 do 1, y od 2 do 2.", "2 body, x od 1 do 1, y od 2 do 2.",
                            "3 body, x od 1 do 1, y od 2 do 2.", "4 body, x od 1 do 1, y od 2 do 2.",
                            "5 bodov, x od 1 do 1, y od 2 do 2."};
    chart.ClearPoints();
    for (const char* expected : counts) {
        chart.replot();
        EXPECT_EQ(chart.accessibleDescription(), QString::fromUtf8(expected));
        chart.AddPoint(1, 2);
    }
}

} // namespace
} // namespace nelin
