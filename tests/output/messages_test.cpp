/*
 * Tests two message helpers. ErrorBoxText adds a full stop to a message unless the message is
 * empty or ends in punctuation, a quote or a blank. ToCodePage1250 turns UTF-8 text into code page
 * 1250 bytes and writes "?" for each character the page lacks and for a cut-off UTF-8 sequence.
 */
#include "output/log_file.h"
#include "output/messages.h"

#include <gtest/gtest.h>

namespace nelin {
namespace {

TEST(ErrorBoxText, AddsAFullStopUnlessTheMessageEndsInPunctuation)
{
    struct Row { const char* message; const char* text; };
    // ')', '.', '!', '"' and a trailing blank leave the message as it is. A letter outside ASCII,
    // such as ľ, still gets the stop.
    for (const Row& row : {Row{"Floating point overflow", "Floating point overflow."},
                           Row{"", ""},
                           Row{"Hodnota parametra je mimo rozsah!", "Hodnota parametra je mimo rozsah!"},
                           Row{"'' is not a valid floating point value", "'' is not a valid floating point value."},
                           Row{"ends in (x)", "ends in (x)"},
                           Row{"ends in a stop.", "ends in a stop."},
                           Row{"ends in a blank ", "ends in a blank "},
                           Row{"končí písmenom ľ", "končí písmenom ľ."},
                           Row{"quoted \"", "quoted \""}}) {
        EXPECT_EQ(ErrorBoxText(row.message), row.text);
    }
}

TEST(CodePage1250, EncodesTheLogsLetters)
{
    EXPECT_EQ(ToCodePage1250("čľťóý"), "\xE8\xBE\x9D\xF3\xFD");
    EXPECT_EQ(ToCodePage1250("„Ulož“ „Vykresli”"), "\x84Ulo\x9E\x93 \x84Vykresli\x94");
    EXPECT_EQ(ToCodePage1250("0.0001  -3E-5\r\n"), "0.0001  -3E-5\r\n");
    EXPECT_EQ(ToCodePage1250(""), "");
}

TEST(CodePage1250, WritesAQuestionMarkForWhatItLacks)
{
    EXPECT_EQ(ToCodePage1250("a€b"), "a\x80" "b"); // the euro sign is in the code page
    // A CJK character, a four-byte emoji and U+2028 each become a single "?".
    EXPECT_EQ(ToCodePage1250("x中y😀z\u2028"), "x?y?z?");
    // A lead byte with nothing after it becomes one "?".
    EXPECT_EQ(ToCodePage1250("broken \xC3"), "broken ?");
}

} // namespace
} // namespace nelin
