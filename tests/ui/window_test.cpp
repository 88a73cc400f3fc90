/*
 * Tests the main window as a user meets it: its starting state, Tab order, the fields and their
 * key filters, pasting, what screen readers hear, and how runs, steps, help and errors change the
 * log, the charts and the walk position. The fixture shows the window and makes it active, so key
 * clicks sent to the focus widget reach it. Errors and range messages go to RecordedMessages,
 * which the tests count instead of dismissing boxes. Controls are found by object name, and most
 * tests press buttons and then read the log lines, the chart point counts and form.State().
 */
#include "app/front_end.h"
#include "app/parameter_fields.h"
#include "tests/support/qt_printers.h"
#include "tests/support/recorded_messages.h"
#include "ui/chart_widget.h"
#include "ui/hint_timing.h"
#include "ui/messages.h"
#include "ui/qt_text.h"
#include "ui/tform1.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace nelin {
namespace {

using testing_support::RecordedMessages;

class Window : public testing::Test {
protected:
    // The window must be active before any test starts: tests send keys to
    // QApplication::focusWidget(), which has no window to point into otherwise.
    Window() : form(messages)
    {
        form.show();
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // A missing name fails the current test but still returns null, so a caller that goes on to
    // dereference it will crash.
    template <class T = QWidget>
    T* Child(const char* name)
    {
        T* child = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    QLineEdit* Field(int n) { return Child<QLineEdit>(("Edit" + std::to_string(n)).c_str()); }
    void Click(const char* button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); }
    // Replaces a field's text by typing it, as a user does after selecting all.
    void Type(int field, const QString& text)
    {
        QLineEdit* edit = Field(field);
        edit->setFocus();
        edit->selectAll();
        // Clearing through Backspace, rather than setText, runs the same key handling as a user's
        // edit, including the filter and the restart of the walk.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    QStringList Lines()
    {
        QStringList lines;
        // Lines come from the log one by one, so the count and text follow LineCount, not the
        // box's raw text.
        for (int i = 0; i < form.Log().LineCount(); ++i) lines << form.Log().Line(i);
        return lines;
    }
    std::size_t Points(int chart) { return form.Chart(chart).Points().size(); }

    RecordedMessages messages;
    TForm1 form;
};

TEST_F(Window, StartsWithTheDefaults)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Nelineárny elektrický systém"));
    EXPECT_EQ(form.pos(), QPoint(3, 107));
    EXPECT_FALSE(form.windowIcon().isNull());
    // Focus starts on Button3, which is why the Tab loops below begin with the first press moving
    // to Button1.
    EXPECT_EQ(QApplication::focusWidget(), Child("Button3"));
    EXPECT_FALSE(Child<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_EQ(form.Log().LineCount(), 0);
    EXPECT_TRUE(Child<QPlainTextEdit>("Memo1")->toPlainText().isEmpty());
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(Points(i), 0u);
    EXPECT_EQ(form.Chart(2).Title(), QStringLiteral("Ic[A] vs. Uc[V]"));
    EXPECT_EQ(form.State().Parameters.StepCount, 500);
    EXPECT_EQ(form.State().Parameters.DiodeMode, WithoutDiode);
    EXPECT_EQ(form.State().StepPosition, 0);
    EXPECT_TRUE(Child("Button4")->toolTip().isEmpty());
    EXPECT_EQ(Child<QLabel>("Label2")->font().pixelSize(), 32);
    EXPECT_EQ(Child("Button1")->geometry(), QRect(816, 400, 106, 25));
}

TEST_F(Window, TabVisitsTheControlsInLayoutOrder)
{
    // The cycle runs from Button1 round to Button3, where focus started. Edit2 comes after Memo1,
    // following the layout rather than the field numbers.
    const char* order[] = {"Button1", "Button2", "Chart1", "Chart2", "Chart3", "Chart4", "Edit1", "Edit3",
                           "Edit4", "Edit5", "Edit6", "Edit7", "Memo1", "Edit2", "Button4", "CheckBox1", "Button3"};
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
    }
}

// The page lays its fields out in the order the window shows them, top to
// bottom.
TEST_F(Window, FieldsStandInTheScreenOrderEveryFrontEndUses)
{
    std::vector<std::pair<int, std::size_t>> byHeight;
    for (std::size_t i = 0; i < ParameterFields.size(); ++i) {
        // Each field's height is paired with its index in the table; after sorting, reading the
        // indices from top to bottom must give FieldScreenOrder.
        byHeight.emplace_back(Child(ParameterFields[i].edit.data())->y(), i);
    }
    std::sort(byHeight.begin(), byHeight.end());
    for (std::size_t k = 0; k < byHeight.size(); ++k) EXPECT_EQ(byHeight[k].second, FieldScreenOrder[k]) << k;
}

// The window shows the icon: a white "E" on black, 32 x 32 pixels.
TEST_F(Window, ShowsItsIcon)
{
    // RGB32 makes every pixel opaque, so pixel() can be compared with qRgb values, which carry
    // full alpha.
    const QImage icon = form.windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(icon.size(), QSize(32, 32));
    // Every bar is four pixels thick. The stem spans x 9 to 12 and y 6 to 25, the top and bottom
    // bars reach x 22, and the middle bar, y 14 to 17, stops shorter at x 20.
    const auto inE = [](int x, int y) {
        const bool stem = x >= 9 && x <= 12 && y >= 6 && y <= 25;
        const bool topOrBottom = x >= 9 && x <= 22 && ((y >= 6 && y <= 9) || (y >= 22 && y <= 25));
        const bool middle = x >= 9 && x <= 20 && y >= 14 && y <= 17;
        return stem || topOrBottom || middle;
    };
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            ASSERT_EQ(icon.pixel(x, y), inE(x, y) ? qRgb(255, 255, 255) : qRgb(0, 0, 0)) << x << ", " << y;
        }
    }
}

