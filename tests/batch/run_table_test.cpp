// Tables of runs as spreadsheets write them.
#include "batch/run_table.h"

#include "app/parameter_fields.h"
#include "platform/utf8.h"
#include "tests/support/row_name.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace nelin {
namespace {

TEST(RunTable, ReadsColumnsInAnyOrderWithDefaults)
{
    // The base is the run each row starts from; stepping has no column in this table, so the value
    // 4 can only come through the base.
    BatchRun base;
    base.stepping = 4;
    const std::vector<TableRow> rows = ReadRunTable(
        " Diode ,UC,steps\r\n1,0.5,\r\n\r\nfalse,,20\r\nnie,1,2,3\r\náno,,x\r\nmaybe,,\r\n,  ,\r\n", base);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].line, 2u);
    EXPECT_TRUE(rows[0].run.diode);
    EXPECT_EQ(rows[0].run.fields.Uc0, "0.5");
    EXPECT_EQ(rows[0].run.fields.StepCount, "500"); // an empty cell keeps the default
    EXPECT_EQ(rows[0].run.fields.R, "1000");        // so does a missing column
    EXPECT_EQ(rows[0].run.stepping, 4);
    EXPECT_EQ(rows[1].line, 4u); // the blank line is no row, but a line
    EXPECT_FALSE(rows[1].run.diode);
    EXPECT_EQ(rows[1].run.fields.StepCount, "20");
    // A row with the wrong cell count is returned with an error instead of throwing, so the rows
    // after it are still read.
    EXPECT_EQ(rows[2].error, "riadok má 4 polí, hlavička 3");
    EXPECT_TRUE(rows[3].error.empty()); // "x" is the field's text; the run will not convert it
    EXPECT_EQ(rows[3].run.fields.StepCount, "x");
    EXPECT_EQ(rows[4].line, 7u);
    EXPECT_EQ(rows[4].error,
              "stĺpec diode: „maybe“ nie je áno ani nie (1/0, true/false, áno/nie, pravda/nepravda, yes/no)");
    // Each ParameterField's option, used alone as a header, must fill the member that the field's
    // text pointer selects; a distinct text per field shows which member got it.
    for (const ParameterField& field : ParameterFields) {
        const std::string header = std::string(field.option) + "\nvalue-of-" + std::string(field.option) + "\n";
        EXPECT_EQ(ReadRunTable(header, base).at(0).run.fields.*field.text, "value-of-" + std::string(field.option));
    }
}

TEST(RunTable, RefusesAHeaderItCannotRead)
{
    // Each header is refused as a UsageError: "steps" and "STEPS" name one parameter twice, so do
    // "Uo [V]" and "uo", and "a,b" and "a;b;x" name no parameter at all.
    for (const char* table : {"steps,uo,STEPS\n", "Uo [V],uo\n", "a,b\n1,2\n", "a;b;x\n"}) {
        EXPECT_THROW(ReadRunTable(table, BatchRun{}), UsageError) << table;
    }
    // Empty input, and blank lines before a header that has no data rows, both give an empty
    // result rather than an error.
    EXPECT_TRUE(ReadRunTable("", BatchRun{}).empty());
    EXPECT_TRUE(ReadRunTable("\n\nsteps,uo\n", BatchRun{}).empty());
}

TEST(RunTable, RefusesWhatIsNoCsvNamingTheLine)
{
    struct Row {
        std::string table;
        const char* message;
    };
    for (const Row& row : {Row{"steps\n10\n\"open\n", "riadok 3: úvodzovky sa neuzavreli"},
                           Row{"steps\n\"1\"0\n", "riadok 2: text za uzatváracími úvodzovkami"},
                           Row{"steps,note\n10,a\n20,\x81o\n",
                               "riadok 3: bajt 0x81 nie je znak ani v UTF-8, ani vo Windows-1250; uložte tabuľku ako „CSV UTF-8“"},
                           Row{std::string("\xFF\xFEs\0\n\0\x00\xD8", 8),
                               "riadok 2: text v kódovaní UTF-16 nie je platný; uložte tabuľku ako „CSV UTF-8“"}}) {
        try {
            ReadRunTable(row.table, BatchRun{});
            // This is reached only when nothing was thrown, so a table that reads cleanly fails
            // the case.
            ADD_FAILURE() << row.table;
        } catch (const CsvError& error) {
            EXPECT_STREQ(error.what(), row.message);
        }
    }
}

