#include "ui/tform1.h"

#include "app/control_texts.h"
#include "app/front_end.h"
#include "app/key_filter.h"
#include "platform/errors.h"
#include "ui/chart_widget.h"
#include "ui/hint_timing.h"
#include "ui/layout_font.h"
#include "ui/messages.h"
#include "ui/qt_text.h"
#include "ui_tform1.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>

#include <algorithm>
#include <optional>

// The icon lives in this library's resources, which a program linking the
// library statically would otherwise leave out. Outside any namespace, as
// the resources' own registration is.
static void InitResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace nelin {

QValidator::State FieldLengthLimit::validate(QString& text, int&) const
{
    return FieldTextFits(static_cast<std::size_t>(text.size())) ? Acceptable : Invalid;
}

namespace {

// A key press as the fields' rules take it: the key by the name a browser
// gives it, or the character it types without Ctrl.
KeyFacts KeyFactsOf(const QKeyEvent& event)
{
    KeyFacts facts;
    facts.control = event.modifiers() & Qt::ControlModifier;
    facts.alt = event.modifiers() & Qt::AltModifier;
    const int key = event.key();
    const QString text = event.text();
    if (key == Qt::Key_Backspace) facts.key = "Backspace";
    else if (key == Qt::Key_Return || key == Qt::Key_Enter) facts.key = "Enter";
    else if (key == Qt::Key_Escape) facts.key = "Escape";
    else if (!text.isEmpty() && text.front() >= QChar(0x20) && text != QStringLiteral("\x7f")) facts.key = text.toStdString();
    else if (key >= Qt::Key_A && key <= Qt::Key_Z) facts.key = std::string(1, static_cast<char>('a' + (key - Qt::Key_A)));
    else facts.key = "Unidentified";
    return facts;
}

// A label is as wide as its text. The stand-in for the layout's font runs
// wider than the font the layout was drawn with, so a text that would pass
// its designed width (and run under the control beside it) is set narrower.
void FitToDesignedWidth(QLabel& label)
{
    const int designed = label.width();
    const int needed = label.fontMetrics().horizontalAdvance(label.text());
    if (needed > designed) {
        QFont font = label.font();
        font.setStretch(std::max<int>(QFont::ExtraCondensed, designed * QFont::Unstretched / needed));
        label.setFont(font);
    }
    label.adjustSize();
}

} // namespace

TForm1::TForm1(MessageBoxes& messages, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TForm1>()), messages_(messages), log_(*[this] {
          ui_->setupUi(this);
          return ui_->Memo1;
      }())
{
    charts_ = {ui_->Chart1, ui_->Chart2, ui_->Chart3, ui_->Chart4};
    // Shown where designed: the client area of a 1280 x 850 window whose
    // frame's top left corner is at 3, 107.
    move(3, 107);
    InitResources();
    setWindowIcon(QIcon(QStringLiteral(":/nelin/icon.xpm")));
    ApplyLayoutFonts();
    SetupCharts();
    ui_->Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui_->Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    ui_->Memo1->setTabChangesFocus(true); // Tab leaves the log, as in every other control
    for (QPushButton* button : {ui_->Button1, ui_->Button2, ui_->Button3, ui_->Button4}) {
        // A focused button is pressed by Enter as well as by the space bar;
        // none is the window's default.
        button->setAutoDefault(true);
        button->setDefault(false);
    }
    SetupTexts();
    SetupFields();
    for (QLabel* label : findChildren<QLabel*>()) {
        label->setFocusPolicy(Qt::NoFocus);
        FitToDesignedWidth(*label);
    }
    DescribeForScreenReaders();
    ConnectHandlers();
    FormCreate();
    ui_->Button3->setFocus(Qt::OtherFocusReason);
}

TForm1::~TForm1() = default;

ChartWidget& TForm1::Chart(int index)
{
    return *static_cast<ChartWidget*>(charts_.at(static_cast<std::size_t>(index - 1)));
}

void TForm1::ApplyLayoutFonts()
{
    // The layout gives font heights in pixels as the dynamic property
    // "fontPixelSize"; "MS Sans Serif" is looked up among the system's fonts.
    InstallLayoutFontSubstitutes();
    QList<QWidget*> widgets = findChildren<QWidget*>();
    widgets.prepend(this);
    for (QWidget* widget : widgets) {
        const QVariant pixels = widget->property("fontPixelSize");
        if (!pixels.isValid()) continue;
        QFont font = widget->font();
        font.setPixelSize(pixels.toInt());
        widget->setFont(font);
    }
}

// The title, the captions and the hints come from the table of the
// window's texts.
void TForm1::SetupTexts()
{
    setWindowTitle(ToQString(WindowTitle));
    for (const ControlText& control : ControlTexts) {
        QWidget* widget = findChild<QWidget*>(ToQString(control.control));
        if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(ToQString(control.text));
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(ToQString(control.text));
        widget->setToolTip(ToQString(control.hint));
    }
}

// Each field, its label and its hint come from the field table.
void TForm1::SetupFields()
{
    auto* fieldLength = new FieldLengthLimit(this);
    for (std::size_t i = 0; i < ParameterFields.size(); ++i) {
        const ParameterField& spec = ParameterFields[i];
        QLineEdit* field = findChild<QLineEdit*>(ToQString(spec.edit));
        fields_[i] = field;
        field->installEventFilter(this);
        // A paste is taken whole or refused whole, never cut. The field cuts
        // an insertion at its length limit, one character above what it
        // takes, so the validator sees any longer text as too long and
        // undoes the whole insertion; and the field never handles more than
        // that many characters, whatever the size of the paste.
        field->setMaxLength(MaxFieldTextLength + 1);
        field->setValidator(fieldLength);
        field->setText(ToQString(spec.defaultText));
        field->setToolTip(ToQString(spec.hint));
        QLabel* label = findChild<QLabel*>(ToQString(spec.labelWidget));
        label->setText(ToQString(spec.label));
        label->setBuddy(field);
    }
}

// What a screen reader says of each control, from the texts the window
// shows: the fields by their quantity and hint, the log by its title, the
// buttons by their captions and hints. The charts describe themselves.
void TForm1::DescribeForScreenReaders()
{
    for (std::size_t i = 0; i < ParameterFields.size(); ++i) {
        fields_[i]->setAccessibleName(ToQString(FieldQuantity(ParameterFields[i])));
        fields_[i]->setAccessibleDescription(ToQString(ParameterFields[i].hint));
    }
    ui_->Memo1->setAccessibleName(ui_->Label9->text());
    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{ui_->Button1, ui_->Button2, ui_->Button3, ui_->Button4, ui_->CheckBox1}) {
        button->setAccessibleName(button->text());
        button->setAccessibleDescription(button->toolTip());
    }
}

