// The page's core handed to JavaScript. Every function reports its errors
// as values: no exception crosses into JavaScript, and one that is not the
// page's own is shown as the default error box shows it.
#include "app/control_texts.h"
#include "app/key_filter.h"
#include "app/parameter_fields.h"
#include "output/log_file.h"
#include "output/messages.h"
#include "web/page_core.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <exception>

using emscripten::val;

namespace nelin {
namespace {

PageCore& Core()
{
    static PageCore core;
    return core;
}

// The charts are 1 ... 4, the fields 0 ... 6: anything else the view asks
// for is nothing, never an error that would cross into JavaScript.
bool IsChart(int number)
{
    return number >= 1 && number <= 4;
}

val Strings(const std::vector<std::string>& texts)
{
    val array = val::array();
    for (const std::string& text : texts) array.call<void>("push", text);
    return array;
}

val Bytes(const std::string& bytes)
{
    return val::global("Uint8Array").new_(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data()))).call<val>("slice");
}

std::string FromBytes(const val& array)
{
    return array.as<std::string>();
}

val Outcome(const PressResult& result)
{
    val outcome = val::object();
    outcome.set("ok", result.outcome == PressOutcome::Ok);
    outcome.set("range", result.outcome == PressOutcome::Range);
    outcome.set("message", MessageText(result));
    return outcome;
}

val Failure(const std::exception& error)
{
    val outcome = val::object();
    outcome.set("ok", false);
    outcome.set("range", false);
    outcome.set("message", ErrorBoxText(error.what()));
    return outcome;
}

// The texts the page is built from: the window's, the fields', the help.
val Texts()
{
    val texts = val::object();
    texts.set("title", std::string(WindowTitle));
    texts.set("caption", std::string(MessageCaption));
    texts.set("chartHint", std::string(ChartHint));
    val controls = val::object();
    for (const ControlText& control : ControlTexts) {
        val entry = val::object();
        entry.set("text", std::string(control.text));
        entry.set("hint", std::string(control.hint));
        controls.set(std::string(control.control), entry);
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
        fields.call<void>("push", entry);
    }
    texts.set("fields", fields);
    val charts = val::array();
    for (const ChartSpec& spec : RunChartSpecs) charts.call<void>("push", std::string(spec.title));
    texts.set("charts", charts);
    texts.set("width", SavedChartWidth);
    texts.set("height", SavedChartHeight);
    texts.set("marker", MarkerSize);
    texts.set("maxLength", MaxFieldTextLength);
    return texts;
}

// Whether the field lets the typed character in, as the window's filter.
bool Accepts(int field, const std::string& typed, const std::string& text, bool atStart)
{
    if (field < 0 || field >= static_cast<int>(ParameterFields.size())) return false;
    std::size_t length = 0;
    char32_t c = 0;
    const auto lead = static_cast<unsigned char>(typed.empty() ? 0 : typed[0]);
    length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (typed.size() != length) return false; // one character at a time
    c = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(typed[i]) & 0x3F);
    return AcceptsTypedCharacter(ParameterFields.at(static_cast<std::size_t>(field)).filter, c, text, atStart);
}

val Press(const std::string& button, const val& texts, bool diode)
{
    try {
        std::array<std::string, 7> fields;
        for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = texts[static_cast<unsigned>(i)].as<std::string>();
        LogChanges log;
        val outcome = Outcome(Core().Press(button, fields, diode, log));
        outcome.set("cleared", log.cleared);
        // The lines as the log box holds them, each followed by its break,
        // handed over as one text.
        std::string added;
        for (const std::string& line : log.lines) added += line + '\n';
        outcome.set("added", added);
        return outcome;
    } catch (const std::exception& error) {
        return Failure(error);
    }
}

val Save(const val& pixels, const std::string& logText, const val& clock)
{
    try {
        std::array<std::string, 4> rgba;
        for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = FromBytes(pixels[i]);
        std::vector<SavedFile> files;
        const LocalTimeSource time = [&clock] {
            const val now = clock();
            return LocalTime{now[0].as<int>(), now[1].as<int>(), now[2].as<int>(),
                             now[3].as<int>(), now[4].as<int>(), now[5].as<int>()};
        };
        val outcome = Outcome(Core().Save(rgba, logText, time, files));
        val list = val::array();
        for (const SavedFile& file : files) {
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

// What the view draws of chart `number` in a plotting area: the points in
// pixels, the ticks with their pixels and labels, the description.
val Chart(int number, int left, int top, int width, int height, const std::string& thousandsSeparator)
{
    if (!IsChart(number)) return val::null();
    ChartView& chart = Core().Chart(number);
    chart.SetPlotArea(left, top, width, height);
    // The points' pixels, x and y in turn, as one array of numbers.
    std::vector<double> pixels;
    pixels.reserve(chart.Points().size() * 2);
    for (const auto& [x, y] : chart.Points()) {
        pixels.push_back(chart.XPixel(x));
        pixels.push_back(chart.YPixel(y));
    }
    const val points = val(emscripten::typed_memory_view(pixels.size(), pixels.data())).call<val>("slice");
    const auto ticks = [&](bool vertical) {
        val list = val::array();
        for (const double tick : vertical ? chart.YTicks() : chart.XTicks()) {
            val entry = val::object();
            entry.set("pixel", vertical ? chart.YPixel(tick) : chart.XPixel(tick));
            entry.set("label", vertical ? chart.YLabel(tick, thousandsSeparator) : chart.XLabel(tick, thousandsSeparator));
            entry.set("zero", tick == 0);
            list.call<void>("push", entry);
        }
        return list;
    };
    val view = val::object();
    view.set("points", points);
    view.set("xTicks", ticks(false));
    view.set("yTicks", ticks(true));
    view.set("description", chart.Description());
    view.set("automatic", chart.Automatic());
    return view;
}

// The labels the view must make room for, before it lays the chart out.
val Labels(int number, const std::string& thousandsSeparator)
{
    if (!IsChart(number)) return val::array();
    ChartView& chart = Core().Chart(number);
    std::vector<std::string> labels;
    for (const double tick : chart.YTicks()) labels.push_back(chart.YLabel(tick, thousandsSeparator));
    return Strings(labels);
}

bool Drag(int number, int fromX, int fromY, int toX, int toY)
{
    return IsChart(number) && Core().Chart(number).LeftDrag(fromX, fromY, toX, toY);
}

void Scroll(int number, int dx, int dy)
{
    if (IsChart(number)) Core().Chart(number).Scroll(dx, dy);
}

void FieldChanged()
{
    Core().FieldChanged();
}

void DiodeClicked(bool ticked)
{
    Core().DiodeClicked(ticked);
}

// The log's text as "Ulož" writes it, for a test that reads what the page holds.
val LogFile(const std::string& text)
{
    return Bytes(LogFileBytes(text));
}

} // namespace
} // namespace nelin

EMSCRIPTEN_BINDINGS(nelin)
{
    emscripten::function("texts", &nelin::Texts);
    emscripten::function("accepts", &nelin::Accepts);
    emscripten::function("press", &nelin::Press);
    emscripten::function("save", &nelin::Save);
    emscripten::function("chart", &nelin::Chart);
    emscripten::function("labels", &nelin::Labels);
    emscripten::function("drag", &nelin::Drag);
    emscripten::function("scroll", &nelin::Scroll);
    emscripten::function("fieldChanged", &nelin::FieldChanged);
    emscripten::function("diodeClicked", &nelin::DiodeClicked);
    emscripten::function("logFile", &nelin::LogFile);
}
