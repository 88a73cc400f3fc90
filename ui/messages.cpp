/*
 * Builds the window's two message boxes and shows them modally: an error box with a stop icon, and
 * the range message centred on the primary screen. Both use a box whose copy shortcut puts its
 * caption, text and an OK line on the clipboard, and both take their caption from the program
 * file's name. ModalMessageBoxes makes a fresh box for each message and waits until it is closed.
 */
#include "output/messages.h"
#include "ui/messages.h"

#include "platform/errors.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>

namespace nelin {
namespace {

// A message box whose Ctrl+C copies its caption, text and button to the
// clipboard between dashed rules, as the desktop's own message boxes do, so
// that a message can be passed on to a teacher or a bug report.
class MessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Any other key keeps the message box's own handling, such as Enter or Escape closing it.
        if (!event->matches(QKeySequence::Copy)) {
            QMessageBox::keyPressEvent(event);
            return;
        }
        // The copied text runs rule, caption, rule, message, rule, OK, rule, each on a line of its
        // own.
        const QString rule = QStringLiteral("---------------------------\n");
        QGuiApplication::clipboard()->setText(rule + windowTitle() + QLatin1Char('\n') + rule + text() +
                                              QLatin1Char('\n') + rule + QStringLiteral("OK\n") + rule);
        event->accept();
    }
};

} // namespace

QString ApplicationTitle(const QString& programPath)
{
    const QString name = QFileInfo(programPath).completeBaseName();
    // For "/bin/NELIN.exe" the base name "NELIN" becomes "Nelin"; an empty name gives an empty
    // title.
    return name.left(1) + name.mid(1).toLower();
}

std::unique_ptr<QMessageBox> MakeErrorBox(const QString& message, QWidget* parent)
{
    const QString text = QString::fromStdString(ErrorBoxText(message.toStdString()));
    auto box = std::make_unique<MessageBox>(QMessageBox::Critical,
                                            ApplicationTitle(QCoreApplication::applicationFilePath()), text,
                                            QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    return box;
}

std::unique_ptr<QMessageBox> MakeRangeBox()
{
    auto box = std::make_unique<MessageBox>(QMessageBox::NoIcon, ApplicationTitle(QCoreApplication::applicationFilePath()),
                                            QString::fromUtf8(RangeMessage), QMessageBox::Ok);
    box->setTextFormat(Qt::PlainText);
    // Sized first, so that the frame moved to the screen's centre already has its final size.
    box->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = box->frameGeometry();
        frame.moveCenter(screen->geometry().center());
        box->move(frame.topLeft());
    }
    return box;
}

ModalMessageBoxes::ModalMessageBoxes(QWidget* parent) : parent_(parent) {}

void ModalMessageBoxes::ShowError(const QString& message)
{
    // The box lives until exec returns and is destroyed right after.
    MakeErrorBox(message, parent_)->exec();
}

void ModalMessageBoxes::ShowRangeMessage()
{
    MakeRangeBox()->exec();
}

} // namespace nelin