// Each field as the table of fields describes it: its label, hint, start
// text and key filter; a change of any field starts the walk over.
TEST_F(Window, EveryFieldIsAsItsRowSays)
{
    // Filters by table position: field 1 takes a count, fields 4 and 5 take unsigned decimals, the
    // rest signed decimals.
    const FieldFilter kinds[] = {FieldFilter::Count,           FieldFilter::SignedDecimal,  FieldFilter::SignedDecimal,
                                 FieldFilter::UnsignedDecimal, FieldFilter::UnsignedDecimal, FieldFilter::SignedDecimal,
                                 FieldFilter::SignedDecimal};
    for (std::size_t i = 0; i < ParameterFields.size(); ++i) {
        const ParameterField& row = ParameterFields[i];
        const QString edit = ToQString(row.edit);
        SCOPED_TRACE(edit.toStdString());
        EXPECT_EQ(edit, QStringLiteral("Edit%1").arg(i + 1));
        EXPECT_EQ(row.filter, kinds[i]);
        QLineEdit* field = Child<QLineEdit>(edit.toLatin1().constData());
        QLabel* label = Child<QLabel>(std::string(row.labelWidget).c_str());
        EXPECT_EQ(label->text(), ToQString(row.label));
        EXPECT_EQ(label->buddy(), field);
        EXPECT_EQ(field->toolTip(), ToQString(row.hint));
        EXPECT_EQ(field->text(), ToQString(row.defaultText));

        // The filter by what it lets through at the start of an empty field.
        field->setFocus();
        field->clear();
        QTest::keyClick(field, Qt::Key_Minus);
        QTest::keyClick(field, Qt::Key_Period);
        // Pressing '-' then '.' into an empty field: a count keeps neither, a signed decimal keeps
        // both, and an unsigned decimal keeps only the point.
        const QString expected = kinds[i] == FieldFilter::Count           ? QString()
                                 : kinds[i] == FieldFilter::SignedDecimal ? QStringLiteral("-.")
                                                                          : QStringLiteral(".");
        EXPECT_EQ(field->text(), expected);

        // Any accepted key counts as a change, so a nonzero walk position goes back to 0.
        // Restoring the default text afterwards keeps later tests on the defaults.
        form.State().StepPosition = 3;
        QTest::keyClick(field, Qt::Key_1);
        EXPECT_EQ(form.State().StepPosition, 0);
        field->setText(ToQString(row.defaultText));
    }
}

