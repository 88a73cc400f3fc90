/*
 * Turns nelin-batch's arguments into a ParsedCommandLine and builds the --help text. The parameter
 * field table and the OtherOptions table drive both CLI11's option set and the help lines, so an
 * entry there makes an option known and documented. ParseCommandLine first splits "--name=value"
 * arguments itself and then lets CLI11 parse them. It answers --help or --version before anything
 * else. It then checks each value and the combinations of options, throwing UsageError for every
 * conflict.
 */
#include "batch/command_line.h"

#include "app/parameter_fields.h"
#include "platform/number_text.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>

namespace nelin {
namespace {

// The options besides the seven fields: name, the name of the value (empty
// for a switch) and what it does.
struct OptionSpec {
    const char* name;
    const char* value;
    const char* help;
};
// The order matters: ParseCommandLine keeps its CLI11 options in a vector at the same indices and
// finds them by name through this table.
constexpr std::array<OptionSpec, 16> OtherOptions{{
    {"diode", "", "Obvod s diódou („s diódou“)."},
    {"stepping", "K", "Výstup po K stlačeniach „Krokuj“ namiesto „Vykresli“."},
    {"log", "súbor", "Výstup ako ho uloží „Ulož“ (kódová stránka 1250, CR LF); - je štandardný výstup."},
    {"csv", "súbor", "Všetky vzorky behu ako CSV (UTF-8, presné hodnoty); - je štandardný výstup."},
    {"charts", "PREFIX", "Štyri obrázky grafov PREFIXgraf1 … PREFIXgraf4."},
    {"format", "formát", "Formát obrázkov: png (predvolený), bmp, svg, pdf."},
    {"size", "ŠxV", "Veľkosť obrázkov v pixeloch, napríklad 800x700 (predvolené 400x350 ako v okne)."},
    {"table", "súbor", "Tabuľka behov (CSV so stĺpcami steps,step,uo,r,l,c,uc,diode); - je štandardný vstup."},
    {"sweep", "MENO=OD:DO:KROK", "Behy pre hodnoty poľa od OD do DO po KROK (alebo MENO=H1,H2,...) ako riadky tabuľky; dvakrát: mriežka."},
    {"out", "priečinok", "Priečinok pre súbory behov tabuľky alebo sweepu."},
    {"outputs", "zoznam", "Súbory každého behu tabuľky: log, csv, charts alebo none (predvolené log,csv)."},
    {"force", "", "Výsledky predošlej tabuľky v priečinku --out najprv zmaže."},
    {"measure", "", "Zmeria beh (perióda, frekvencia, amplitúdy Uc a Ic, rast za periódu): vypíše ich, pri tabuľke ich pridá do súhrnu."},
    {"jobs", "N", "Koľko riadkov tabuľky počítať naraz (predvolené: toľko, koľko má počítač jadier)."},
    {"help", "", "Zobrazí túto pomoc."},
    {"version", "", "Zobrazí verziu programu."},
}};

std::string Long(std::string_view name)
{
    return "--" + std::string(name);
}

// The value of an option given once or more (the last one counts); an
// empty text is a value like any other.
std::optional<std::string> Value(const CLI::Option* option)
{
    if (option->count() == 0) return std::nullopt;
    return option->results().back();
}

// The characters of a UTF-8 text: its bytes but the continuation bytes.
std::size_t CharacterCount(std::string_view utf8)
{
    // A byte whose top two bits are 10 continues a character, so "ŠxV" (four bytes) counts as
    // three characters.
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// "WxH": the size of the pictures, each side 16 to 10000 pixels.
void ReadSize(const std::string& text, int& width, int& height)
{
    // Gives 0 for anything but one to five decimal digits, so std::stoi cannot overflow, and the 0
    // then fails the range check.
    const auto side = [](std::string_view digits) {
        if (digits.empty() || digits.size() > 5 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return 0;
        }
        return std::stoi(std::string(digits));
    };
    // Splits at the first lower-case x: "800x700" gives 800 and 700, while "800X700", "800" and
    // "800x700x2" all fail.
    const std::size_t x = text.find('x');
    if (x != std::string::npos) {
        width = side(std::string_view(text).substr(0, x));
        height = side(std::string_view(text).substr(x + 1));
        if (width >= 16 && width <= 10000 && height >= 16 && height <= 10000) return;
    }
    throw UsageError("--size potrebuje ŠÍRKAxVÝŠKA v pixeloch od 16 do 10000, napríklad 800x700, nie „" +
                     QuotedText(text) + "“");
}

} // namespace

std::string CommandLineHelp()
{
    std::string text = "Použitie: nelin-batch [voľby]\n\n"
                       "Simulácia nelineárneho elektrického obvodu bez okna: ten istý výpočet ako v programe nelin,\n"
                       "výstup ako text, CSV a obrázky grafov. Bez výstupných volieb vypíše výstup na štandardný výstup.\n\n"
                       "Voľby:\n";
    const auto line = [&text](std::string_view name, std::string_view value, std::string_view help) {
        // The help switch also shows the short form -h, matching how ParseCommandLine registers
        // it.
        std::string head = name == "help" ? "  -h, --help" : "  " + Long(name);
        if (!value.empty()) head += " <" + std::string(value) + ">";
        text += head;
        // The descriptions in one column; a long head gets a line of its own.
        constexpr std::size_t Column = 24;
        // Characters, not bytes, so that Slovak value names line up. "  --size <ŠxV>" is 14
        // characters and gets 10 spaces to reach column 24, while a head of 23 or more characters
        // moves its description to the next line.
        const std::size_t width = CharacterCount(head);
        if (width + 2 > Column) text += "\n" + std::string(Column, ' ');
        else text += std::string(Column - width, ' ');
        text += std::string(help) + "\n";
    };
    // Field lines come first, each with the value name "text" and the quantity, default text and
    // range taken from the field table.
    for (const ParameterField& field : ParameterFields) {
        line(field.option, "text",
             std::string(FieldQuantity(field)) + " (predvolené " + std::string(field.defaultText) + "), rozsah " +
                 std::string(field.range));
    }
    for (const OptionSpec& option : OtherOptions) line(option.name, option.value, option.help);
    return text;
}

std::string VersionText()
{
    return "nelin-batch " NELIN_VERSION "\n";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    // set_help_flag() with no name removes CLI11's own help flag, and allow_extras collects
    // unknown arguments instead of failing. This lets --help and --version be answered first and
    // the leftovers be reported in Slovak.
    CLI::App app;
    app.set_help_flag();
    app.allow_extras();
    std::array<CLI::Option*, ParameterFields.size()> fieldOptions{};
    for (std::size_t i = 0; i < ParameterFields.size(); ++i) {
        // TakeLast: a field given twice keeps its last value, which Value also relies on.
        fieldOptions[i] = app.add_option(Long(ParameterFields[i].option))->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
    std::vector<CLI::Option*> others;
    for (const OptionSpec& spec : OtherOptions) {
        const std::string name = spec.name == std::string_view("help") ? "-h,--help" : Long(spec.name);
        // An empty value name makes a switch; any other value name makes an option that takes one
        // value.
        others.push_back(*spec.value ? app.add_option(name)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
                                     : app.add_flag(name));
    }
    // Only ever asked for names in OtherOptions; an unknown name would give nullptr.
    const auto other = [&others](std::string_view name) {
        for (std::size_t i = 0; i < OtherOptions.size(); ++i) {
            if (OtherOptions[i].name == name) return others[i];
        }
        return static_cast<CLI::Option*>(nullptr);
    };
    // --sweep keeps every occurrence, because two sweeps form a grid.
    other("sweep")->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);

    // "--name=value" is "--name value", with "--name=" giving the empty
    // text; a switch takes no value, and an option that takes one but
    // stands last has none.
    const auto takesValue = [](std::string_view name) {
        return std::any_of(ParameterFields.begin(), ParameterFields.end(),
                           [name](const ParameterField& f) { return name == Long(f.option); }) ||
               std::any_of(OtherOptions.begin(), OtherOptions.end(),
                           [name](const OptionSpec& o) { return *o.value && name == Long(o.name); });
    };
    const auto isSwitch = [](std::string_view name) {
        return std::any_of(OtherOptions.begin(), OtherOptions.end(),
                           [name](const OptionSpec& o) { return !*o.value && name == Long(o.name); });
    };
    // For example, "--log=run.txt" becomes "--log", "run.txt", and "--log=" becomes "--log", "".
    // An argument with '=' whose name takes no value, such as "a=b" or an unknown "--x=1", stays
    // whole and later shows up as an extra.
    std::vector<std::string> split;
    for (const std::string& argument : arguments) {
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        if (equals != std::string::npos && isSwitch(name)) throw UsageError("voľba " + name + " nemá hodnotu");
        split.push_back(name);
        if (equals != std::string::npos) {
            if (takesValue(name)) split.push_back(argument.substr(equals + 1));
            else split.back() = argument;
        }
    }
    // Only a bare option name can stand last here, because a "--name=" argument leaves its
    // possibly empty value after it.
    if (!split.empty() && takesValue(split.back())) throw UsageError("voľba " + split.back() + " potrebuje hodnotu");
    try {
        // This overload of CLI11's parse takes the arguments in reverse order, hence the reversed
        // copy.
        app.parse(std::vector<std::string>(split.rbegin(), split.rend()));
    } catch (const CLI::ParseError& error) {
        throw UsageError(error.what());
    }

    ParsedCommandLine parsed;
    // --help wins over --version and over any unknown argument, since neither is checked before
    // it.
    if (other("help")->count() > 0) {
        parsed.action = ParsedCommandLine::Action::Help;
        return parsed;
    }
    if (other("version")->count() > 0) {
        parsed.action = ParsedCommandLine::Action::Version;
        return parsed;
    }
    for (const std::string& extra : app.remaining()) {
        // A lone "-" counts as an unexpected argument, not as an unknown option.
        if (extra.size() > 1 && extra.front() == '-') throw UsageError("neznáma voľba „" + QuotedText(extra) + "“");
        throw UsageError("neočakávaný argument „" + QuotedText(extra) + "“");
    }

    BatchOptions& o = parsed.options;
    for (std::size_t i = 0; i < ParameterFields.size(); ++i) {
        // Field texts are stored as given, through the field's member pointer; they are not
        // converted or range-checked here.
        if (const auto text = Value(fieldOptions[i])) o.run.fields.*ParameterFields[i].text = *text;
    }
    o.run.diode = other("diode")->count() > 0;
    if (const auto stepping = Value(other("stepping"))) {
        // TextToInteger may throw ConversionError; a count below 1, such as 0, is a usage error.
        o.run.stepping = TextToInteger(*stepping);
        if (o.run.stepping < 1) throw UsageError("--stepping potrebuje počet aspoň 1");
    }
    o.log = Value(other("log"));
    o.csv = Value(other("csv"));
    o.charts = Value(other("charts"));
    const std::optional<std::string> size = Value(other("size"));
    if (size) ReadSize(*size, o.width, o.height);
    const std::optional<std::string> format = Value(other("format"));
    if (format) {
        // Formats must match the extension text exactly, so "PNG" is unknown.
        const auto known = std::find_if(PictureFormats.begin(), PictureFormats.end(),
                                        [&format](const PictureFormatName& f) { return *format == f.extension; });
        if (known == PictureFormats.end()) throw UsageError("neznámy formát obrázkov „" + QuotedText(*format) + "“");
        o.format = known->format;
        o.extension = std::string(known->extension);
    }
    o.table = Value(other("table"));
    if (other("sweep")->count() > 0) o.sweeps = other("sweep")->results();
    if (o.table && !o.sweeps.empty()) throw UsageError("--table a --sweep sa vylučujú");
    if (o.sweeps.size() > 2) throw UsageError("--sweep najviac dvakrát (mriežka dvoch polí)");
    for (const std::string& sweep : o.sweeps) {
        // Takes the text before '=' in lower case, or the whole text when there is no '='. A field
        // that is also given as its own option is refused, since the sweep sets its values.
        const std::string name = LowerCase(sweep.substr(0, sweep.find('=')));
        for (std::size_t i = 0; i < ParameterFields.size(); ++i) {
            if (ParameterFields[i].option == name && fieldOptions[i]->count() > 0) {
                throw UsageError("voľba --" + name + " a --sweep " + name + "=...: hodnoty poľa dáva --sweep");
            }
        }
    }
    // Names the row option the user actually gave, for the messages below.
    const std::string rows = o.table ? "--table" : "--sweep";
    const std::optional<std::string> out = Value(other("out"));
    const std::optional<std::string> outputs = Value(other("outputs"));
    if (o.Rows()) {
        if (o.log || o.csv || o.charts) throw UsageError("pri " + rows + " sa súbory behov volia voľbou --outputs");
        if (!out) throw UsageError(rows + " potrebuje --out");
        o.out = *out;
        if (outputs) {
            // An explicit list replaces the default log,csv: "--outputs charts" writes only
            // pictures, and "none" writes no row files.
            o.tableLog = o.tableCsv = false;
            if (*outputs != "none") {
                std::size_t start = 0;
                for (;;) {
                    const std::size_t comma = outputs->find(',', start);
                    // When no comma follows, the length npos takes the rest, so "log,csv" yields
                    // "log" and then "csv". An empty piece, as in "log,,csv", is an unknown
                    // output, while repeated names are accepted.
                    const std::string name = outputs->substr(start, comma == std::string::npos ? comma : comma - start);
                    if (name == "log") o.tableLog = true;
                    else if (name == "csv") o.tableCsv = true;
                    else if (name == "charts") o.tableCharts = true;
                    else if (name == "none") throw UsageError("výstup none stojí vo --outputs sám");
                    else throw UsageError("neznámy výstup „" + QuotedText(name) + "“");
                    if (comma == std::string::npos) break;
                    start = comma + 1;
                }
            }
        }
    } else if (out || outputs) {
        throw UsageError("--out a --outputs patria k --table alebo --sweep");
    }
    o.force = other("force")->count() > 0;
    if (o.force && !o.Rows()) throw UsageError("--force patrí k --table alebo --sweep");
    if (const std::optional<std::string> jobs = Value(other("jobs"))) {
        if (!o.Rows()) throw UsageError("--jobs patrí k --table alebo --sweep");
        const bool digits = !jobs->empty() && jobs->size() <= 4 &&
                            jobs->find_first_not_of("0123456789") == std::string::npos;
        // Allowing at most four digits keeps std::stoul in range. Anything else becomes 0, so "0",
        // "+4", "" and "2000" are all refused below.
        o.jobs = digits ? static_cast<unsigned>(std::stoul(*jobs)) : 0;
        if (o.jobs < 1 || o.jobs > 1024) {
            throw UsageError("voľba --jobs: „" + QuotedText(*jobs) + "“ nie je počet od 1 do 1024");
        }
    }
    // Options that would do nothing are refused: the user meant something.
    // A sweep always has its pictures.
    const bool pictures = !o.sweeps.empty() || (o.Rows() ? o.tableCharts : o.charts.has_value());
    const char* picturesOption = o.Rows() ? "--outputs charts" : "--charts";
    if (format && !pictures) throw UsageError(std::string("--format patrí k ") + picturesOption);
    if (size && !pictures) throw UsageError(std::string("--size patrí k ") + picturesOption);
    // Four picture files cannot share standard output, so "-" is refused as a prefix.
    if (o.charts == "-") throw UsageError("--charts potrebuje začiatok mien súborov, obrázky nejdú na štandardný výstup");
    if (o.log == "-" && o.csv == "-") throw UsageError("--log a --csv nemôžu písať oba na štandardný výstup");
    o.measure = other("measure")->count() > 0;
    // The message names whichever of --log and --csv is "-"; the two cannot both be "-" here,
    // since that case was refused above.
    if (o.measure && (o.log == "-" || o.csv == "-")) {
        throw UsageError(std::string("--measure a ") + (o.log == "-" ? "--log" : "--csv") +
                         " nemôžu písať oba na štandardný výstup");
    }
    return parsed;
}

} // namespace nelin