// What one parameter's column holds after reading, and the box.
struct ExportRow {
    const char* name;
    std::string table;
    // A pointer to a member of ParameterFieldTexts, applied with .*, which selects the text the
    // row reads back.
    FieldText field;
    const char* text;
    bool diode;
    // The 1-based line the row begins on; blank lines and lone carriage returns count as lines.
    std::size_t line;
};

class SpreadsheetExports : public testing::TestWithParam<ExportRow> {};

TEST_P(SpreadsheetExports, ReadToTheRightRun)
{
    const ExportRow& row = GetParam();
    // Each export must give exactly one row with no error; its selected text, diode tick and line
    // are compared.
    const std::vector<TableRow> rows = ReadRunTable(row.table, BatchRun{});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].error, "");
    EXPECT_EQ(rows[0].run.fields.*row.field, row.text);
    EXPECT_EQ(rows[0].run.diode, row.diode);
    EXPECT_EQ(rows[0].line, row.line);
}

using F = ParameterFieldTexts;
INSTANTIATE_TEST_SUITE_P(Table, SpreadsheetExports, testing::Values(
    ExportRow{"ByteOrderMark", "\xEF\xBB\xBFsteps,uo\r\n10,0.5\r\n", &F::Uo, "0.5", false, 2},
    ExportRow{"SemicolonsAndDecimalCommas", "steps;uo;diode\r\n10;-0,5;1\r\n", &F::Uo, "-0.5", true, 2},
    ExportRow{"QuotedDecimalComma", "steps;uo\r\n10;\"0,25\"\r\n", &F::Uo, "0.25", false, 2},
    ExportRow{"QuotedDecimalCommaInACommaTable", "steps,uo\n10,\"0,25\"\n", &F::Uo, "0.25", false, 2},
    ExportRow{"QuotedCells", "\"steps\",\"r\"\n\"10\",\"200\"\n", &F::R, "200", false, 2},
    ExportRow{"UnitsInTheHeader", " Step [s] ,Uo [V],R [ohm]\n0.00005,0.3,200\n", &F::StepSize, "0.00005", false, 2},
    ExportRow{"NoteColumns", "id;poznámka;c [F]\n7;prvý beh; 0,00002\n", &F::C, " 0.00002", false, 2},
    ExportRow{"EmptyRowsSkipped", "steps,l\n,\n\n , \n10,0.2\n,\n", &F::L, "0.2", false, 5},
    ExportRow{"LoneCarriageReturns", "steps\r\r20\r", &F::StepCount, "20", false, 3},
    ExportRow{"QuotedLineBreakCountsALine", "note,steps\n\"two\nlines\",30\n", &F::StepCount, "30", false, 2},
    ExportRow{"BlankLinesBeforeTheHeader", "\n\nsteps\n40\n", &F::StepCount, "40", false, 4}
), testing_support::RowName{});

TEST(RunTable, TakesEveryDiodeWordInAnyCase)
{
    struct Word {
        const char* text;
        bool ticked;
    };
    // Case and surrounding spaces do not matter, and "ano" without its accent counts like "áno".
    for (const Word& word : {Word{"1", true}, Word{"0", false}, Word{"TRUE", true}, Word{"False", false},
                             Word{"áno", true}, Word{"ÁNO", true}, Word{"Áno", true}, Word{"nie", false},
                             Word{"NIE", false}, Word{"ano", true}, Word{"Ano", true}, Word{"pravda", true},
                             Word{"PRAVDA", true}, Word{"nepravda", false}, Word{"NePravda", false},
                             Word{"yes", true}, Word{"YES", true}, Word{"no", false}, Word{" No ", false}}) {
        // Each word is read once over an unticked base and once over a ticked base, so the tick
        // must come from the cell and never from the base.
        for (const bool base : {false, true}) {
            BatchRun run;
            run.diode = base;
            const std::vector<TableRow> rows = ReadRunTable(std::string("diode\n") + word.text + "\n", run);
            ASSERT_EQ(rows.size(), 1u) << word.text;
            EXPECT_EQ(rows[0].error, "") << word.text;
            EXPECT_EQ(rows[0].run.diode, word.ticked) << word.text;
        }
    }
}

