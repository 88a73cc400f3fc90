#pragma once
// nelin-batch run as a script runs it: a whole process with its arguments,
// standard input, status and output.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace nelin::testing_support {

struct Finished {
    int status = -1;
    QByteArray out, err;
};

// Runs nelin-batch in `folder` with the arguments, feeding it `input`.
inline Finished RunBatchProgram(const QStringList& arguments, const QString& folder = QDir::currentPath(),
                                const QByteArray& input = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(NELIN_BATCH), arguments);
    EXPECT_TRUE(process.waitForStarted());
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

inline QByteArray Read(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace nelin::testing_support