// What a screen reader says of each Tab stop, in Tab order.
TEST_F(Window, ScreenReadersHearEveryControl)
{
    struct Stop {
        std::string_view control;
        std::string_view name;
        std::string_view description;
        QAccessible::Role role;
    };
    // A field is named by its quantity and described by its hint.
    const auto FieldStop = [](std::string_view edit) {
        const auto field = std::find_if(ParameterFields.begin(), ParameterFields.end(),
                                        [edit](const ParameterField& f) { return f.edit == edit; });
        return Stop{field->edit, FieldQuantity(*field), field->hint, QAccessible::EditableText};
    };
    const Stop stops[] = {
        {"Button1", "Vykresli", "Vykreslí všetky grafy.", QAccessible::Button},
        {"Button2", "Ulož", "Uloží grafy a \"výstup\" do suborov vo formate: rok:mesiac:den:hodina:min:sekunda...",
         QAccessible::Button},
        {"Chart1", "Uc[V] vs. čas[s]", "Graf bez bodov.", QAccessible::Chart},
        {"Chart2", "Ic[A] vs. Uc[V]", "Graf bez bodov.", QAccessible::Chart},
        {"Chart3", "Ic[A] vs. čas[s]", "Graf bez bodov.", QAccessible::Chart},
        {"Chart4", "Id[A] vs. Ud[V]", "Graf bez bodov.", QAccessible::Chart},
        FieldStop("Edit1"),
        FieldStop("Edit3"),
        FieldStop("Edit4"),
        FieldStop("Edit5"),
        FieldStop("Edit6"),
        FieldStop("Edit7"),
        {"Memo1", "Výstup", "", QAccessible::EditableText},
        FieldStop("Edit2"),
        {"Button4", "Pomoc", "", QAccessible::Button},
        {"CheckBox1", "s diódou", "", QAccessible::CheckBox},
        {"Button3", "Krokuj", "Po stlačení <ENTER> alebo ľavého tlačidla myši vykreslí bod.", QAccessible::Button},
    };
    // Tab starts from Button3, as in the Tab order test, so the stops are heard in the same cycle.
    for (const Stop& stop : stops) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_EQ(focused->objectName(), ToQString(stop.control));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(focused);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), ToQString(stop.name)) << stop.control;
        EXPECT_EQ(accessible->text(QAccessible::Description), ToQString(stop.description)) << stop.control;
        EXPECT_EQ(accessible->role(), stop.role) << stop.control;
    }
    // After a run a chart tells how many points it shows and their ranges.
    Click("Button1");
    // Posted and pending events are processed so the run's chart update has happened before the
    // description is read.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // 500 points at a step of 0.0001 run x from 0.0001 to 0.05.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&form.Chart(1))->text(QAccessible::Description),
              QStringLiteral("500 bodov, x od 0.0001 do 0.05, y od -0.09836 do 0.0995."));
}

TEST_F(Window, HintTiming)
{
    // The pause before a hint is an application-wide style setting, while how long a hint stays is
    // set on each field.
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), HintPauseMs);
    EXPECT_EQ(Field(3)->toolTipDuration(), HintDisplayMs);
}

TEST_F(Window, EnterAtStartShowsTheFirstSample)
{
    // Return on the focused Button3 takes one step: 10 header lines and the first sample, at time
    // 0.0001. Space then presses it again, bringing the walk to 2.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 11);
    EXPECT_TRUE(lines[10].startsWith(QStringLiteral("0.0001   "))) << lines[10].toStdString();
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(Points(i), 1u);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(form.State().StepPosition, 2);
}

TEST_F(Window, FullRunFillsLogAndCharts)
{
    Click("Button1");
    const QStringList lines = Lines();
    // 10 header lines followed by 500 samples; every line in WholeText ends in LF, so the count of
    // LF matches.
    ASSERT_EQ(lines.size(), 510);
    EXPECT_EQ(lines[1], QStringLiteral("veľkosť kroku= 0.0001 s"));
    EXPECT_EQ(lines[509], QStringLiteral("0.05  0.075  0.00205  0.00026"));
    EXPECT_EQ(form.Log().WholeText().count(QLatin1Char('\n')), 510);
    EXPECT_TRUE(form.Log().WholeText().endsWith(QStringLiteral("0.00026\n")));
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(Points(i), 500u);
    EXPECT_TRUE(messages.errors.isEmpty());
}