TEST(RunTable, NamesTheColumnsItDoesNotRead)
{
    TextSource source("id,steps,Poznámka [-],\n1,10,x,\n");
    RunTableReader reader(source, BatchRun{});
    // The columns that set no parameter keep their header text and order; the trailing comma makes
    // a column with an empty name, which is listed as "".
    EXPECT_EQ(reader.IgnoredColumns(), (std::vector<std::string>{"id", "Poznámka [-]", ""}));
}

// A header cell over one cell: the field it sets and the text it gets, a
// unit's prefix moving the decimal point.
struct ColumnRow {
    const char* name;
    std::string header, cell;
    FieldText field;
    const char* text;
};

class Columns : public testing::TestWithParam<ColumnRow> {};

TEST_P(Columns, SetTheirParameter)
{
    const ColumnRow& row = GetParam();
    // A cell holding a comma gets ';' as the separator, so its decimal comma is not split into two
    // cells.
    const char separator = row.cell.find(',') != std::string::npos ? ';' : ',';
    const std::vector<TableRow> rows =
        ReadRunTable(row.header + separator + "id\n" + row.cell + separator + "7\n", BatchRun{});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].error, "");
    EXPECT_EQ(rows[0].run.fields.*row.field, row.text);
    // The extra "id" column must land in notes as "7", which shows that a column setting no
    // parameter still reaches the row.
    EXPECT_EQ(rows[0].notes, (std::vector<std::string>{"7"}));
}

// A unit prefix rescales the text: "step [ms]" 0.05 gives 0.00005, "R [MΩ]" 0,0015 gives 1500, "C
// [pF]" -1.5 gives -0.0000000000015, and "C [nF]" 2.5e3 gives 2.5e-6 in exponent form. Both ohm
// signs, µ, μ and u are accepted, and so are labels without diacritics or with a trailing colon. A
// cell that is no number, such as "x1", passes through unscaled.
INSTANTIATE_TEST_SUITE_P(Table, Columns, testing::Values(
    ColumnRow{"Option", "steps", "20", &F::StepCount, "20"},
    ColumnRow{"SlovakLabel", "Počet krokov", "20", &F::StepCount, "20"},
    ColumnRow{"WindowsLabelWithItsColon", "počet krokov:", "20", &F::StepCount, "20"},
    ColumnRow{"WithoutDiacritics", "POCET KROKOV", "20", &F::StepCount, "20"},
    ColumnRow{"Krok", "Krok [s]", "0.00005", &F::StepSize, "0.00005"},
    ColumnRow{"StepLabel", "veľkosť kroku [s]:", "0.00005", &F::StepSize, "0.00005"},
    ColumnRow{"Milliseconds", "step [ms]", "0.05", &F::StepSize, "0.00005"},
    ColumnRow{"UnitInRoundBrackets", "Uo (V)", "0.3", &F::Uo, "0.3"},
    ColumnRow{"Millivolts", "Uc [mV]", "-5", &F::Uc0, "-0.005"},
    ColumnRow{"OhmSign", "R [\u2126]", "200", &F::R, "200"},
    ColumnRow{"Omega", "R [\u03A9]", "200", &F::R, "200"},
    ColumnRow{"OhmWord", "R (Ohm)", "200", &F::R, "200"},
    ColumnRow{"Kiloohms", "R [k\u03A9]", "1", &F::R, "1000"},
    ColumnRow{"MegaohmsDecimalComma", "R [M\u03A9]", "0,0015", &F::R, "1500"},
    ColumnRow{"Millihenries", "L [mH]", "10", &F::L, "0.01"},
    ColumnRow{"MicroSign", "C [\u00B5F]", "100", &F::C, "0.0001"},
    ColumnRow{"GreekMu", "C [\u03BCF]", "100", &F::C, "0.0001"},
    ColumnRow{"LetterU", "C [uF]", "2.5", &F::C, "0.0000025"},
    ColumnRow{"NanofaradsWithAnExponent", "C [nF]", "2.5e3", &F::C, "2.5e-6"},
    ColumnRow{"PicofaradsNegative", "C [pF]", "-1.5", &F::C, "-0.0000000000015"},
    ColumnRow{"NoNumberStaysForTheFieldToRefuse", "R [k\u03A9]", "x1", &F::R, "x1"}
), testing_support::RowName{});

