/*
 * Checks TextToInteger and TextToDecimal against tables of accepted and rejected texts, and
 * QuotedText against texts that it shortens or shows in full. Accepted rows pair a text with the
 * exact value it must give. Rejected rows expect a ConversionError whose message quotes the text,
 * or a FloatingPointError with FloatFault::Overflow for values beyond the double range. Further
 * cases cover double rounding through extended precision, megabyte inputs and independence from
 * the process locale.
 */
#include "platform/errors.h"
#include "platform/number_text.h"

#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <string>

namespace nelin {
namespace {

// One accepted integer case: the text passed to TextToInteger and the exact 32-bit value it must
// return.
struct IntegerRow {
    const char* name;
    std::string text;
    std::int32_t value;
};

class AcceptedInteger : public testing::TestWithParam<IntegerRow> {};

TEST_P(AcceptedInteger, Converts)
{
    EXPECT_EQ(TextToInteger(GetParam().text), GetParam().value);
}

// Hex is read after $, x, X, 0x or 0X, with the sign before the prefix: "$1F" is 1*16+15 = 31.
// "-$80000000" must reach the int32 minimum, while HexAboveRange below rejects "$FFFFFFFF".
INSTANTIATE_TEST_SUITE_P(Table, AcceptedInteger, testing::Values(
    IntegerRow{"Plain", "500", 500},
    IntegerRow{"LeadingBlanks", "   42", 42},
    IntegerRow{"Plus", "+7", 7},
    IntegerRow{"Minus", "-12", -12},
    IntegerRow{"LeadingZeros", "0000000000000000000012", 12},
    IntegerRow{"Zero", "0", 0},
    IntegerRow{"Dollar", "$1F", 31},
    IntegerRow{"LowerX", "x1f", 31},
    IntegerRow{"UpperX", "X10", 16},
    IntegerRow{"ZeroX", "0x10", 16},
    IntegerRow{"ZeroUpperX", "0X1a", 26},
    IntegerRow{"NegativeHex", "-$10", -16},
    IntegerRow{"Largest", "2147483647", std::numeric_limits<std::int32_t>::max()},
    IntegerRow{"Smallest", "-2147483648", std::numeric_limits<std::int32_t>::min()},
    IntegerRow{"SmallestHex", "-$80000000", std::numeric_limits<std::int32_t>::min()}),
    testing_support::RowName());

struct RejectedRow {
    const char* name;
    std::string text;
};

class RejectedInteger : public testing::TestWithParam<RejectedRow> {};

// A text that converts reaches FAIL, and an exception of any other type escapes and fails the
// test.
TEST_P(RejectedInteger, FailsWithTheFieldText)
{
    const std::string& text = GetParam().text;
    try {
        TextToInteger(text);
        FAIL() << "accepted '" << text << "'";
    } catch (const ConversionError& e) {
        // For these short texts QuotedText leaves the text unchanged, so the message holds it byte
        // for byte. For "12 " it reads "'12 ' is not a valid integer value".
        EXPECT_EQ(e.what(), "'" + text + "' is not a valid integer value");
    }
}

// Leading spaces are allowed, but a leading tab or trailing space is not; "2147483648" is one
// above the int32 maximum and "-2147483649" one below the minimum.
INSTANTIATE_TEST_SUITE_P(Table, RejectedInteger, testing::Values(
    RejectedRow{"Empty", ""},
    RejectedRow{"BlanksOnly", "   "},
    RejectedRow{"SignOnly", "-"},
    RejectedRow{"TrailingBlank", "12 "},
    RejectedRow{"Decimal", "1.5"},
    RejectedRow{"Exponent", "1e3"},
    RejectedRow{"Tab", "\t5"},
    RejectedRow{"DigitThenLetter", "5a"},
    RejectedRow{"PrefixOnly", "$"},
    RejectedRow{"ZeroXOnly", "0x"},
    RejectedRow{"BadHexDigit", "$G"},
    RejectedRow{"ElevenDigits", "12345678901"},
    RejectedRow{"JustAboveRange", "2147483648"},
    RejectedRow{"JustBelowRange", "-2147483649"},
    RejectedRow{"HexAboveRange", "$FFFFFFFF"},
    RejectedRow{"DoubleSign", "--1"}),
    testing_support::RowName());

struct DecimalRow {
    const char* name;
    std::string text;
    double value;
};

class AcceptedDecimal : public testing::TestWithParam<DecimalRow> {};

TEST_P(AcceptedDecimal, Converts)
{
    EXPECT_EQ(TextToDecimal(GetParam().text), GetParam().value);
}

// Unlike integers, decimals allow trailing blanks. A bare separator reads as 0, and an exponent
// with no digits is ignored ("1e" is 1). LongFraction is 10^-1001 scaled by 10^1001, which is 1,
// and ManyDigits is 400 ones times 10^-399.
INSTANTIATE_TEST_SUITE_P(Table, AcceptedDecimal, testing::Values(
    DecimalRow{"Plain", "0.12", 0.12},
    DecimalRow{"Integer", "1000", 1000},
    DecimalRow{"LeadingBlanks", "  1", 1},
    DecimalRow{"TrailingBlanks", "1.5  ", 1.5},
    DecimalRow{"Minus", "-0.5", -0.5},
    DecimalRow{"Plus", "+2.5", 2.5},
    DecimalRow{"SeparatorAlone", ".", 0},
    DecimalRow{"SignedSeparator", "-.", 0},
    DecimalRow{"TrailingSeparator", "1.", 1},
    DecimalRow{"LeadingSeparator", ".5", 0.5},
    DecimalRow{"Exponent", "1e3", 1000},
    DecimalRow{"NegativeExponent", "1E-4", 1e-4},
    DecimalRow{"ExponentWithoutDigits", "1e", 1},
    DecimalRow{"SignedExponentWithoutDigits", "2.5e- ", 2.5},
    DecimalRow{"SeparatorWithExponent", ".e5", 0},
    DecimalRow{"StepWrittenOut", "0.00010001", 0.00010001},
    DecimalRow{"StepWithExponent", "1.0001e-4", 0.00010001},
    DecimalRow{"Underflow", "1e-400", 0},
    DecimalRow{"ZeroWithHugeExponent", "0e99999999999999999999", 0},
    // 2^64 + 5: an exponent that wrapped around the word would read as -5.
    DecimalRow{"NegativeExponentPastTheWordSize", "1e-18446744073709551621", 0},
    DecimalRow{"LargestDouble", "1.7976931348623157e308", std::numeric_limits<double>::max()},
    DecimalRow{"LongFraction", "0." + std::string(1000, '0') + "1e1001", 1.0},
    DecimalRow{"ManyDigits", std::string(400, '1') + "e-399", 1.1111111111111112}),
    testing_support::RowName());

class RejectedDecimal : public testing::TestWithParam<RejectedRow> {};

TEST_P(RejectedDecimal, FailsWithTheFieldText)
{
    const std::string& text = GetParam().text;
    try {
        TextToDecimal(text);
        FAIL() << "accepted '" << text << "'";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.what(), "'" + text + "' is not a valid floating point value");
    }
}

// "1e5000" lies beyond even the extended range and is rejected as text, unlike the double
// overflows in the next test.
INSTANTIATE_TEST_SUITE_P(Table, RejectedDecimal, testing::Values(
    RejectedRow{"Empty", ""},
    RejectedRow{"SignOnly", "-"},
    RejectedRow{"BlanksOnly", "  "},
    RejectedRow{"Comma", "1,5"},
    RejectedRow{"ExponentOnly", "e5"},
    RejectedRow{"BlankInside", "1 .5"},
    RejectedRow{"TextAfterExponent", "1e5x"},
    RejectedRow{"TwoExponents", "1e1e1"},
    RejectedRow{"DoubleSign", "--1"},
    RejectedRow{"Infinity", "inf"},
    RejectedRow{"Hex", "0x10"},
    RejectedRow{"TwoSeparators", "1.2.3"},
    RejectedRow{"BeyondExtendedRange", "1e5000"},
    // 2^64 + 5: an exponent that wrapped around the word would read as 5.
    RejectedRow{"ExponentPastTheWordSize", "1e18446744073709551621"}),
    testing_support::RowName());

// These texts fit the extended range but exceed DBL_MAX, so they throw FloatingPointError with
// Overflow rather than ConversionError. The first text is 1 followed by 309 zeros, which is 1e309.
TEST(TextToDecimal, BeyondTheDoubleRangeIsAnOverflow)
{
    for (const std::string& text : {"1" + std::string(309, '0'), std::string("-2e308"), std::string("1e4000")}) {
        try {
            TextToDecimal(text);
            FAIL() << "accepted " << text.substr(0, 20);
        } catch (const FloatingPointError& e) {
            EXPECT_EQ(e.fault(), FloatFault::Overflow);
            EXPECT_STREQ(e.what(), "Floating point overflow");
        }
    }
}

// 1 + 2^-53 + 2^-64 lies above the halfway point between 1 and the next
// double, but exactly halfway between two extended values; it rounds to the
// even one, 1 + 2^-53, which then rounds to the even double: 1.
const std::string ExtendedHalfway = "1.0000000000000001110765125711399292640635394491255283355712890625";

TEST(TextToDecimal, RoundsThroughExtendedPrecision)
{
    // Rounding straight to double would give 1 + 2^-52, because the value lies above that
    // midpoint. The expected 1.0 requires rounding to 64 bits first.
    EXPECT_EQ(TextToDecimal(ExtendedHalfway), 1.0);
}

TEST(TextToDecimal, DigitsBeyondTheKeptOnesStillRound)
{
    // A nonzero digit far behind lifts the value above the extended halfway
    // point, so it rounds up twice.
    EXPECT_EQ(TextToDecimal(ExtendedHalfway + std::string(6000, '0') + "1"), 1.0000000000000002);
    // Trailing zeros add nothing, so the value stays exactly on the extended tie and rounds down
    // as before.
    EXPECT_EQ(TextToDecimal(ExtendedHalfway + std::string(6000, '0')), 1.0);
}

TEST(TextToDecimal, MegabyteTextsConvertOrFail)
{
    // 2^20 sevens read as an integer part give about 7.8e1048575, far past the extended range.
    // After "0." they give 0.777…, which rounds to a double.
    const std::string digits(1 << 20, '7');
    EXPECT_THROW(TextToDecimal(digits), ConversionError); // beyond the extended range
    EXPECT_EQ(TextToDecimal("0." + digits), 0.7777777777777778);
    EXPECT_THROW(TextToDecimal(digits + "x"), ConversionError);
    EXPECT_THROW(TextToInteger(digits), ConversionError);
    // A million leading zeros do not count against the integer's digit limit, so the text still
    // reads as 9.
    EXPECT_EQ(TextToInteger(std::string(1 << 20, '0') + "9"), 9);
}

TEST(NumberText, IgnoresTheProcessLocale)
{
    // setlocale returns null when the locale is not installed. The ASSERT stops the test there
    // instead of letting it pass under the C locale, where a comma is never a separator anyway.
    ASSERT_NE(std::setlocale(LC_ALL, "sk_SK.UTF-8"), nullptr)
        << "the sk_SK.UTF-8 locale is missing (scripts/install-deps.sh makes it)";
    EXPECT_EQ(TextToDecimal("0.12"), 0.12);
    EXPECT_THROW(TextToDecimal("0,12"), ConversionError);
    // Restores the C locale so that later tests in the same process do not run under the Slovak
    // one.
    std::setlocale(LC_ALL, "C");
}

} // namespace
} // namespace nelin