TEST_F(Window, KeyFiltersAsTyped)
{
    QLineEdit* count = Field(1);
    count->setFocus();
    count->end(false);
    // Starting from the default "500", 'a', space, '-' and '.' are all dropped and only '7' is
    // kept.
    QTest::keyClicks(count, "a -.7");
    EXPECT_EQ(count->text(), QStringLiteral("5007"));

    QLineEdit* uo = Field(3);
    uo->setFocus();
    uo->end(false);
    // With "0.12" the point is dropped because one is already there, and '-' because the cursor is
    // not at the start.
    QTest::keyClicks(uo, ".-");
    EXPECT_EQ(uo->text(), QStringLiteral("0.12"));
    uo->home(false);
    // At the start, one minus is taken and a second is refused.
    QTest::keyClick(uo, Qt::Key_Minus);
    EXPECT_EQ(uo->text(), QStringLiteral("-0.12"));
    QTest::keyClick(uo, Qt::Key_Minus);
    EXPECT_EQ(uo->text(), QStringLiteral("-0.12"));

    // Whole text selected: "." is dropped though it would replace the "."; "-" replaces it all.
    QLineEdit* uc = Field(7);
    uc->setFocus();
    uc->selectAll();
    QTest::keyClick(uc, Qt::Key_Period);
    EXPECT_EQ(uc->text(), QStringLiteral("0.1"));
    QTest::keyClick(uc, Qt::Key_Minus);
    EXPECT_EQ(uc->text(), QStringLiteral("-"));

    QLineEdit* r = Field(4);
    r->setFocus();
    r->home(false);
    QTest::keyClick(r, Qt::Key_Minus);
    // Field 4 is unsigned, so '-' is dropped even at the start of "1000".
    EXPECT_EQ(r->text(), QStringLiteral("1000"));
}

