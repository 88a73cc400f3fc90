/*
 * Drives the window's save button against a temporary working folder and checks the files it
 * writes: four BMP pictures and one text file, each named from readings of a clock the test
 * controls. The fixture makes the temporary folder the current one, so the window's relative file
 * names land there and Read finds them. It also feeds the clock queued readings one per call,
 * falling back to a fixed moment so that every name then starts with Stamp. Tests press buttons by
 * object name, then compare file lists, file bytes, recorded error messages and the walk position.
 */
#include "output/log_file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/qt_printers.h"
#include "tests/support/recorded_messages.h"
#include "ui/chart_widget.h"
#include "ui/tform1.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace nelin {
namespace {

using testing_support::RecordedMessages;

const QDateTime SavedAt(QDate(2009, 5, 7), QTime(9, 5, 3));
// SavedAt in the name form every file starts with when the clock queue is empty.
const QString Stamp = QStringLiteral("090507_090503");

// An empty array stands both for a missing file and for an empty one; RightAfterStartUp tells the
// two apart with QFileInfo.
QByteArray Read(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The window with a clock that reads the times queued for it, and a fresh
// working folder.
class Saving : public testing::Test {
protected:
    // Members are built in declaration order, so messages already exists when form receives it.
    // Destruction runs the other way: the body restores the old folder first, then form goes, and
    // the temporary folder is removed last.
    Saving() : form(messages)
    {
        previous = QDir::currentPath();
        EXPECT_TRUE(folder.isValid());
        // Without this the window would write into whatever folder the test runner started in, and
        // the relative names given to Read would miss the files.
        QDir::setCurrent(folder.path());
        form.SetClock([this] {
            // An empty queue gives SavedAt on every call, which is why most tests can expect Stamp
            // on all five names.
            if (times.empty()) return SavedAt;
            const QDateTime next = times.front();
            times.pop_front();
            return next;
        });
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    ~Saving() override { QDir::setCurrent(previous); }

    void Click(const char* name)
    {
        QTest::mouseClick(form.findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    }
    QStringList Files() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }
    // Sorted so the list compares equal to Files(), which QDir returns sorted by name.
    QStringList StampedFiles(const QString& stamp) const
    {
        QStringList names;
        for (int i = 1; i <= 4; ++i) names << stamp + QStringLiteral("graf%1.bmp").arg(i);
        names << stamp + QStringLiteral(".txt");
        names.sort();
        return names;
    }
    // Byte 28 is the low byte of the bits-per-pixel field in a BMP with the 40-byte info header:
    // 14 bytes of file header plus 14 bytes into the info header. One byte is enough for 24. The
    // cast keeps values above 127 from turning negative through a signed char.
    static int BitsPerPixel(const QByteArray& bmp) { return static_cast<unsigned char>(bmp.at(28)); }

    RecordedMessages messages;
    QTemporaryDir folder;
    QString previous;
    std::deque<QDateTime> times;
    TForm1 form;
};

// Even before any run, saving writes all four pictures at the saved size plus an empty text file,
// and reports no error.
TEST_F(Saving, RightAfterStartUp)
{
    Click("Button2");
    EXPECT_TRUE(messages.errors.isEmpty()) << messages.errors.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(Files(), StampedFiles(Stamp));
    for (int i = 1; i <= 4; ++i) {
        const QByteArray bmp = Read(Stamp + QStringLiteral("graf%1.bmp").arg(i));
        ASSERT_TRUE(bmp.startsWith("BM"));
        EXPECT_EQ(BitsPerPixel(bmp), 24);
        const QImage picture = QImage::fromData(bmp, "BMP");
        EXPECT_EQ(picture.size(), QSize(400, 350));
    }
    EXPECT_EQ(QFileInfo(Stamp + QStringLiteral(".txt")).size(), 0);
}

TEST_F(Saving, AfterAFullRunTheTextIsTheLogInCodePage1250)
{
    Click("Button1");
    Click("Button2");
    const QByteArray text = Read(Stamp + QStringLiteral(".txt"));
    // The expected bytes are built from the log itself: each LF becomes CR LF before the
    // conversion to code page 1250, so a difference in either step shows up here.
    const std::string expected = ToCodePage1250(form.Log().WholeText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString());
    EXPECT_EQ(text.toStdString(), expected);
    EXPECT_TRUE(text.startsWith("po\xE8" "et krokov= 500\r\nve\xBEkos\x9D kroku= 0.0001 s\r\n"));
    EXPECT_TRUE(text.endsWith("0.05  0.075  0.00205  0.00026\r\n"));
    // A full run logs 510 lines, each ending in a break.
    EXPECT_EQ(text.count("\r\n"), 510);
}

TEST_F(Saving, AfterHelpTheTextHas616Bytes)
{
    Click("Button4");
    Click("Button2");
    EXPECT_EQ(Read(Stamp + QStringLiteral(".txt")).size(), 616);
}

// The file is the box's text with every line break as CR LF, nothing added:
// the user's own lines and breaks included, however they were typed.
TEST_F(Saving, TheTextIsTheBoxsTextByteForByte)
{
    struct Row {
        const char* name;
        std::function<void(QPlainTextEdit&)> edit;
        QByteArray saved;
    };
    // The help text is saved once, and its bytes serve as the base for the first row.
    const QByteArray help = [this] {
        Click("Button4");
        Click("Button2");
        return Read(Stamp + QStringLiteral(".txt"));
    }();
    // The help's last line ends with a break, so text typed at the end begins a new line in the
    // file.
    ASSERT_TRUE(help.endsWith("s\xFA" "boru.\r\n"));
    const Row rows[] = {
        {"TypedAtTheEndStandsOnItsOwnLine", [](QPlainTextEdit& memo) {
             memo.moveCursor(QTextCursor::End);
             QTest::keyClicks(&memo, "abc");
         }, help + "abc"},
        {"ClearedAndOneReturn", [](QPlainTextEdit& memo) {
             memo.selectAll();
             QTest::keyClick(&memo, Qt::Key_Delete);
             QTest::keyClick(&memo, Qt::Key_Return);
         }, "\r\n"},
        {"ShiftEnterInsideALine", [](QPlainTextEdit& memo) {
             memo.clear();
             QTest::keyClicks(&memo, "a");
             // Shift+Return puts a line separator inside the paragraph rather than starting a new
             // paragraph; the file still writes it as CR LF.
             QTest::keyClick(&memo, Qt::Key_Return, Qt::ShiftModifier);
             QTest::keyClicks(&memo, "b");
             QTest::keyClick(&memo, Qt::Key_Return);
         }, "a\r\nb\r\n"},
        {"Emptied", [](QPlainTextEdit& memo) { memo.clear(); }, ""},
    };
    QPlainTextEdit& memo = *form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    for (const Row& row : rows) {
        // Pressing Button4 again sets the box back to the help text, so every row starts from the
        // same content.
        Click("Button4");
        memo.setFocus();
        row.edit(memo);
        Click("Button2");
        EXPECT_EQ(Read(Stamp + QStringLiteral(".txt")), row.saved) << row.name;
    }
}

TEST_F(Saving, DuringAWalkTheNextPressStartsOver)
{
    Click("Button3");
    Click("Button3");
    Click("Button2");
    EXPECT_EQ(form.State().StepPosition, 0);
    // Two steps give 12 lines, 10 of header and 2 samples. After saving, the walk is back at 0, so
    // the next step starts over with 10 header lines and 1 sample.
    EXPECT_EQ(Read(Stamp + QStringLiteral(".txt")).count("\r\n"), 12);
    Click("Button3");
    EXPECT_EQ(form.Log().LineCount(), 11);
}

TEST_F(Saving, EachNameHasItsOwnReading)
{
    // A second boundary passes before the fourth picture; then midnight
    // passes between the date and the time reading of the text's name.
    const QDateTime later = SavedAt.addSecs(1);
    const QDateTime beforeMidnight(QDate(2009, 5, 7), QTime(23, 59, 59));
    const QDateTime midnight(QDate(2009, 5, 8), QTime(0, 0, 0));
    // Each name takes two readings, one for its date digits and one for its time digits. Pictures
    // one to three use SavedAt pairs, the fourth uses the pair one second later, and the text's
    // name takes its date from the reading just before midnight and its time from midnight itself.
    times = {SavedAt, SavedAt, SavedAt, SavedAt, SavedAt, SavedAt, later, later, beforeMidnight, midnight};
    Click("Button2");
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("090507_000000.txt"), QStringLiteral("090507_090503graf1.bmp"),
                                    QStringLiteral("090507_090503graf2.bmp"), QStringLiteral("090507_090503graf3.bmp"),
                                    QStringLiteral("090507_090504graf4.bmp")}));
}

