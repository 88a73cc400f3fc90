/*
 * Tests reading and writing CSV text and log file bytes. ParseCsv turns a whole text into rows of
 * cells. CsvReader pulls one record at a time from a ByteSource, with the line each record starts
 * on and a separator that is either given or taken from the first line. CsvField, SamplesCsv and
 * AppendShortest write cells and sample numbers that read back unchanged, and LogFileBytes turns
 * log text into CR LF lines in code page 1250. Most cases are table rows run by parameterized
 * tests and named by RowName.
 */
#include "output/csv_text.h"
#include "output/log_file.h"
#include "platform/errors.h"

#include "tests/support/row_name.h"
#include "tests/support/sample_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace nelin {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// One parsing case: the case's name, the whole input, and the rows expected from it. The empty
// text gives no rows at all.
struct ParseRow {
    const char* name;
    std::string_view text;
    Rows rows;
};

class CsvParse : public testing::TestWithParam<ParseRow> {};

TEST_P(CsvParse, ReadsTheRows)
{
    // Vector equality requires the same row count, the same cell count in each row and the same
    // text in each cell.
    EXPECT_EQ(ParseCsv(GetParam().text), GetParam().rows);
}

// A final line break adds no row, so "a,b\r\nc,d\ne,f\n" gives three rows, while a blank line in
// the middle is a row with one empty field. A doubled quote inside quotes is one quote, and a
// quote inside an unquoted field is kept as text.
INSTANTIATE_TEST_SUITE_P(Table, CsvParse, testing::Values(
    ParseRow{"Empty", "", {}},
    ParseRow{"OneRowNoBreak", "a,b", {{"a", "b"}}},
    ParseRow{"CrLfAndLf", "a,b\r\nc,d\ne,f\n", {{"a", "b"}, {"c", "d"}, {"e", "f"}}},
    ParseRow{"EmptyFields", ",x,\n", {{"", "x", ""}}},
    ParseRow{"BlankLineIsARowOfOneEmptyField", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
    ParseRow{"QuotedCommaQuoteAndBreak", "\"1,5\",\"say \"\"hi\"\"\",\"two\r\nlines\"\r\n",
             {{"1,5", "say \"hi\"", "two\r\nlines"}}},
    ParseRow{"QuotedEmptyLast", "x,\"\"\n", {{"x", ""}}},
    ParseRow{"QuoteInsideAnUnquotedField", "a\"b,c\n", {{"a\"b", "c"}}}
), testing_support::RowName{});

TEST(CsvParse, MalformedQuotingNamesTheRow)
{
    for (const std::string_view text : {std::string_view("a\n\"open,b\n"), std::string_view("a\n\"x\"y,b\n")}) {
        try {
            ParseCsv(text);
            ADD_FAILURE() << text;
        } catch (const Error& error) {
            // rfind at position 0 matches only when the message begins with the row prefix.
            EXPECT_EQ(std::string(error.what()).rfind("riadok 2: ", 0), 0u) << error.what();
        }
    }
}

// separator is what the reader is built with; separatorRead is what Separator() must report
// afterwards, and lines holds the starting line of each record in order.
struct ReaderRow {
    const char* name;
    std::string text;
    char separator; // given; 0: from the first line
    char separatorRead;
    Rows rows;
    std::vector<std::size_t> lines;
};

class CsvReading : public testing::TestWithParam<ReaderRow> {};

TEST_P(CsvReading, ReadsRecordsWithTheirLines)
{
    // Pieces of one byte: a record, a quote pair or a line end may fall
    // across any two reads.
    class Trickle : public ByteSource {
    public:
        // Hands out at most one byte per Read, whatever the buffer size. It returns 0 at the end
        // of the text or for a zero size, and Rewind starts again from the first byte.
        explicit Trickle(std::string_view text) : text_(text) {}
        std::size_t Read(char* buffer, std::size_t size) override
        {
            if (read_ >= text_.size() || size == 0) return 0;
            buffer[0] = text_[read_++];
            return 1;
        }
        void Rewind() override { read_ = 0; }

    private:
        std::string_view text_;
        std::size_t read_ = 0;
    };
    // Each case runs once over the whole text and once byte by byte, and both runs must give the
    // same records and lines, so the reader cannot depend on how its source splits the reads.
    for (const bool trickle : {false, true}) {
        TextSource whole(GetParam().text);
        Trickle pieces(GetParam().text);
        // The cast gives both branches of the conditional the same ByteSource& type.
        CsvReader reader(trickle ? static_cast<ByteSource&>(pieces) : whole, GetParam().separator);
        EXPECT_EQ(reader.Separator(), GetParam().separatorRead);
        Rows rows;
        std::vector<std::size_t> lines;
        CsvRecord record;
        while (reader.Next(record)) {
            rows.push_back(record.cells);
            lines.push_back(record.line);
        }
        EXPECT_EQ(rows, GetParam().rows) << trickle;
        EXPECT_EQ(lines, GetParam().lines) << trickle;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CsvReading, testing::Values(
    ReaderRow{"ByteOrderMarkSkipped", "\xEF\xBB\xBF" "a,b\n", ',', ',', {{"a", "b"}}, {1}},
    ReaderRow{"ByteOrderMarkOnly", "\xEF\xBB\xBF", 0, ',', {}, {}},
    ReaderRow{"SemicolonsFromTheFirstLine", "a;b;c,d\n1;2;3,5\n", 0, ';', {{"a", "b", "c,d"}, {"1", "2", "3,5"}}, {1, 2}},
    ReaderRow{"CommasWinATie", "a;b,c\n", 0, ',', {{"a;b", "c"}}, {1}},
    ReaderRow{"QuotedSeparatorsDoNotCount", "\"a;b;c\",d\n", 0, ',', {{"a;b;c", "d"}}, {1}},
    ReaderRow{"LoneCarriageReturns", "a\rb\r\rc", ',', ',', {{"a"}, {"b"}, {""}, {"c"}}, {1, 2, 3, 4}},
    ReaderRow{"LinesInsideQuotes", "\"x\r\ny\nz\",1\n2\n", ',', ',', {{"x\r\ny\nz", "1"}, {"2"}}, {1, 4}},
    ReaderRow{"LoneCarriageReturnInsideQuotes", "\"x\ry\",1\n2\n", ',', ',', {{"x\ry", "1"}, {"2"}}, {1, 3}}
), testing_support::RowName{});

TEST(CsvReading, RefusesARecordOverItsLimit)
{
    // The second record is 100 bytes against a 64-byte limit; "ok" fits, and "never" is not
    // reached.
    const std::string text = "ok\n" + std::string(100, 'x') + "\nnever\n";
    TextSource source(text);
    CsvReader reader(source, ',', 64);
    CsvRecord record;
    EXPECT_TRUE(reader.Next(record));
    try {
        reader.Next(record);
        ADD_FAILURE();
    } catch (const CsvError& error) {
        // The error carries the line of the record that ran over the limit.
        EXPECT_EQ(error.Line(), 2u);
    }
}

// A field holding a comma, a quote, an LF or a CR is wrapped in quotes with each inner quote
// doubled; the plain field stays bare.
TEST(CsvField, QuotesOnlyWhatNeedsIt)
{
    EXPECT_EQ(CsvField("plain text"), "plain text");
    EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
    EXPECT_EQ(CsvField("Cannot create file \"x\". No"), "\"Cannot create file \"\"x\"\". No\"");
    EXPECT_EQ(CsvField("two\nlines"), "\"two\nlines\"");
    EXPECT_EQ(CsvField("lone\rreturn"), "\"lone\rreturn\"");
    // What it writes reads back as the text.
    const std::string tricky = "'1,5' \"quoted\"\r\nnext";
    // The tricky text holds single quotes, a comma, double quotes and a CR LF, and after quoting
    // and a line end it parses back as one row with that one cell.
    EXPECT_EQ(ParseCsv(CsvField(tricky) + "\r\n"), Rows{{tricky}});
}

TEST(SamplesCsv, EveryValueReadsBackBitForBit)
{
    SampleBuffers s;
    // The values include negative zero, the smallest subnormal, the largest double, 1/3 and a
    // value that needs 17 significant digits.
    const double values[] = {0.1,   -0.0, 1e-300, 5e-324, std::numeric_limits<double>::max(), 1.0 / 3.0, -2.5e-7,
                             1e21, 123456789012345680.0};
    // The index of the last sample, here 8, which SamplesCsv includes; that gives nine sample rows
    // under the header.
    const std::int32_t last = static_cast<std::int32_t>(std::size(values)) - 1;
    for (std::size_t i = 0; i < std::size(values); ++i) {
        s.TimeSamples[i] = values[i];
        s.UcSamples[i] = -values[i];
        s.IcSamples[i] = values[i] / 7;
        s.UdSamples[i] = values[i] * 3;
        s.IdSamples[i] = static_cast<double>(i);
    }
    const Rows rows = ParseCsv(SamplesCsv(s, last));
    ASSERT_EQ(rows.size(), std::size(values) + 1);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"i", "t_s", "Uc_V", "Ic_A", "Ud_V", "Id_A"}));
    testing_support::ExpectRowsAreSamples(rows, s);
    // Six cells in every row means that no written number contains a comma.
    for (const auto& row : rows) EXPECT_EQ(row.size(), 6u); // no number holds a comma
    // With -1 as the last index only the header is written, ending in CR LF.
    EXPECT_EQ(SamplesCsv(s, -1), "i,t_s,Uc_V,Ic_A,Ud_V,Id_A\r\n");
}