// A column that looks like a parameter and is none, or a parameter with a
// unit that is not its own, refuses the table, naming the column.
TEST(RunTable, RefusesColumnsThatLookLikeParameters)
{
    struct Row {
        const char* header;
        const char* says;
    };
    // A near miss names the parameter it resembles ("stpes" → steps). A parameter given a unit
    // that is not its own is refused. A column whose unit belongs to some parameter ("t [s]") is
    // refused as well.
    for (const Row& row : {Row{"Uc0", "„Uc0“ sa podobá na parameter uc"}, Row{"u0", "„u0“ sa podobá na parameter uo"},
                           Row{"R_1", "„R_1“ sa podobá na parameter r"}, Row{"stpes", "„stpes“ sa podobá na parameter steps"},
                           Row{"diod", "„diod“ sa podobá na parameter diode"},
                           Row{"R [V]", "„R [V]“ je parameter r, ale jednotka „V“ nie je jeho"},
                           Row{"steps [s]", "„steps [s]“ je parameter steps, ale jednotka „s“ nie je jeho"},
                           Row{"C [kg]", "„C [kg]“ je parameter c, ale jednotka „kg“ nie je jeho"},
                           Row{"t [s]", "„t [s]“ má jednotku parametra (s)"}}) {
        try {
            ReadRunTable(std::string("steps,") + row.header + "\n10,1\n", BatchRun{});
            ADD_FAILURE() << row.header;
        } catch (const UsageError& error) {
            // The expected text is searched for inside the message, so the message may hold more
            // around it.
            EXPECT_NE(std::string(error.what()).find(row.says), std::string::npos) << error.what();
        }
    }
    // A unit that is no parameter's, on a note, is a note.
    EXPECT_EQ(ReadRunTable("steps,I (mA),skupina,meno\n10,1,A,Eva\n", BatchRun{})[0].notes,
              (std::vector<std::string>{"1", "A", "Eva"}));
}

TEST(RunTable, ARowOfNotesAloneIsSkippedNotRun)
{
    const std::vector<TableRow> rows = ReadRunTable("steps,skupina\n10,A\n,Skupina B\n,\n20,\n", BatchRun{});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FALSE(rows[0].skipped);
    EXPECT_TRUE(rows[1].skipped);
    EXPECT_EQ(rows[1].notes, (std::vector<std::string>{"Skupina B"}));
    EXPECT_FALSE(rows[2].skipped);
    EXPECT_EQ(rows[2].line, 5u);
}

TEST(RunTable, RefusesACommaThatMaySeparateThousands)
{
    // In a comma table, a quoted "1,000" is refused because three digits after the comma could be
    // a thousands group; "1,5" reads as 1.5. The error stays on its own row.
    const std::vector<TableRow> rows = ReadRunTable("steps,r\n10,\"1,000\"\n10,\"1,5\"\n", BatchRun{});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].error, "stĺpec r: „1,000“ môže byť desatinné číslo aj tisíce; napíšte ho s bodkou");
    EXPECT_EQ(rows[1].error, "");
    EXPECT_EQ(rows[1].run.fields.R, "1.5");
}

