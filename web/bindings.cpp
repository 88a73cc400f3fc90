// The page's core handed to JavaScript as a typed object, PageCore, with
// its enumerations. Every method reports its errors as values: no
// exception crosses into JavaScript, and one that is not the page's own is
// shown as the default error box shows it.
#include "app/address_setup.h"
#include "app/control_texts.h"
#include "app/front_end.h"
#include "app/key_filter.h"
#include "app/parameter_fields.h"
#include "output/log_file.h"
#include "output/messages.h"
#include "web/page_core.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <exception>

using emscripten::val;

namespace nelin {
namespace {

// The charts are 1 ... 6 (the sweep's 5 and 6), the fields 0 ... 6: anything else the view asks
// for is nothing, never an error that would cross into JavaScript.
bool IsChart(int number)
{
    return number >= 1 && number <= PageCharts;
}

val Strings(const std::vector<std::string>& texts)
{
    val array = val::array();
    for (const std::string& text : texts) array.call<void>("push", text);
    return array;
}

// The fields' texts as the view gives them, in the order of ParameterFields.
std::array<std::string, 7> FieldTexts(const val& texts)
{
    std::array<std::string, 7> fields;
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = texts[static_cast<unsigned>(i)].as<std::string>();
    return fields;
}

val Bytes(const std::string& bytes)
{
    return val::global("Uint8Array").new_(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data()))).call<val>("slice");
}

// A long text as a JavaScript string, decoded by the browser straight from
// the module's memory: embind's own conversion copies it and then walks it
// byte by byte in JavaScript, which a run's log of a thousand lines makes
// a good part of the press.
val Text(const std::string& text)
{
    static const val decoder = val::global("TextDecoder").new_();
    return decoder.call<val>("decode",
                             emscripten::typed_memory_view(text.size(), reinterpret_cast<const unsigned char*>(text.data())));
}

val Failure(const std::exception& error)
{
    val outcome = val::object();
    outcome.set("box", MessageBox::Error);
    outcome.set("message", ErrorBoxText(error.what()));
    outcome.set("cleared", false);
    outcome.set("added", std::string());
    outcome.set("files", val::array());
    return outcome;
}

// A button's name in the Button enumeration, so that the texts can be
// written into the page as JSON.
const char* ButtonName(Button button)
{
    switch (button) {
    case Button::FullRun:
        return "FullRun";
    case Button::Save:
        return "Save";
    case Button::Step:
        return "Step";
    case Button::Help:
        break;
    }
    return "Help";
}

// The texts and tables the page is built from, as plain data (the page is
// built with them written into it): the window's, the fields' in their
// screen order, the buttons, the charts' titles.
val Texts(PageCore&)
{
    val texts = val::object();
    texts.set("title", std::string(WindowTitle));
    texts.set("caption", std::string(MessageCaption));
    texts.set("chartHint", std::string(ChartHint) + " " + std::string(ChartGesturesHint));
    texts.set("holdMilliseconds", ChartTouch::HoldMilliseconds);
    val controls = val::object();
    for (const ControlText& control : ControlTexts) {
        val entry = val::object();
        entry.set("text", std::string(control.text));
        entry.set("hint", std::string(control.hint));
        controls.set(std::string(control.control), entry);
    }
    for (const ButtonControl& button : ButtonControls) {
        controls[std::string(button.control)].set("button", std::string(ButtonName(button.button)));
    }
    texts.set("controls", controls);
    val fields = val::array();
    for (const ParameterField& field : ParameterFields) {
        val entry = val::object();
        entry.set("edit", std::string(field.edit));
        entry.set("label", std::string(field.label));
        entry.set("quantity", std::string(FieldQuantity(field)));
        entry.set("hint", std::string(field.hint));
        entry.set("text", std::string(field.defaultText));
        entry.set("option", std::string(field.option));
        entry.set("keyboard", std::string(KeyboardFor(field.filter)));
        fields.call<void>("push", entry);
    }
    texts.set("fields", fields);
    val order = val::array();
    for (const std::size_t index : FieldScreenOrder) order.call<void>("push", static_cast<int>(index));
    texts.set("fieldOrder", order);
    val charts = val::array();
    for (const ChartSpec& spec : RunChartSpecs) charts.call<void>("push", std::string(spec.title));
    texts.set("charts", charts);
    val sweep = val::object();
    sweep.set("title", std::string(SweepTexts.title));
    sweep.set("field", std::string(SweepTexts.field));
    sweep.set("from", std::string(SweepTexts.from));
    sweep.set("to", std::string(SweepTexts.to));
    sweep.set("step", std::string(SweepTexts.step));
    sweep.set("run", std::string(SweepTexts.run));
    sweep.set("stop", std::string(SweepTexts.stop));
    sweep.set("save", std::string(SweepTexts.save));
    sweep.set("columns", Strings({SweepTexts.columns.begin(), SweepTexts.columns.end()}));
    sweep.set("running", std::string(SweepTexts.running));
    sweep.set("finished", std::string(SweepTexts.finished));
    sweep.set("stopped", std::string(SweepTexts.stopped));
    sweep.set("maxRuns", static_cast<int>(MaxPageSweepRuns));
    sweep.set("summaryName", std::string("summary.csv"));
    texts.set("sweep", sweep);
    texts.set("width", SavedChartWidth);
    texts.set("height", SavedChartHeight);
    texts.set("marker", MarkerSize);
    return texts;
}

