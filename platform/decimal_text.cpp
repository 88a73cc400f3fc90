#include "platform/decimal_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace nelin {
namespace {

#if !defined(__cpp_lib_to_chars)
// printf writes the locale's decimal separator; the texts want ".".
char* WithPoint(char* out, int written)
{
    for (int i = 0; i < written; ++i) {
        const char c = out[i];
        if (!(c >= '0' && c <= '9') && c != 'e' && c != '+' && c != '-') out[i] = '.';
    }
    return out + written;
}
#endif

} // namespace

char* WriteScientific(char* out, std::size_t size, double x, int digits)
{
#if defined(__cpp_lib_to_chars)
    return std::to_chars(out, out + size, std::fabs(x), std::chars_format::scientific, digits).ptr;
#else
    return WithPoint(out, std::snprintf(out, size, "%.*e", digits, std::fabs(x)));
#endif
}

char* WriteFixed(char* out, std::size_t size, double x, int decimals)
{
#if defined(__cpp_lib_to_chars)
    return std::to_chars(out, out + size, std::fabs(x), std::chars_format::fixed, decimals).ptr;
#else
    return WithPoint(out, std::snprintf(out, size, "%.*f", decimals, std::fabs(x)));
#endif
}

} // namespace nelin