namespace nelin {
namespace {

struct QuotedRow {
    const char* name;
    std::string text;
    std::string quoted;
};

class Quoted : public testing::TestWithParam<QuotedRow> {};

TEST_P(Quoted, ShowsEveryCharacterOrShortensInTheMiddle)
{
    EXPECT_EQ(QuotedText(GetParam().text), GetParam().quoted);
}

const std::string A150(150, 'a');
const std::string Z150(150, 'z');
// 150 copies of a two-byte UTF-8 character make 300 bytes, so a cut by bytes would differ from a
// cut by characters.
const std::string Wide150 = [] {
    std::string text;
    for (int i = 0; i < 150; ++i) text += "ž";
    return text;
}();

// Up to 300 characters pass unchanged. At 301 or more, the first and last 150 are kept with U+2026
// between them. NUL shows as U+2400 and counts as one character, so NulInAShortenedText keeps the
// first NUL plus 149 ones at each end.
INSTANTIATE_TEST_SUITE_P(Table, Quoted, testing::Values(
    QuotedRow{"Plain", "0.1x", "0.1x"},
    QuotedRow{"Empty", "", ""},
    QuotedRow{"NulShownVisibly", std::string("0.1\0" "0005", 8), "0.1\u24000005"},
    QuotedRow{"ExactlyAtTheLimit", A150 + Z150, A150 + Z150},
    QuotedRow{"OneOverTheLimit", A150 + "m" + Z150, A150 + "\u2026" + Z150},
    QuotedRow{"HugeText", A150 + std::string(10'000'000, '5') + Z150, A150 + "\u2026" + Z150},
    // Cut at whole characters, counted as characters, not bytes.
    QuotedRow{"TwoByteCharacters", Wide150 + "m" + Wide150, Wide150 + "\u2026" + Wide150},
    QuotedRow{"NulInAShortenedText", std::string(1, '\0') + std::string(400, '1') + std::string(1, '\0'),
              "\u2400" + std::string(149, '1') + "\u2026" + std::string(149, '1') + "\u2400"}
), testing_support::RowName{});

TEST(Quoted, ConversionMessagesCarryTheWholeText)
{
    const std::string nul("0.1\0" "0005", 8);
    // Two million and one characters, invalid for both parsers, so each message must carry the
    // shortened form from QuotedText.
    const std::string huge = "1" + std::string(2'000'000, 'x');
    for (const std::string& text : {nul, huge}) {
        try {
            TextToDecimal(text);
            ADD_FAILURE();
        } catch (const ConversionError& e) {
            // The decimal and integer messages differ only in their final words and quote the same
            // text.
            EXPECT_EQ(e.what(), "'" + QuotedText(text) + "' is not a valid floating point value");
        }
        try {
            TextToInteger(text);
            ADD_FAILURE();
        } catch (const ConversionError& e) {
            EXPECT_EQ(e.what(), "'" + QuotedText(text) + "' is not a valid integer value");
        }
    }
}

} // namespace
} // namespace nelin