void TForm1::SetupCharts()
{
    for (int i = 1; i <= 4; ++i) Chart(i).Setup(i);
}

void TForm1::ConnectHandlers()
{
    connect(ui_->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui_->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(ui_->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(ui_->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(ui_->CheckBox1, &QCheckBox::toggled, this, &TForm1::CheckBox1Click);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        connect(fields_[i], &QLineEdit::textChanged, this, ChangeHandlers[i]);
    }
}

void TForm1::FormCreate()
{
    // Numbers are read and written with "." whatever the system's locale.
    QLocale::setDefault(QLocale::c());
    state_.Parameters = DefaultParameters();
    log_.ClearLog();
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        ApplyHintTiming(*application);
    }
}

template <class Press>
void TForm1::Guarded(Press&& press)
{
    PressResult result;
    try {
        // The log shows what the press wrote before any box opens.
        MemoLog::Batch batch(log_);
        result = press();
    } catch (const std::exception& error) {
        messages_.ShowError(QString::fromStdString(error.what()));
        return;
    } catch (...) {
        messages_.ShowError(QStringLiteral("Unknown error"));
        return;
    }
    ShowOutcome(result);
}

// The box comes from the press's outcome; the error box adds the full
// stop to the error's message itself.
void TForm1::ShowOutcome(const PressResult& result)
{
    switch (MessageOf(result).box) {
    case MessageBox::None:
        return;
    case MessageBox::Range:
        messages_.ShowRangeMessage();
        return;
    case MessageBox::Error:
        messages_.ShowError(QString::fromStdString(result.message));
        return;
    }
}

ParameterFieldTexts TForm1::FieldTexts() const
{
    ParameterFieldTexts texts;
    for (std::size_t i = 0; i < ParameterFields.size(); ++i) {
        texts.*ParameterFields[i].text = fields_[i]->text().toStdString();
    }
    return texts;
}

bool TForm1::DiodeTicked() const
{
    return ui_->CheckBox1->isChecked();
}

void TForm1::Button1Click()
{
    Guarded([this] { return PressFullRun(state_, FieldTexts(), DiodeTicked(), log_, charts_); });
}

void TForm1::Button2Click()
{
    Guarded([this] {
        WindowSaveTarget target({&Chart(1), &Chart(2), &Chart(3), &Chart(4)}, log_);
        return PressSave(state_, target, LocalTimeOf(clock_));
    });
}

void TForm1::Button3Click()
{
    Guarded([this] { return PressStep(state_, FieldTexts(), DiodeTicked(), log_, charts_); });
}

void TForm1::Button4Click()
{
    Guarded([this] { return PressHelp(state_, log_); });
}

void TForm1::CheckBox1Click()
{
    state_.Parameters.DiodeMode = DiodeModeFor(DiodeTicked());
}

// Any change of a field's text makes the next "Krokuj" start a new walk.
void TForm1::Edit1Change() { state_.StepPosition = 0; }
void TForm1::Edit2Change() { state_.StepPosition = 0; }
void TForm1::Edit3Change() { state_.StepPosition = 0; }
void TForm1::Edit4Change() { state_.StepPosition = 0; }
void TForm1::Edit5Change() { state_.StepPosition = 0; }
void TForm1::Edit6Change() { state_.StepPosition = 0; }
void TForm1::Edit7Change() { state_.StepPosition = 0; }

bool TForm1::FieldAccepts(std::size_t index, char32_t typed) const
{
    const QLineEdit& field = *fields_[index];
    const std::string text = field.text().toStdString();
    const int caret = field.cursorPosition();
    const auto start = static_cast<std::size_t>(field.hasSelectedText() ? field.selectionStart() : caret);
    const auto end = static_cast<std::size_t>(field.hasSelectedText() ? field.selectionEnd() : caret);
    return AcceptsTypedCharacter(ParameterFields[index].filter, typed, text, FieldState{text, start, end}.AtStart());
}

bool TForm1::Edit1KeyPress(char32_t typed) { return FieldAccepts(0, typed); }
bool TForm1::Edit2KeyPress(char32_t typed) { return FieldAccepts(1, typed); }
bool TForm1::Edit3KeyPress(char32_t typed) { return FieldAccepts(2, typed); }
bool TForm1::Edit4KeyPress(char32_t typed) { return FieldAccepts(3, typed); }
bool TForm1::Edit5KeyPress(char32_t typed) { return FieldAccepts(4, typed); }
bool TForm1::Edit6KeyPress(char32_t typed) { return FieldAccepts(5, typed); }
bool TForm1::Edit7KeyPress(char32_t typed) { return FieldAccepts(6, typed); }

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const std::optional<char32_t> typed = TypedCharacter(KeyFactsOf(*static_cast<QKeyEvent*>(event)));
    if (!typed) return false;
    const auto field = std::find(fields_.begin(), fields_.end(), watched);
    if (field == fields_.end()) return false;
    const bool accepted = (this->*KeyPressHandlers[static_cast<std::size_t>(field - fields_.begin())])(*typed);
    return !accepted; // a dropped character is eaten here
}

} // namespace nelin