TEST_F(Window, ClipboardKeysDoNothingButShiftInsertPastes)
{
    QApplication::clipboard()->setText(QStringLiteral("1e-5"));
    QLineEdit* step = Field(2);
    step->setFocus();
    step->selectAll();
    // Ctrl+V and Ctrl+X leave the text as it was, selection and all; only Shift+Insert pastes.
    QTest::keyClick(step, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(step, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(step->text(), QStringLiteral("0.0001"));
    // The walk is set to 3 so that the paste's reset to 0 is visible.
    form.State().StepPosition = 3;
    QTest::keyClick(step, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(step->text(), QStringLiteral("1e-5"));
    EXPECT_EQ(form.State().StepPosition, 0);
}

// A paste is taken whole up to the longest text a field takes and refused
// whole beyond it, in every field: never cut.
TEST_F(Window, APasteIsTakenWholeOrRefusedWhole)
{
    // MaxFieldTextLength ones fit; one more is refused.
    const QString longest(MaxFieldTextLength, QLatin1Char('1'));
    const QString tooLong = longest + QLatin1Char('1');
    for (int n = 1; n <= 7; ++n) {
        QLineEdit* field = Field(n);
        const QString before = field->text();
        field->setFocus();
        field->selectAll();
        form.State().StepPosition = 3;
        QApplication::clipboard()->setText(tooLong);
        // The too-long paste over the whole selection leaves the text and the walk untouched.
        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(field->text(), before) << n;
        EXPECT_EQ(form.State().StepPosition, 3) << n; // nothing changed
        field->end(false);
        QApplication::clipboard()->setText(QStringLiteral("1"));
        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
        // A one-character paste at the end is appended, not put in place of the text.
        EXPECT_EQ(field->text(), before + QLatin1Char('1')) << n;
        field->selectAll();
        QApplication::clipboard()->setText(longest);
        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(field->text(), longest) << n;
        EXPECT_EQ(form.State().StepPosition, 0) << n;
        field->setText(before);
    }
}

// A pasted NUL or a long pasted text reaches the message whole: the NUL shown
// as U+2400, the long text shortened in the middle.
TEST_F(Window, APastedTextReachesTheMessageWhole)
{
    // The explicit length of 8 keeps the embedded NUL and the four digits after it; without it the
    // string would stop at the NUL.
    Field(3)->setText(QString::fromUtf8("0.1\0" "0005", 8));
    Click("Button1");
    ASSERT_EQ(messages.errors.size(), 1);
    EXPECT_EQ(messages.errors[0], QString::fromUtf8("'0.1\u24000005' is not a valid floating point value"));

    const QString text = QString(MaxFieldTextLength - 1, QLatin1Char('7')) + QLatin1Char('x');
    Field(3)->setText(text);
    Click("Button1");
    ASSERT_EQ(messages.errors.size(), 2);
    // The message keeps the first 150 characters and the last 150 (149 sevens and the 'x') and
    // puts U+2026 in place of the middle.
    EXPECT_EQ(messages.errors[1], QStringLiteral("'") + QString(150, QLatin1Char('7')) + QChar(0x2026) +
                                      QString(149, QLatin1Char('7')) + QStringLiteral("x' is not a valid floating point value"));
}

// A message box shows its text as plain text: markup in a field's text is
// shown as typed, and a picture it names is not loaded.
TEST(MessageBoxText, IsPlainText)
{
    for (const QString& field : {QStringLiteral("<b>1</b>"),
                                 QStringLiteral("<img src=\"/nonexistent/picture.png\" width=900 height=700>")}) {
        const QString message = QStringLiteral("'") + field + QStringLiteral("' is not a valid floating point value");
        const std::unique_ptr<QMessageBox> box = MakeErrorBox(message);
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        // The box appends a period to the message.
        EXPECT_EQ(box->text(), message + QLatin1Char('.'));
        box->show();
        // The size limits show the picture was not loaded: a loaded 900 x 700 image would make the
        // box larger than this.
        EXPECT_LT(box->width(), 700) << field.toStdString();
        EXPECT_LT(box->height(), 300) << field.toStdString();
    }
    const std::unique_ptr<QMessageBox> range = MakeRangeBox();
    EXPECT_EQ(range->textFormat(), Qt::PlainText);
}

TEST_F(Window, AnyEditRestartsTheWalkButTheDiodeDoesNot)
{
    Click("Button3");
    Click("Button3");
    EXPECT_EQ(form.State().StepPosition, 2);
    // Ticking the diode box changes the parameters but does not restart the walk.
    QTest::mouseClick(Child<QCheckBox>("CheckBox1"), Qt::LeftButton);
    EXPECT_EQ(form.State().Parameters.DiodeMode, WithDiode);
    EXPECT_EQ(form.State().StepPosition, 2);
    Click("Button3");
    EXPECT_EQ(form.State().StepPosition, 3);
    EXPECT_EQ(Lines()[7], QStringLiteral("obvod bez diódy."));

    QLineEdit* count = Field(1);
    count->setFocus();
    QTest::keyClick(count, Qt::Key_A); // dropped: nothing changes
    EXPECT_EQ(form.State().StepPosition, 3);
    // Backspace deletes a character, which is a real change, so the walk restarts.
    QTest::keyClick(count, Qt::Key_Backspace);
    EXPECT_EQ(form.State().StepPosition, 0);
    Click("Button3");
    EXPECT_EQ(Lines().size(), 11);
    EXPECT_EQ(Lines()[7], QStringLiteral("obvod s diódou."));
}

TEST_F(Window, ConversionErrorLeavesEverythingAsItWas)
{
    Click("Button1");
    // An empty field 4 makes both the run and the step fail to convert; the output of the earlier
    // full run stays as it was.
    Type(4, QString());
    Click("Button1");
    Click("Button3");
    ASSERT_EQ(messages.errors.size(), 2);
    EXPECT_EQ(messages.errors[0], QStringLiteral("'' is not a valid floating point value"));
    EXPECT_EQ(Lines().size(), 510);
    EXPECT_EQ(Points(1), 500u);
}

TEST_F(Window, RangeMessageLeavesEverythingAsItWas)
{
    Click("Button3");
    Type(1, QStringLiteral("1001"));
    form.State().StepPosition = 1;
    // 1001 steps is refused by the range check on both the step and the run, yet it is kept in the
    // parameters. The walk position set just before and the 11 logged lines stay unchanged.
    Click("Button3");
    Click("Button1");
    EXPECT_EQ(messages.rangeMessages, 2);
    EXPECT_TRUE(messages.errors.isEmpty());
    EXPECT_EQ(form.State().Parameters.StepCount, 1001);
    EXPECT_EQ(form.State().StepPosition, 1);
    EXPECT_EQ(Lines().size(), 11);
}

TEST_F(Window, FloatingPointFaultIsShownAndTheWindowGoesOn)
{
    Type(4, QStringLiteral("0"));
    Click("Button1");
    ASSERT_EQ(messages.errors.size(), 1);
    EXPECT_EQ(messages.errors[0], QStringLiteral("Floating point division by zero"));
    // The run stops at the fault after 9 log lines. A valid value then gives a full run with no
    // new error.
    EXPECT_EQ(Lines().size(), 9);
    Type(4, QStringLiteral("1000"));
    Click("Button1");
    EXPECT_EQ(Lines().size(), 510);
    EXPECT_EQ(messages.errors.size(), 1);
}

TEST_F(Window, StepToTheEndAndStartOver)
{
    Type(1, QStringLiteral("3"));
    Child("Button3")->setFocus();
    // With 3 steps, three presses give 10 header lines and 3 samples. The fourth press, on the
    // keypad Enter, starts over with one sample and one point per chart.
    for (int press = 0; press < 3; ++press) QTest::keyClick(Child("Button3"), Qt::Key_Return);
    EXPECT_EQ(Lines().size(), 13);
    QTest::keyClick(Child("Button3"), Qt::Key_Enter);
    EXPECT_EQ(Lines().size(), 11);
    EXPECT_EQ(Points(1), 1u);
}

TEST_F(Window, EnterInAFieldPressesNothing)
{
    QLineEdit* uo = Field(3);
    uo->setFocus();
    QTest::keyClick(uo, Qt::Key_Return);
    // Neither Return nor Escape in a field triggers a button or changes the text.
    QTest::keyClick(uo, Qt::Key_Escape);
    EXPECT_EQ(Lines().size(), 0);
    EXPECT_EQ(uo->text(), QStringLiteral("0.12"));
}

TEST_F(Window, HelpDuringAWalk)
{
    Click("Button3");
    Click("Button3");
    QPlainTextEdit* memo = Child<QPlainTextEdit>("Memo1");
    memo->appendPlainText(QStringLiteral("typed by the user"));
    Click("Button4");
    Click("Button4");
    const QStringList lines = Lines();
    // Help replaces the box's content, the user's line included, with its 6 lines each time. The
    // charts keep their 2 points, but the walk returns to 0, so the next step starts over.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("V ľavom")));
    EXPECT_EQ(Points(1), 2u);
    EXPECT_EQ(form.State().StepPosition, 0);
    Click("Button3");
    EXPECT_EQ(Lines().size(), 11);
    EXPECT_EQ(Points(1), 1u);
}

// Typed at the end, text stands on a line of its own; lines the system
// appends after it start a new line.
TEST_F(Window, LinesAppendAfterTheUsersText)
{
    Click("Button4");
    QPlainTextEdit* memo = Child<QPlainTextEdit>("Memo1");
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, "and more");
    form.Log().AppendLogLine("next");
    ASSERT_EQ(Lines().size(), 8);
    EXPECT_TRUE(Lines()[5].endsWith(QStringLiteral("súboru.")));
    EXPECT_EQ(Lines()[6], QStringLiteral("and more"));
    EXPECT_EQ(Lines()[7], QStringLiteral("next"));
    form.Log().AppendLogLine("last");
    EXPECT_EQ(Lines()[8], QStringLiteral("last"));
}

TEST_F(Window, ChartOrderRule)
{
    ChartWidget& chart = form.Chart(2);
    chart.ClearPoints();
    for (auto [x, y] : {std::pair{2.0, 1.0}, {1.0, 2.0}, {2.0, 3.0}, {0.5, 4.0}, {1.0, 5.0}}) chart.AddPoint(x, y);
    std::vector<double> ys;
    for (const auto& point : chart.Points()) ys.push_back(point.second);
    // Sorted by x with equal x kept in the order added: 0.5 gives 4, x 1 gives 2 then 5, x 2 gives
    // 1 then 3.
    EXPECT_EQ(ys, (std::vector<double>{4, 2, 5, 1, 3}));
}

TEST_F(Window, AutomaticAxesHoldEveryMarkerWhole)
{
    Click("Button1");
    ChartWidget& chart = form.Chart(1);
    chart.replot();
    const QRect plot = chart.axisRect()->rect();
    for (const auto& [key, value] : chart.Points()) {
        const double x = chart.xAxis->coordToPixel(key);
        const double y = chart.yAxis->coordToPixel(value);
        // Each marker centre stays 2.5 pixels inside every edge of the plot, so a marker of that
        // half-width is fully visible.
        ASSERT_GE(x - 2.5, plot.left());
        ASSERT_LE(x + 2.5, plot.right());
        ASSERT_GE(y - 2.5, plot.top());
        ASSERT_LE(y + 2.5, plot.bottom());
    }
}

} // namespace
} // namespace nelin
