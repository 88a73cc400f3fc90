#include "platform/decimal_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace nelin {
namespace {

// |x| with `precision` decimals, in scientific or fixed notation.
char* Write(char* out, std::size_t size, double x, int precision, bool scientific)
{
#if defined(__cpp_lib_to_chars)
    const std::chars_format format = scientific ? std::chars_format::scientific : std::chars_format::fixed;
    return std::to_chars(out, out + size, std::fabs(x), format, precision).ptr;
#else
    const int written = std::snprintf(out, size, scientific ? "%.*e" : "%.*f", precision, std::fabs(x));
    // printf writes the locale's decimal separator; the texts want ".".
    for (int i = 0; i < written; ++i) {
        const char c = out[i];
        if (!(c >= '0' && c <= '9') && c != 'e' && c != '+' && c != '-') out[i] = '.';
    }
    return out + written;
#endif
}

} // namespace

char* WriteScientific(char* out, std::size_t size, double x, int digits)
{
    return Write(out, size, x, digits, true);
}

char* WriteFixed(char* out, std::size_t size, double x, int decimals)
{
    return Write(out, size, x, decimals, false);
}

} // namespace nelin
