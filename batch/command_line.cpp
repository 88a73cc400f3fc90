#include "batch/command_line.h"

#include "platform/number_text.h"
#include "ui/qt_text.h"

#include <QCommandLineParser>

#include <algorithm>
#include <array>

namespace nelin {
namespace {

struct FormatName {
    const char* name;
    PictureFormat format;
};
constexpr std::array<FormatName, 4> FormatNames{{
    {"png", PictureFormat::Png},
    {"bmp", PictureFormat::Bmp},
    {"svg", PictureFormat::Svg},
    {"pdf", PictureFormat::Pdf},
}};

std::optional<std::string> Value(const QCommandLineParser& parser, const QString& name)
{
    if (!parser.isSet(name)) return std::nullopt;
    return parser.value(name).toStdString();
}

// The parser's help in Slovak, with the program's name, and the one-letter
// options written as they are used: "--r", like every other.
QString CommandLineHelp(const QCommandLineParser& parser)
{
    QString text = parser.helpText();
    text.replace(QStringLiteral("Usage: <executable_name> [options]"), QStringLiteral("Použitie: nelin-batch [voľby]"));
    text.replace(QStringLiteral("\nOptions:\n"), QStringLiteral("\nVoľby:\n"));
    for (const ParameterField& field : ParameterFields) {
        if (field.option.size() != 1) continue;
        const QString name = QString::fromLatin1(field.option.data(), 1);
        text.replace(QStringLiteral("\n  -") + name + QStringLiteral(" <text> "), QStringLiteral("\n  --") + name + QStringLiteral(" <text>"));
    }
    return text;
}

} // namespace

ParsedCommandLine ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Simulácia nelineárneho elektrického obvodu bez okna: ten istý výpočet ako v programe nelin,\n"
        "výstup ako text, CSV a obrázky grafov. Bez výstupných volieb vypíše výstup na štandardný výstup."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Zobrazí túto pomoc."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Zobrazí verziu programu."));
    parser.addOption(help);
    parser.addOption(version);
    for (const ParameterField& field : ParameterFields) {
        parser.addOption(QCommandLineOption(
            ToQString(field.option),
            QStringLiteral("%1 (predvolené %2)")
                .arg(ToQString(FieldQuantity(field)),
                     ToQString(field.defaultText)),
            QStringLiteral("text")));
    }
    parser.addOption({QStringLiteral("diode"), QStringLiteral("Obvod s diódou („s diódou“).")});
    parser.addOption({QStringLiteral("stepping"),
                      QStringLiteral("Výstup po K stlačeniach „Krokuj“ namiesto „Vykresli“."), QStringLiteral("K")});
    parser.addOption({QStringLiteral("log"),
                      QStringLiteral("Výstup ako ho uloží „Ulož“ (kódová stránka 1250, CR LF); - je štandardný výstup."),
                      QStringLiteral("súbor")});
    parser.addOption({QStringLiteral("csv"),
                      QStringLiteral("Všetky vzorky behu ako CSV (UTF-8, presné hodnoty); - je štandardný výstup."),
                      QStringLiteral("súbor")});
    parser.addOption({QStringLiteral("charts"),
                      QStringLiteral("Štyri obrázky grafov PREFIXgraf1 … PREFIXgraf4."), QStringLiteral("PREFIX")});
    parser.addOption({QStringLiteral("format"), QStringLiteral("Formát obrázkov: png (predvolený), bmp, svg, pdf."),
                      QStringLiteral("formát")});
    parser.addOption({QStringLiteral("table"),
                      QStringLiteral("Tabuľka behov (CSV so stĺpcami steps,step,uo,r,l,c,uc,diode); - je štandardný vstup."),
                      QStringLiteral("súbor")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("Priečinok pre súbory behov tabuľky."),
                      QStringLiteral("priečinok")});
    parser.addOption({QStringLiteral("outputs"),
                      QStringLiteral("Súbory každého behu tabuľky: log, csv, charts (predvolené log,csv)."),
                      QStringLiteral("zoznam")});

    ParsedCommandLine parsed;
    if (!parser.parse(arguments)) throw UsageError(parser.errorText().toStdString());
    if (parser.isSet(help)) {
        parsed.action = ParsedCommandLine::Action::Help;
        parsed.text = CommandLineHelp(parser);
        return parsed;
    }
    if (parser.isSet(version)) {
        parsed.action = ParsedCommandLine::Action::Version;
        parsed.text = QStringLiteral("nelin-batch " NELIN_VERSION "\n");
        return parsed;
    }
    if (!parser.positionalArguments().isEmpty()) {
        throw UsageError("neočakávaný argument „" + parser.positionalArguments().front().toStdString() + "“");
    }

    BatchOptions& o = parsed.options;
    for (const ParameterField& field : ParameterFields) {
        const QString name = ToQString(field.option);
        if (parser.isSet(name)) o.run.fields.*field.text = parser.value(name).toStdString();
    }
    o.run.diode = parser.isSet(QStringLiteral("diode"));
    if (const auto stepping = Value(parser, QStringLiteral("stepping"))) {
        o.run.stepping = TextToInteger(*stepping);
        if (o.run.stepping < 1) throw UsageError("--stepping potrebuje počet aspoň 1");
    }
    o.log = Value(parser, QStringLiteral("log"));
    o.csv = Value(parser, QStringLiteral("csv"));
    o.charts = Value(parser, QStringLiteral("charts"));
    if (const auto format = Value(parser, QStringLiteral("format"))) {
        const auto known = std::find_if(FormatNames.begin(), FormatNames.end(),
                                        [&format](const FormatName& f) { return *format == f.name; });
        if (known == FormatNames.end()) throw UsageError("neznámy formát obrázkov „" + *format + "“");
        o.format = known->format;
        o.extension = known->name;
    }
    o.table = Value(parser, QStringLiteral("table"));
    if (o.table) {
        if (o.log || o.csv || o.charts) throw UsageError("pri --table sa súbory behov volia voľbou --outputs");
        if (!parser.isSet(QStringLiteral("out"))) throw UsageError("--table potrebuje --out");
        o.out = parser.value(QStringLiteral("out")).toStdString();
        if (parser.isSet(QStringLiteral("outputs"))) {
            o.tableLog = o.tableCsv = false;
            for (const QString& name : parser.value(QStringLiteral("outputs")).split(QLatin1Char(','))) {
                if (name == QLatin1String("log")) o.tableLog = true;
                else if (name == QLatin1String("csv")) o.tableCsv = true;
                else if (name == QLatin1String("charts")) o.tableCharts = true;
                else throw UsageError("neznámy výstup „" + name.toStdString() + "“");
            }
        }
    } else if (parser.isSet(QStringLiteral("out")) || parser.isSet(QStringLiteral("outputs"))) {
        throw UsageError("--out a --outputs patria k --table");
    }
    return parsed;
}

} // namespace nelin
