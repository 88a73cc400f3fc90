// Soak and bad input, in one process on the offscreen platform:
//   build/tests/soak [--presses N] [--runs N] [--log-lines N]
// (defaults 10000, 1000 and 100000). Prints the resident memory before and
// after N "Krokuj" presses of a 1000-step walk and N full runs, what pastes
// of 1 MB and 10 MB into a field cost (they are refused whole), how long a
// run and its conversion message take with the longest text a field takes,
// the CPU of the idle window with that text focused, and how long a save
// takes with N lines typed into the log. Exits non-zero when something was lost:
// a press that did not show its sample, a message that should not come, a
// saved log that does not hold every line. Under LeakSanitizer the exit also
// reports any leak.
#include "app/parameter_fields.h"
#include "tests/support/recorded_messages.h"
#include "ui/chart_widget.h"
#include "ui/tform1.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace {

double ResidentMB()
{
    long pages = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void FinishRepaint()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

long PeakResidentKB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The share of one core the process uses while its event loop idles.
double IdleCpuPercent(int milliseconds)
{
    const auto cpu = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    const double before = cpu();
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return (cpu() - before) * 100000.0 / milliseconds;
}

int failures = 0;

void Expect(bool condition, const char* what)
{
    if (!condition) {
        std::printf("FAILED: %s\n", what);
        ++failures;
    }
}

int Option(int argc, char* argv[], const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    }
    return fallback;
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace nelin;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int presses = Option(argc, argv, "--presses", 10000);
    const int runs = Option(argc, argv, "--runs", 1000);
    const int logLines = Option(argc, argv, "--log-lines", 100000);

    QApplication application(argc, argv);
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    testing_support::RecordedMessages messages;
    TForm1 form(messages);
    form.show();
    auto* count = form.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    auto* uo = form.findChild<QLineEdit*>(QStringLiteral("Edit3"));
    auto* draw = form.findChild<QPushButton*>(QStringLiteral("Button1"));
    auto* save = form.findChild<QPushButton*>(QStringLiteral("Button2"));
    auto* step = form.findChild<QPushButton*>(QStringLiteral("Button3"));
    auto* memo = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    count->setText(QStringLiteral("1000"));
    form.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(true);
    draw->click();
    FinishRepaint();
    const double start = ResidentMB();

    for (int i = 0; i < presses; ++i) {
        step->click();
        FinishRepaint();
        Expect(form.State().StepPosition == i % 1000 + 1, "a press did not show the next sample");
    }
    const double afterPresses = ResidentMB();
    for (int i = 0; i < runs; ++i) {
        draw->click();
        FinishRepaint();
    }
    const double afterRuns = ResidentMB();
    Expect(form.Chart(1).Points().size() == 1000, "a full run did not show 1000 points");
    Expect(messages.errors.isEmpty() && messages.rangeMessages == 0, "a message came during the soak");

    // Pastes of 1 MB and 10 MB into the Uo field are refused whole, and the
    // window answers the next event at once.
    double pasteMs[2] = {};
    for (const int megabytes : {1, 10}) {
        const QString huge = QStringLiteral("0.") + QString(megabytes << 20, QLatin1Char('0')) + QStringLiteral("1");
        QGuiApplication::clipboard()->setText(huge);
        uo->setFocus();
        uo->selectAll();
        QElapsedTimer clock;
        clock.start();
        uo->paste();
        FinishRepaint();
        pasteMs[megabytes == 10] = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        Expect(uo->text() == QStringLiteral("0.12"), "a huge paste was not refused whole");
    }
    const long peakAfterPastes = PeakResidentKB();

    // The longest text a field takes, pasted: 0.000...0001 reads as 0, and
    // the same text ending in a letter gives a short message at once.
    const QString longest = QStringLiteral("0.") + QString(MaxFieldTextLength - 3, QLatin1Char('0')) + QStringLiteral("1");
    QGuiApplication::clipboard()->setText(longest);
    uo->selectAll();
    uo->paste();
    Expect(uo->text() == longest, "the longest text was not taken whole");
    QElapsedTimer clock;
    clock.start();
    draw->click();
    FinishRepaint();
    const double pastedRunMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    Expect(form.State().Parameters.Uo == 0 && messages.errors.isEmpty(), "the pasted number was not read");
    uo->setText(longest.chopped(1) + QLatin1Char('x'));
    clock.start();
    draw->click();
    const double conversionBoxMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    Expect(messages.errors.size() == 1 && messages.errors.front().size() < 400, "no short conversion message");
    messages.errors.clear();

    // The window idles with that text in the focused field.
    uo->setFocus();
    const double idleCpu = IdleCpuPercent(2000);
    uo->setText(QStringLiteral("0.12"));

    // The user's own lines in the log, then a save.
    QString typed;
    for (int i = 0; i < logLines; ++i) typed += QStringLiteral("riadok %1 ľščťžýáíé\n").arg(i);
    memo->clear();
    memo->insertPlainText(typed);
    clock.start();
    save->click();
    const double saveMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const QStringList saved = QDir().entryList({QStringLiteral("*.txt")});
    Expect(saved.size() == 1, "no log file was saved");
    if (saved.size() == 1) {
        QFile file(saved.front());
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        Expect(bytes.count("\r\n") == logLines && bytes.contains("riadok " + QByteArray::number(logLines - 1)),
               "the saved log lost lines");
    }
    Expect(messages.errors.isEmpty(), "the save failed");

    std::printf("resident memory: %.1f MB after the first run, %.1f MB after %d presses, %.1f MB after %d full runs\n",
                start, afterPresses, presses, afterRuns, runs);
    std::printf("paste of 1 MB / 10 MB into a field, refused, until the next event is handled: %.1f / %.1f ms\n",
                pasteMs[0], pasteMs[1]);
    std::printf("peak resident memory after the pastes: %.1f MB\n", static_cast<double>(peakAfterPastes) / 1024.0);
    std::printf("full run with the longest text (%d characters) in the Uo field: %.1f ms\n", MaxFieldTextLength,
                pastedRunMs);
    std::printf("\"Vykresli\" to the conversion message for it: %.1f ms\n", conversionBoxMs);
    std::printf("CPU of the idle window with it in the focused field: %.2f %%\n", idleCpu);
    std::printf("save with %d lines typed into the log: %.1f ms\n", logLines, saveMs);
    std::printf("%s\n", failures == 0 ? "nothing lost" : "something was lost");
    return failures == 0 ? 0 : 1;
}
