// A table stopped from outside: by a signal at several points, by a second
// process on the same folder, by a full disk or a file-size limit. The
// summary must list exactly the rows whose files are complete, and no
// temporary file may survive the next run.
#include "output/csv_text.h"
#include "tests/support/batch_process.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <random>
#include <cstring>
#include <set>
#include <sys/mount.h>
#include <unistd.h>

namespace nelin {
namespace {

using testing_support::Finished;
using testing_support::Read;
using testing_support::RunBatchProgram;

constexpr int Rows = 3000;
constexpr int Steps = 40;

class StoppedTable : public testing::Test {
protected:
    StoppedTable()
    {
        QByteArray table = "steps\n";
        for (int i = 0; i < Rows; ++i) table += QByteArray::number(Steps) + '\n';
        QFile file(folder.filePath(QStringLiteral("runs.csv")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(table);
    }

    QString Out() const { return folder.filePath(QStringLiteral("out")); }
    QStringList Arguments(QStringList more = {}) const
    {
        return QStringList{"--table", "runs.csv", "--out", "out"} + more;
    }
    std::vector<std::vector<std::string>> Summary() const
    {
        return ParseCsv(Read(Out() + QStringLiteral("/summary.csv")).toStdString());
    }

    // Starts the table in `process` and waits until the summary lists
    // `rows` rows, or the table has ended.
    void StartAndWait(QProcess& process, int rows)
    {
        process.setWorkingDirectory(folder.path());
        process.start(QStringLiteral(NELIN_BATCH), Arguments());
        EXPECT_TRUE(process.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        while (static_cast<int>(Read(Out() + QStringLiteral("/summary.csv")).count('\n')) < rows + 1 &&
               process.state() == QProcess::Running && waited.elapsed() < 30000) {
            QThread::msleep(2);
        }
    }

    // Starts the table and sends `signal` once the summary lists `rows` rows.
    int StopAfter(int rows, int signal)
    {
        QProcess process;
        StartAndWait(process, rows);
        EXPECT_EQ(process.state(), QProcess::Running) << "the table ended before the signal";
        ::kill(static_cast<pid_t>(process.processId()), signal);
        EXPECT_TRUE(process.waitForFinished(30000));
        err = process.readAllStandardError();
        return process.exitStatus() == QProcess::CrashExit ? -1 : process.exitCode();
    }

    // The rows the summary lists, each with both files complete; the names
    // of the files of other rows and of temporaries.
    struct Folder {
        std::set<std::string> listed, others, temporaries;
    };
    Folder Look() const
    {
        Folder look;
        const auto summary = Summary();
        for (std::size_t r = 1; r < summary.size(); ++r) look.listed.insert(summary[r][0]);
        const QStringList names = QDir(Out()).entryList(QDir::Files);
        for (const QString& name : names) {
            const std::string file = name.toStdString();
            if (file == "summary.csv" || file == "summary.xlsx") continue;
            const std::string row = file.substr(0, file.find('.'));
            if (file.size() > 7 && file[file.size() - 7] == '.') look.temporaries.insert(file);
            else if (!look.listed.count(std::to_string(std::stoi(row)))) look.others.insert(file);
        }
        for (const std::string& line : look.listed) {
            const QString stem = Out() + QStringLiteral("/%1").arg(QString::fromStdString(line), 4, QLatin1Char('0'));
            const auto samples = ParseCsv(Read(stem + QStringLiteral(".csv")).toStdString());
            EXPECT_EQ(samples.size(), static_cast<std::size_t>(Steps + 2)) << line;
            EXPECT_TRUE(Read(stem + QStringLiteral(".txt")).endsWith("\r\n")) << line;
        }
        return look;
    }

    QTemporaryDir folder;
    QByteArray err;
};

TEST_F(StoppedTable, BySigintOrSigtermListsExactlyTheCompleteRows)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        for (const int rows : {1, 40, 400}) {
            SCOPED_TRACE(std::to_string(signal) + " after " + std::to_string(rows));
            QDir(Out()).removeRecursively();
            EXPECT_EQ(StopAfter(rows, signal), 128 + signal);
            const Folder look = Look();
            EXPECT_GE(look.listed.size(), static_cast<std::size_t>(rows));
            EXPECT_LT(look.listed.size(), static_cast<std::size_t>(Rows));
            EXPECT_TRUE(look.others.empty());
            EXPECT_TRUE(look.temporaries.empty());
            EXPECT_TRUE(err.contains(QByteArray("zastavené signálom ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") +
                                     "; hotových " + QByteArray::number(static_cast<int>(look.listed.size())) +
                                     " z 3000 riadkov"))
                << err.constData();
        }
    }
}

TEST_F(StoppedTable, BySigkillListsNoIncompleteRowAndTheNextRunCleans)
{
    for (const int rows : {1, 40, 400}) {
        SCOPED_TRACE("after " + std::to_string(rows));
        QDir(Out()).removeRecursively();
        StopAfter(rows, SIGKILL);
        const Folder look = Look(); // every listed row is complete
        EXPECT_LE(look.others.size(), 2u); // at most the one row in progress
        // A run without --force refuses the earlier results and keeps them;
        // with it, the folder holds this run's alone. The whole table runs
        // again once, after the last stop: the earlier ones differ only in
        // how much it finds.
        EXPECT_EQ(RunBatchProgram(Arguments(), folder.path()).status, 2);
        EXPECT_EQ(Look().listed, look.listed);
        if (rows != 400) continue;
        const Finished again = RunBatchProgram(Arguments({"--force"}), folder.path());
        EXPECT_EQ(again.status, 0) << again.err.constData();
        const Folder after = Look();
        EXPECT_EQ(after.listed.size(), static_cast<std::size_t>(Rows));
        EXPECT_TRUE(after.others.empty());
        EXPECT_TRUE(after.temporaries.empty());
    }
}

// SIGTERM or SIGKILL at a random moment of --force's clean-up of 6,002
// earlier files: whatever the moment, no summary lists a file that is gone,
// and the next --force ends with this run's results alone.
TEST_F(StoppedTable, DuringTheCleanUpNoSummaryListsAMissingFile)
{
    std::random_device seed;
    std::mt19937 random(seed());
    for (const int signal : {SIGTERM, SIGKILL}) {
        QDir(Out()).removeRecursively();
        ASSERT_EQ(RunBatchProgram(Arguments(), folder.path()).status, 0);
        const int wait = static_cast<int>(random() % 300);
        SCOPED_TRACE(std::to_string(signal) + " after " + std::to_string(wait) + " ms");
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.start(QStringLiteral(NELIN_BATCH), Arguments({"--force"}));
        ASSERT_TRUE(process.waitForStarted());
        QThread::msleep(static_cast<unsigned long>(wait));
        ::kill(static_cast<pid_t>(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(30000));
        Look(); // every row a summary lists has its files
        const Finished again = RunBatchProgram(Arguments({"--force"}), folder.path());
        EXPECT_EQ(again.status, 0) << again.err.constData();
        const Folder after = Look();
        EXPECT_EQ(after.listed.size(), static_cast<std::size_t>(Rows));
        EXPECT_TRUE(after.others.empty());
    }
}

TEST_F(StoppedTable, ASecondProcessOnTheFolderIsRefused)
{
    QProcess first;
    StartAndWait(first, 1);
    const Finished second = RunBatchProgram(Arguments({"--force"}), folder.path());
    EXPECT_EQ(second.status, 2);
    EXPECT_TRUE(second.err.startsWith("nelin-batch: priečinok „out“ práve zapisuje iný nelin-batch\n"))
        << second.err.constData();
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().constData();
    const Folder look = Look();
    EXPECT_EQ(look.listed.size(), static_cast<std::size_t>(Rows));
    EXPECT_TRUE(look.others.empty());
}

TEST_F(StoppedTable, ByAFileSizeLimitEndsWithStatus3AndATruthfulSummary)
{
    Finished stopped;
    {
        testing_support::FileSizeLimit limit(20000); // the summary outgrows it
        stopped = RunBatchProgram(Arguments(), folder.path());
    }
    EXPECT_EQ(stopped.status, 3);
    EXPECT_TRUE(stopped.err.contains("sa nedá zapísať: súbor by bol väčší, ako sa smie; hotových ")) << stopped.err.constData();
    const Folder look = Look();
    EXPECT_GT(look.listed.size(), 10u);
    EXPECT_TRUE(look.others.empty());
    EXPECT_TRUE(look.temporaries.empty());
}

TEST_F(StoppedTable, ByAFullDiskEndsWithStatus3AndATruthfulSummary)
{
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a 1 MB file system needs root";
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("out")));
    const QByteArray point = Out().toLocal8Bit();
    ASSERT_EQ(::mount("tmpfs", point.constData(), "tmpfs", 0, "size=1m"), 0) << std::strerror(errno);
    struct Unmount {
        const QByteArray& point;
        ~Unmount() { ::umount(point.constData()); }
    } unmount{point};
    const Finished stopped = RunBatchProgram(Arguments(), folder.path());
    EXPECT_EQ(stopped.status, 3);
    EXPECT_TRUE(stopped.err.contains("na disku nie je miesto; hotových ")) << stopped.err.constData();
    const Folder look = Look();
    EXPECT_GT(look.listed.size(), 10u);
    EXPECT_TRUE(look.others.empty());
    EXPECT_TRUE(look.temporaries.empty());
}

} // namespace
} // namespace nelin
