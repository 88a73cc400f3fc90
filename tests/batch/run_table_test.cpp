// Tables of runs as spreadsheets write them.
#include "batch/run_table.h"

#include "app/parameter_fields.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

namespace nelin {
namespace {

TEST(RunTable, ReadsColumnsInAnyOrderWithDefaults)
{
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
    EXPECT_EQ(rows[2].error, "riadok má 4 polí, hlavička 3");
    EXPECT_TRUE(rows[3].error.empty()); // "x" is the field's text; the run will not convert it
    EXPECT_EQ(rows[3].run.fields.StepCount, "x");
    EXPECT_EQ(rows[4].line, 7u);
    EXPECT_EQ(rows[4].error,
              "stĺpec diode: „maybe“ nie je áno ani nie (1/0, true/false, áno/nie, pravda/nepravda, yes/no)");
    for (const ParameterField& field : ParameterFields) {
        const std::string header = std::string(field.option) + "\nvalue-of-" + std::string(field.option) + "\n";
        EXPECT_EQ(ReadRunTable(header, base).at(0).run.fields.*field.text, "value-of-" + std::string(field.option));
    }
}

TEST(RunTable, RefusesAHeaderItCannotRead)
{
    for (const char* table : {"steps,uo,STEPS\n", "Uo [V],uo\n", "a,b\n1,2\n", "a;b;x\n"}) {
        EXPECT_THROW(ReadRunTable(table, BatchRun{}), UsageError) << table;
    }
    EXPECT_TRUE(ReadRunTable("", BatchRun{}).empty());
    EXPECT_TRUE(ReadRunTable("\n\nsteps,uo\n", BatchRun{}).empty());
}

TEST(RunTable, RefusesWhatIsNoCsvNamingTheLine)
{
    struct Row {
        const char* table;
        const char* message;
    };
    for (const Row& row : {Row{"steps\n10\n\"open\n", "riadok 3: úvodzovky sa neuzavreli"},
                           Row{"steps\n\"1\"0\n", "riadok 2: text za uzatváracími úvodzovkami"},
                           Row{"steps,pozn\xE1mka\n10,x\n", "riadok 1: text nie je v kódovaní UTF-8"},
                           Row{"steps,note\n10,a\n20,\xE8o\n", "riadok 3: text nie je v kódovaní UTF-8"}}) {
        try {
            ReadRunTable(row.table, BatchRun{});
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
    FieldText field;
    const char* text;
    bool diode;
    std::size_t line;
};

class SpreadsheetExports : public testing::TestWithParam<ExportRow> {};

TEST_P(SpreadsheetExports, ReadToTheRightRun)
{
    const ExportRow& row = GetParam();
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
    ExportRow{"CommaStaysInACommaTable", "steps,uo\n10,\"0,25\"\n", &F::Uo, "0,25", false, 2},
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
    for (const Word& word : {Word{"1", true}, Word{"0", false}, Word{"TRUE", true}, Word{"False", false},
                             Word{"áno", true}, Word{"ÁNO", true}, Word{"Áno", true}, Word{"nie", false},
                             Word{"NIE", false}, Word{"ano", true}, Word{"Ano", true}, Word{"pravda", true},
                             Word{"PRAVDA", true}, Word{"nepravda", false}, Word{"NePravda", false},
                             Word{"yes", true}, Word{"YES", true}, Word{"no", false}, Word{" No ", false}}) {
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
    EXPECT_EQ(reader.IgnoredColumns(), (std::vector<std::string>{"id", "Poznámka [-]", ""}));
}

} // namespace
} // namespace nelin