// UTF-16 of a UTF-8 text, with its byte-order mark.
std::string Utf16(std::string_view utf8, bool little)
{
    // The byte-order mark comes first, in the chosen byte order.
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    // Appends one 16-bit code unit, with its low byte first for little-endian output.
    const auto unit = [&](char32_t u) {
        const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
        out += little ? std::string{lo, hi} : std::string{hi, lo};
    };
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t length = 1;
        // LeadingCharacter decodes one character and sets length to its byte count, which moves i
        // forward.
        const char32_t c = *LeadingCharacter(utf8.substr(i), length);
        // A character above U+FFFF becomes a surrogate pair: for 0x1F642, 0xF642 >> 10 gives
        // 0xD83D and 0xF642 & 0x3FF gives 0xDE42.
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
        i += length;
    }
    return out;
}

// One table as each spreadsheet exports it: every export gives the same run.
TEST(RunTable, ReadsEveryCommonExportAlike)
{
    // Units rescale "R [kohm]" 1 to 1000, "L [mH]" 10 to 0.01 and "C [µF]" 100 to 0.0001, as the
    // expected texts show.
    const std::string semicolons = "Počet krokov;Krok [s];Uo [V];R [kohm];L [mH];C [µF];Uc [V];Dióda;Poznámka 🙂\r\n"
                                   "10;0,0001;0,15;1;10;100;0,001;áno;Skupina A\r\n";
    std::string tabs = semicolons;
    // The tab exports are the semicolon table with each ';' turned into a tab.
    std::replace(tabs.begin(), tabs.end(), ';', '\t');
    const std::string commas = "Počet krokov,Krok [s],Uo [V],R [kohm],L [mH],C [µF],Uc [V],Dióda,Poznámka 🙂\n"
                               "10,\"0,0001\",\"0,15\",1,10,100,\"0,001\",áno,Skupina A\n";
    struct Export {
        const char* name;
        std::string bytes;
    };
    // There are seven byte forms of one table: Windows-1250 without a mark, UTF-8 with and without
    // a mark, UTF-16 in both byte orders, and three separators.
    const std::vector<Export> exports{
        {"Excel CSV (Windows-1250, ;)", "Po\xE8" "et krokov;Krok [s];Uo [V];R [kohm];L [mH];C [\xB5" "F];Uc [V];Di\xF3" "da;"
                                        "Pozn\xE1" "mka\r\n10;0,0001;0,15;1;10;100;0,001;\xE1" "no;Skupina A\r\n"},
        {"Excel CSV UTF-8", "\xEF\xBB\xBF" + semicolons},
        {"Excel Unicode text (UTF-16 LE, tab)", Utf16(tabs, true)},
        {"UTF-16 BE", Utf16(tabs, false)},
        {"LibreOffice (UTF-8, ;)", semicolons},
        {"Google Sheets (UTF-8, ,)", commas},
        {"tab-separated UTF-8", tabs},
    };
    for (const Export& table : exports) {
        const std::vector<TableRow> rows = ReadRunTable(table.bytes, BatchRun{});
        ASSERT_EQ(rows.size(), 1u) << table.name;
        const TableRow& row = rows[0];
        EXPECT_EQ(row.error, "") << table.name;
        const ParameterFieldTexts& f = row.run.fields;
        // All seven texts are compared as one vector, so a failure shows the whole run at once.
        EXPECT_EQ((std::vector<std::string>{f.StepCount, f.StepSize, f.Uo, f.R, f.L, f.C, f.Uc0}),
                  (std::vector<std::string>{"10", "0.0001", "0.15", "1000", "0.01", "0.0001", "0.001"}))
            << table.name;
        EXPECT_TRUE(row.run.diode) << table.name;
        EXPECT_EQ(row.notes, (std::vector<std::string>{"Skupina A"})) << table.name;
    }
}

} // namespace
} // namespace nelin