TEST(SamplesCsv, WritesTheShortestText)
{
    std::string out;
    // Each text is the shortest that reads back exactly. 0.0001 comes out as "1e-04", negative
    // zero keeps its sign, and 0.00030000000000000003 needs all its digits because it is a
    // different double from 0.0003.
    for (const double x : {0.1, 0.0001, 0.00030000000000000003, -0.0, 100.0}) {
        AppendShortest(out, x);
        out += ' ';
    }
    EXPECT_EQ(out, "0.1 1e-04 0.00030000000000000003 -0 100 ");
}

struct LogFileRow {
    const char* name;
    std::string_view text;
    std::string_view bytes;
};

class LogFile : public testing::TestWithParam<LogFileRow> {};

TEST_P(LogFile, WritesEveryLineBreakAsCrLf)
{
    EXPECT_EQ(LogFileBytes(GetParam().text), GetParam().bytes);
}

// LF, lone CR, U+2028 and U+2029 each become CR LF, an existing CR LF stays a single break, and no
// break is added at the end. The euro sign has a byte in the code page, while the arrow, which has
// none, becomes "?".
INSTANTIATE_TEST_SUITE_P(Table, LogFile, testing::Values(
    LogFileRow{"Empty", "", ""},
    LogFileRow{"LineFeed", "a\nb\n", "a\r\nb\r\n"},
    LogFileRow{"NoFinalBreakAddsNone", "a\nb", "a\r\nb"},
    LogFileRow{"CrLfStays", "a\r\nb\r\n", "a\r\nb\r\n"},
    LogFileRow{"LoneCarriageReturn", "a\rb", "a\r\nb"},
    LogFileRow{"LineSeparator", "a\u2028b", "a\r\nb"},
    LogFileRow{"ParagraphSeparator", "a\u2029b", "a\r\nb"},
    LogFileRow{"BlankLines", "\n\n", "\r\n\r\n"},
    LogFileRow{"CodePage1250", "čas ž\n", "\xE8" "as \x9E\r\n"},
    LogFileRow{"MissingCharacter", "a€→b\n", "a\x80?b\r\n"}
), testing_support::RowName{});

} // namespace
} // namespace nelin