TEST_F(Saving, TwoSavesInOneSecondReplaceTheFiles)
{
    Click("Button4");
    // The help save and the full-run save share the stamp, so the second save overwrites the
    // first. There are still only five files, and the text now holds the run's 510 lines.
    Click("Button2");
    Click("Button1");
    Click("Button2");
    EXPECT_EQ(Files(), StampedFiles(Stamp));
    EXPECT_EQ(Read(Stamp + QStringLiteral(".txt")).count("\r\n"), 510);
}

TEST_F(Saving, AZoomedChartIsSavedZoomed)
{
    Click("Button1");
    ChartWidget& chart = form.Chart(1);
    // Pending events are handled first so the chart has taken in the run before its bitmap and
    // ranges are read.
    QCoreApplication::processEvents();
    const QByteArray automatic = chart.BitmapBytes();
    const QCPRange automaticX = chart.xAxis->range(), automaticY = chart.yAxis->range();
    const QRect plot = chart.axisRect()->rect();
    const QPoint from = plot.topLeft() + QPoint(20, 20);
    const QPoint to = plot.center();
    QTest::mousePress(&chart, Qt::LeftButton, {}, from);
    QTest::mouseMove(&chart, (from + to) / 2);
    QTest::mouseMove(&chart, to);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
    ASSERT_FALSE(chart.AxesAutomatic());
    const QCPRange zoomed = chart.xAxis->range();
    // A full run spans x up to 0.05; a drag from 20 pixels inside the corner to the centre covers
    // about half the width, so the zoomed span must be under 60% of it.
    EXPECT_LT(zoomed.size(), 0.05 * 0.6);

    Click("Button2");
    EXPECT_NE(Read(Stamp + QStringLiteral("graf1.bmp")), automatic);
    // The zoom survives a run, and a drag towards the upper left undoes it.
    Click("Button1");
    QCoreApplication::processEvents();
    EXPECT_EQ(chart.xAxis->range(), zoomed);
    QTest::mousePress(&chart, Qt::LeftButton, {}, to);
    QTest::mouseMove(&chart, from);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, from);
    EXPECT_TRUE(chart.AxesAutomatic());
    const QByteArray undone = chart.BitmapBytes();
    EXPECT_EQ(chart.xAxis->range(), automaticX);
    EXPECT_EQ(chart.yAxis->range(), automaticY);
    EXPECT_TRUE(undone == automatic);
}