bool TakesKey(PageCore&, int field, const std::string& key, bool control, bool alt, const std::string& text,
              int selectionStart, int selectionEnd)
{
    if (field < 0 || selectionStart < 0 || selectionEnd < 0) return false;
    return PageCore::TakesKey(static_cast<std::size_t>(field), KeyFacts{key, control, alt},
                              FieldState{text, static_cast<std::size_t>(selectionStart),
                                         static_cast<std::size_t>(selectionEnd)});
}

bool TakesInsertion(PageCore&, const std::string& text, int selectionStart, int selectionEnd, const std::string& inserted)
{
    if (selectionStart < 0 || selectionEnd < 0) return false;
    return FieldTakesInsertion(
        FieldState{text, static_cast<std::size_t>(selectionStart), static_cast<std::size_t>(selectionEnd)}, inserted);
}

// The field the view names by its index, or none.
const ParameterField* FieldAt(int field)
{
    return field >= 0 && field < static_cast<int>(ParameterFields.size()) ? &ParameterFields[static_cast<std::size_t>(field)]
                                                                           : nullptr;
}

bool TakesTyping(PageCore&, int field, const std::string& text, int selectionStart, int selectionEnd,
                 const std::string& inserted)
{
    const ParameterField* known = FieldAt(field);
    if (!known || selectionStart < 0 || selectionEnd < 0) return false;
    return FieldTakesTyping(known->filter,
                            FieldState{text, static_cast<std::size_t>(selectionStart),
                                       static_cast<std::size_t>(selectionEnd)},
                            inserted);
}

// Whether a field takes a change it underwent with no beforeinput to refuse
// it, as a paste when `whole`; and where the change was made, for the caret
// when it is undone.
val TakesChange(PageCore&, int field, const std::string& before, const std::string& after, bool whole)
{
    val result = val::object();
    const ParameterField* known = FieldAt(field);
    const FieldChange change = ChangeBetween(before, after);
    result.set("taken", known && FieldTakesChange(known->filter, before, change, whole));
    result.set("start", static_cast<double>(change.start));
    result.set("end", static_cast<double>(change.end));
    return result;
}

val Press(PageCore& core, Button button, const val& texts, bool diode)
{
    try {
        const PageOutcome result = core.Press(button, FieldTexts(texts), diode);
        val outcome = val::object();
        outcome.set("box", result.box);
        outcome.set("message", result.message);
        outcome.set("cleared", result.cleared);
        outcome.set("added", Text(result.added));
        return outcome;
    } catch (const std::exception& error) {
        return Failure(error);
    }
}

// `clock` gives the local time as {year, month, day, hour, minute, second}.
val Save(PageCore& core, const val& pixels, const std::string& logText, const val& clock)
{
    try {
        std::array<std::string, 4> rgba;
        for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = pixels[i].as<std::string>();
        const SaveOutcome result = core.Save(rgba, logText, [&clock] { return clock().as<LocalTime>(); });
        val outcome = val::object();
        outcome.set("box", result.box);
        outcome.set("message", result.message);
        val list = val::array();
        for (const SavedFile& file : result.files) {
            val entry = val::object();
            entry.set("name", file.name);
            entry.set("bytes", Bytes(file.bytes));
            list.call<void>("push", entry);
        }
        outcome.set("files", list);
        return outcome;
    } catch (const std::exception& error) {
        return Failure(error);
    }
}

val Ticks(const std::vector<AxisTick>& ticks)
{
    val list = val::array();
    for (const AxisTick& tick : ticks) {
        val entry = val::object();
        entry.set("pixel", tick.pixel);
        entry.set("label", tick.label);
        entry.set("zero", tick.zero);
        list.call<void>("push", entry);
    }
    return list;
}

