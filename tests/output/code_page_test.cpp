// The saved log's code page, written by nelin's own table so that every
// build (the page's WebAssembly too) gives the same bytes: checked against
// the C library's converter for every character and for broken UTF-8.
#include "output/log_file.h"
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>
#include <string>

namespace nelin {
namespace {

// What glibc's iconv makes of the text, with "?" for each character it
// cannot convert and for each broken sequence, as many bytes as its lead
// byte announces.
std::string ByIconv(std::string_view utf8)
{
    iconv_t converter = ::iconv_open("WINDOWS-1250", "UTF-8");
    std::string out(utf8.size(), '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size(), outLeft = out.size();
    char* next = out.data();
    while (inLeft > 0) {
        if (::iconv(converter, &in, &inLeft, &next, &outLeft) != static_cast<std::size_t>(-1)) break;
        const auto lead = static_cast<unsigned char>(*in);
        std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        length = std::min(length, inLeft);
        in += length;
        inLeft -= length;
        *next++ = '?';
        --outLeft;
    }
    ::iconv_close(converter);
    out.resize(static_cast<std::size_t>(next - out.data()));
    return out;
}

std::string Utf8(char32_t c)
{
    std::string text;
    AppendUtf8(text, c);
    return text;
}

TEST(CodePage1250, EveryCharacterAsTheCLibraryConvertsIt)
{
    std::size_t differ = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string text = Utf8(c);
        if (ToCodePage1250(text) != ByIconv(text) && ++differ <= 5) ADD_FAILURE() << "U+" << std::hex << unsigned(c);
    }
    EXPECT_EQ(differ, 0u);
    EXPECT_EQ(ToCodePage1250("Výstup š € \xF0\x9F\x98\x80 \xD7\xA9 e\xCC\x81 \xF3\xA0\x80\x81."),
              "V\xFDstup \x9A \x80 ? ? e? .");
}

TEST(CodePage1250, BrokenUtf8AsTheCLibraryTakesIt)
{
    for (const std::string& broken :
         {std::string("a\xC3"), std::string("a\xC3" "b"), std::string("\xE2\x82" "A" "bc"), std::string("\xC0\x80z"),
          std::string("\xED\xA0\x80z"), std::string("\xF4\x90\x80\x80z"), std::string("\xF5\x80\x80\x80z"),
          std::string("\x80\xBFz"), std::string("\xFF\xFEz"), std::string("\xE2\x82"), std::string("\xF0\x9F\x98")}) {
        EXPECT_EQ(ToCodePage1250(broken), ByIconv(broken)) << testing::PrintToString(broken);
    }
}

} // namespace
} // namespace nelin
