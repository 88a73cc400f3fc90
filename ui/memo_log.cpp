#include "ui/memo_log.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace nelin {

MemoLog::MemoLog(QPlainTextEdit& memo) : memo_(memo) {}

void MemoLog::ClearLog()
{
    pending_.clear();
    havePending_ = false;
    memo_.clear();
}

void MemoLog::AppendLogLine(std::string_view line)
{
    pending_ += QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    pending_ += QLatin1Char('\n');
    havePending_ = true;
    if (batchDepth_ == 0) Flush();
}

void MemoLog::Flush()
{
    if (!havePending_) return;
    QTextCursor cursor(memo_.document());
    cursor.movePosition(QTextCursor::End);
    // The lines go after everything the box holds; after text the user left
    // without a line break at the end, on a line of their own.
    const bool openLine = !memo_.document()->lastBlock().text().isEmpty();
    cursor.insertText(openLine ? QLatin1Char('\n') + pending_ : pending_);
    pending_.clear();
    havePending_ = false;
}

int MemoLog::LineCount() const
{
    // A line break at the end opens no further line.
    const QTextDocument* document = memo_.document();
    return document->blockCount() - (document->lastBlock().text().isEmpty() ? 1 : 0);
}

QString MemoLog::Line(int index) const
{
    return memo_.document()->findBlockByNumber(index).text();
}

QString MemoLog::WholeText() const
{
    // The blocks' texts as they stand (a line break typed inside a line,
    // U+2028, included), a line break between blocks.
    QString text;
    const QTextDocument* document = memo_.document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block != document->begin()) text += QLatin1Char('\n');
        text += block.text();
    }
    return text;
}

MemoLog::Batch::Batch(MemoLog& log) : log_(log)
{
    ++log_.batchDepth_;
}

MemoLog::Batch::~Batch()
{
    if (--log_.batchDepth_ == 0) log_.Flush();
}

} // namespace nelin
