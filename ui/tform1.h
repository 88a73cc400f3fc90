#pragma once
// The main window: the stored layout of ui/tform1.ui, the run state it owns,
// and one handler per event. The handlers call into the runs and report
// their own errors; they do no arithmetic.

#include "app/key_filter.h"
#include "app/parameter_fields.h"
#include "app/press.h"
#include "app/runs.h"
#include "model/parameters.h"
#include "ui/memo_log.h"
#include "ui/saving.h"

#include <QValidator>
#include <QWidget>

#include <array>
#include <memory>

namespace Ui {
class TForm1;
}

class QLineEdit;

namespace nelin {

class ChartWidget;
class MessageBoxes;

// Refuses a field text longer than MaxFieldTextLength.
class FieldLengthLimit : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& text, int& position) const override;
};

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(MessageBoxes& messages, QWidget* parent = nullptr);
    ~TForm1() override;

    RunState& State() { return state_; }
    MemoLog& Log() { return log_; }
    ChartWidget& Chart(int index); // 1 ... 4
    // The clock that stamps saved files; the local clock unless replaced.
    void SetClock(LocalClock clock) { clock_ = std::move(clock); }

    // Handlers, as the layout wires them.
    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void CheckBox1Click();
    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    void Edit4Change();
    void Edit5Change();
    void Edit6Change();
    void Edit7Change();
    // Key filters: true lets the typed character into the field.
    bool Edit1KeyPress(char32_t typed);
    bool Edit2KeyPress(char32_t typed);
    bool Edit3KeyPress(char32_t typed);
    bool Edit4KeyPress(char32_t typed);
    bool Edit5KeyPress(char32_t typed);
    bool Edit6KeyPress(char32_t typed);
    bool Edit7KeyPress(char32_t typed);

    // The handlers of the fields in the order of ParameterFields.
    static constexpr std::array<void (TForm1::*)(), 7> ChangeHandlers{
        &TForm1::Edit1Change, &TForm1::Edit2Change, &TForm1::Edit3Change, &TForm1::Edit4Change,
        &TForm1::Edit5Change, &TForm1::Edit6Change, &TForm1::Edit7Change};
    static constexpr std::array<bool (TForm1::*)(char32_t), 7> KeyPressHandlers{
        &TForm1::Edit1KeyPress, &TForm1::Edit2KeyPress, &TForm1::Edit3KeyPress, &TForm1::Edit4KeyPress,
        &TForm1::Edit5KeyPress, &TForm1::Edit6KeyPress, &TForm1::Edit7KeyPress};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyLayoutFonts();
    void SetupTexts();
    void SetupFields();
    void DescribeForScreenReaders();
    void SetupCharts();
    void ConnectHandlers();
    ParameterFieldTexts FieldTexts() const;
    bool DiodeTicked() const;
    // Runs a press and shows how it ended: the range message, or the
    // default error box with what the press did before left in place. Any
    // other error is caught here too and shown in the default error box.
    template <class Press>
    void Guarded(Press&& press);
    void ShowOutcome(const PressResult& result);
    bool FieldAccepts(std::size_t index, char32_t typed) const;

    std::unique_ptr<Ui::TForm1> ui_;
    MessageBoxes& messages_;
    RunState state_;
    MemoLog log_;
    RunCharts charts_{};
    std::array<QLineEdit*, 7> fields_{}; // in the order of ParameterFields
    LocalClock clock_ = [] { return QDateTime::currentDateTime(); };
};

} // namespace nelin