TEST_F(Saving, RightDragScrollsAndATinyDragDoesNothing)
{
    Click("Button1");
    ChartWidget& chart = form.Chart(2);
    QCoreApplication::processEvents();
    const QCPRange before = chart.xAxis->range();
    const QPoint at = chart.axisRect()->center();
    QTest::mousePress(&chart, Qt::LeftButton, {}, at);
    QTest::mouseMove(&chart, at + QPoint(2, 2));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, at + QPoint(2, 2));
    EXPECT_TRUE(chart.AxesAutomatic());

    QTest::mousePress(&chart, Qt::RightButton, {}, at);
    // The move is built by hand so that it carries the held right button in its buttons state.
    QMouseEvent move(QEvent::MouseMove, at + QPoint(40, 0), chart.mapToGlobal(at + QPoint(40, 0)), Qt::NoButton,
                     Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&chart, &move);
    QTest::mouseRelease(&chart, Qt::RightButton, {}, at + QPoint(40, 0));
    EXPECT_FALSE(chart.AxesAutomatic());
    // Dragging 40 pixels to the right shows earlier x values: the lower bound drops and the span
    // stays the same.
    EXPECT_LT(chart.xAxis->range().lower, before.lower);
    EXPECT_NEAR(chart.xAxis->range().size(), before.size(), 1e-12);
}

TEST_F(Saving, ARemovedWorkingFolderCannotCreate)
{
    Click("Button3");
    const QString path = folder.path();
    ASSERT_TRUE(QDir(path).removeRecursively());
    Click("Button2");
    ASSERT_EQ(messages.errors.size(), 1);
    // The message names the first picture, so the save stopped at its first file.
    EXPECT_TRUE(messages.errors[0].startsWith(QStringLiteral("Cannot create file \""))) << messages.errors[0].toStdString();
    EXPECT_TRUE(messages.errors[0].endsWith(QStringLiteral("graf1.bmp\". No such file or directory")));
    // A failed save leaves the walk where it was; a save that succeeds sets it back to 0.
    EXPECT_EQ(form.State().StepPosition, 1);
}

TEST_F(Saving, AFileSizeLimitEndsTheSaveAndKeepsTheEarlierFiles)
{
    Click("Button4");
    Click("Button2"); // a first save under the same names
    const QByteArray earlierPicture = Read(Stamp + QStringLiteral("graf1.bmp"));
    Click("Button1");
    Click("Button3");
    {
        // A 400 x 350 picture at 24 bits holds 420,000 pixel bytes (rows of 1200 bytes need no
        // padding), well over the limit, so the first picture's write fails. The limit ends with
        // this scope, before the file checks below.
        testing_support::FileSizeLimit limit(100'000); // below one picture
        Click("Button2");
    }

    EXPECT_EQ(messages.errors, QStringList{QStringLiteral("Stream write error")});
    EXPECT_EQ(Files(), StampedFiles(Stamp)); // no temporary left behind
    EXPECT_EQ(Read(Stamp + QStringLiteral("graf1.bmp")), earlierPicture);
    // 616 bytes is the help text from the first save, so the text file was never touched.
    EXPECT_EQ(Read(Stamp + QStringLiteral(".txt")).size(), 616);
    EXPECT_EQ(form.State().StepPosition, 1);
}

} // namespace
} // namespace nelin