namespace nelin {
namespace {

// AppendShortest into an empty string.
std::string Shortest(double x)
{
    std::string text;
    AppendShortest(text, x);
    return text;
}

// AppendShortestPortably into an empty string, for comparison with Shortest.
std::string Portably(double x)
{
    std::string text;
    AppendShortestPortably(text, x);
    return text;
}

// The page's way to the shortest text against to_chars: every power of
// two, the ends of the range, doubles of random bits and random values of
// a circuit's sizes.
TEST(ShortestText, ThePortableWayWritesWhatToCharsWrites)
{
    // Hand-picked values: both zeros, powers of ten where the digit count changes, the largest
    // double, the smallest subnormal and the smallest normal double.
    std::vector<double> values{0.0, -0.0, 0.1, 1e16, 1e-5, 123456789012345680.0, 5e-324, 1.7976931348623157e308,
                               -2.5e-7, 100, 1e22, 1e21, 0.001, 2.2250738585072014e-308};
    // Every power of two, from 2^-1074 up to 2^1023.
    for (int power = -1074; power <= 1023; ++power) values.push_back(std::ldexp(1.0, power));
    // A fixed seed gives the same values on every run.
    std::mt19937_64 bits(12345);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 50'000; ++i) {
        const std::uint64_t word = bits();
        double x;
        // The 64 random bits are read as a double; infinities and NaNs are skipped.
        std::memcpy(&x, &word, sizeof x);
        if (std::isfinite(x)) values.push_back(x);
        // As i % 16 - 12 runs from -12 to 3, the values span magnitudes from 10^-12 to 10^3.
        values.push_back(unit(bits) * std::pow(10.0, i % 16 - 12));
    }
    int differences = 0;
    for (const double x : values) {
        // All differences are counted, but only the first ten are reported.
        if (Portably(x) != Shortest(x) && ++differences <= 10) {
            ADD_FAILURE() << Shortest(x) << " written " << Portably(x);
        }
    }
    EXPECT_EQ(differences, 0);
}

} // namespace
} // namespace nelin