// What the view draws of chart `number` in a plotting area.
val Draw(PageCore& core, int number, const PlotArea& area, const std::string& thousandsSeparator)
{
    if (!IsChart(number)) return val::null();
    const ChartDrawing drawing = core.Draw(number, area, thousandsSeparator);
    val view = val::object();
    view.set("points", val(emscripten::typed_memory_view(drawing.points.size(), drawing.points.data())).call<val>("slice"));
    view.set("xTicks", Ticks(drawing.xTicks));
    view.set("yTicks", Ticks(drawing.yTicks));
    view.set("band", drawing.band ? val(*drawing.band) : val::null());
    view.set("description", drawing.description);
    return view;
}

val VerticalLabels(PageCore& core, int number, const std::string& thousandsSeparator)
{
    if (!IsChart(number)) return val::array();
    return Strings(core.VerticalLabels(number, thousandsSeparator));
}

// A pointer's press, move and release on a chart, in the chart's pixels;
// true when the press starts a drag, or the chart is to be drawn again.
bool PointerDown(PageCore& core, int number, DragButton button, int x, int y)
{
    return IsChart(number) && core.Chart(number).Press(button, x, y);
}

bool PointerMove(PageCore& core, int number, int x, int y)
{
    return IsChart(number) && core.Chart(number).Move(x, y);
}

bool PointerUp(PageCore& core, int number, int x, int y)
{
    return IsChart(number) && core.Chart(number).Release(x, y);
}

void PointerCancel(PageCore& core, int number)
{
    if (IsChart(number)) core.Chart(number).CancelDrag();
}

// A finger's touch, move and lift on a chart: its id, where it is in the
// viewport and in the chart's pixels, and the events' time in milliseconds.
TouchOutcome TouchDown(PageCore& core, int number, int id, double screenX, double screenY, double x, double y,
                       double time)
{
    return IsChart(number) ? core.Touch(number).Down(core.Chart(number), {id, screenX, screenY, x, y}, time)
                           : TouchOutcome{};
}

TouchOutcome TouchMove(PageCore& core, int number, int id, double screenX, double screenY, double x, double y,
                       double time)
{
    return IsChart(number) ? core.Touch(number).Move(core.Chart(number), {id, screenX, screenY, x, y}, time)
                           : TouchOutcome{};
}

TouchOutcome TouchUp(PageCore& core, int number, int id, double screenX, double screenY, double x, double y,
                     double time)
{
    return IsChart(number) ? core.Touch(number).Up(core.Chart(number), {id, screenX, screenY, x, y}, time)
                           : TouchOutcome{};
}

TouchOutcome TouchHold(PageCore& core, int number, double time)
{
    return IsChart(number) ? core.Touch(number).Hold(core.Chart(number), time) : TouchOutcome{};
}

TouchOutcome TouchCancel(PageCore& core, int number)
{
    return IsChart(number) ? core.Touch(number).Cancel(core.Chart(number)) : TouchOutcome{};
}

void FieldChanged(PageCore& core)
{
    core.FieldChanged();
}

void DiodeClicked(PageCore& core, bool ticked)
{
    core.DiodeClicked(ticked);
}

// The setup an address's fragment names: the fields' texts, the box, and
// what the page says of the entries left out.
val ReadAddress(PageCore&, const std::string& fragment)
{
    const AddressSetup setup = ReadAddressSetup(fragment);
    val texts = val::array();
    for (const ParameterField& field : ParameterFields) texts.call<void>("push", setup.fields.*field.text);
    val result = val::object();
    result.set("texts", texts);
    result.set("diode", setup.diode);
    result.set("note", LeftOutNote(setup.leftOut));
    return result;
}

std::string Fragment(PageCore&, const val& texts, bool diode)
{
    return AddressFragment(FieldTextsOf(FieldTexts(texts)), diode);
}

// The log's text as "Ulož" writes it, for a test that reads what the page holds.
val LogFile(PageCore&, const std::string& text)
{
    return Bytes(LogFileBytes(text));
}

// A sweep begun, of which this core runs every `stride`-th run from
// `offset` on: {error} with the box's text, or {header, count}.
val StartSweep(PageCore& core, const val& texts, bool diode, const std::string& option, const std::string& from,
               const std::string& to, const std::string& step, int offset, int stride)
{
    val result = val::object();
    try {
        const auto [header, count] = core.StartSweep(FieldTexts(texts), diode, option, from, to, step,
                                                     static_cast<std::size_t>(std::max(offset, 0)),
                                                     static_cast<std::size_t>(std::max(stride, 1)));
        result.set("header", header);
        result.set("count", static_cast<double>(count));
    } catch (const std::exception& error) {
        result.set("error", ErrorBoxText(error.what()));
    }
    return result;
}

val Numbers(const std::vector<double>& values)
{
    return val(emscripten::typed_memory_view(values.size(), values.data())).call<val>("slice");
}

// The next runs of the sweep: {indices, lines, rows, amplitudes, growths,
// done}, or {error}.
val SweepNext(PageCore& core, int runs)
{
    val result = val::object();
    try {
        const SweepPart part = core.SweepNext(static_cast<std::size_t>(std::max(runs, 1)));
        result.set("lines", Strings(part.lines));
        val rows = val::array();
        val indices = val::array();
        for (const SweepRowView& row : part.rows) {
            rows.call<void>("push", Strings({row.value, row.period, row.amplitude, row.growth, row.trend, row.note}));
            indices.call<void>("push", static_cast<double>(row.index));
        }
        result.set("indices", indices);
        result.set("rows", rows);
        result.set("amplitudes", Numbers(part.amplitudes));
        result.set("growths", Numbers(part.growths));
        result.set("done", part.done);
    } catch (const std::exception& error) {
        result.set("error", ErrorBoxText(error.what()));
    }
    return result;
}

std::vector<double> NumberList(const val& values)
{
    return emscripten::convertJSArrayToNumberVector<double>(values);
}

// Charts 5 and 6 show the sweep so far; the box's text when it cannot be
// made, else an empty text.
std::string ShowSweep(PageCore& core, const std::string& option, const std::string& from, const std::string& to,
                      const std::string& step, const val& amplitudes, const val& growths)
{
    try {
        core.ShowSweep(option, from, to, step, NumberList(amplitudes), NumberList(growths));
        return {};
    } catch (const std::exception& error) {
        return ErrorBoxText(error.what());
    }
}

std::string ChartTitle(PageCore& core, int number)
{
    return IsChart(number) ? core.Chart(number).Title() : std::string();
}

} // namespace
} // namespace nelin

EMSCRIPTEN_BINDINGS(nelin)
{
    using namespace nelin;
    emscripten::enum_<Button>("Button")
        .value("FullRun", Button::FullRun)
        .value("Save", Button::Save)
        .value("Step", Button::Step)
        .value("Help", Button::Help);
    emscripten::enum_<MessageBox>("MessageBox")
        .value("None", MessageBox::None)
        .value("Range", MessageBox::Range)
        .value("Error", MessageBox::Error);
    emscripten::enum_<DragButton>("DragButton").value("Left", DragButton::Left).value("Right", DragButton::Right);
    emscripten::value_object<LocalTime>("LocalTime")
        .field("year", &LocalTime::year)
        .field("month", &LocalTime::month)
        .field("day", &LocalTime::day)
        .field("hour", &LocalTime::hour)
        .field("minute", &LocalTime::minute)
        .field("second", &LocalTime::second);
    emscripten::value_object<PlotArea>("PlotArea")
        .field("left", &PlotArea::left)
        .field("top", &PlotArea::top)
        .field("width", &PlotArea::width)
        .field("height", &PlotArea::height);
    emscripten::value_object<DragBand>("DragBand")
        .field("left", &DragBand::left)
        .field("top", &DragBand::top)
        .field("width", &DragBand::width)
        .field("height", &DragBand::height);
    emscripten::value_object<TouchOutcome>("TouchOutcome")
        .field("redraw", &TouchOutcome::redraw)
        .field("scrollX", &TouchOutcome::scrollX)
        .field("scrollY", &TouchOutcome::scrollY);
    emscripten::class_<PageCore>("PageCore")
        .constructor<>()
        .function("texts", &Texts)
        .function("takesKey", &TakesKey)
        .function("takesInsertion", &TakesInsertion)
        .function("takesTyping", &TakesTyping)
        .function("takesChange", &TakesChange)
        .function("press", &Press)
        .function("save", &Save)
        .function("draw", &Draw)
        .function("verticalLabels", &VerticalLabels)
        .function("pointerDown", &PointerDown)
        .function("pointerMove", &PointerMove)
        .function("pointerUp", &PointerUp)
        .function("pointerCancel", &PointerCancel)
        .function("touchDown", &TouchDown)
        .function("touchMove", &TouchMove)
        .function("touchUp", &TouchUp)
        .function("touchHold", &TouchHold)
        .function("touchCancel", &TouchCancel)
        .function("fieldChanged", &FieldChanged)
        .function("diodeClicked", &DiodeClicked)
        .function("readAddress", &ReadAddress)
        .function("addressFragment", &Fragment)
        .function("logFile", &LogFile)
        .function("startSweep", &StartSweep)
        .function("sweepNext", &SweepNext)
        .function("showSweep", &ShowSweep)
        .function("chartTitle", &ChartTitle);
}
