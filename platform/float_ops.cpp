#include "platform/float_ops.h"

#include <cstring>
#include <locale.h>
#include <string>

namespace nelin {

#if LDBL_MANT_DIG == 64 && !defined(NELIN_SOFT_EXTENDED)

Extended ExtendedFromDecimal(std::string_view digits, long long scale)
{
    // The "C" locale, so that strtold reads "." whatever the process locale is.
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string text = "0." + std::string(digits) + "e" + std::to_string(scale);
    return strtold_l(text.c_str(), nullptr, classic);
}

std::int64_t NearestInteger(Extended q)
{
    // For |q| < 2^62, adding 1.5 * 2^63 gives a sum whose unit in the last
    // place is 1, so the addition rounds q, and the sum's explicit 64-bit
    // significand, the first eight bytes of the format, holds 1.5 * 2^63
    // plus the rounded magnitude. Far cheaper than llrint, and than a
    // conversion that switches the x87 rounding mode.
    constexpr std::uint64_t Shift = 3ull << 62;
    constexpr Extended Two62 = 4611686018427387904.0L;
    if (!(std::fabs(q) < Two62)) return std::llrint(q); // ties to even in the default rounding mode
    const Extended sum = std::fabs(q) + static_cast<Extended>(Shift);
    std::uint64_t significand = 0;
    std::memcpy(&significand, &sum, sizeof significand);
    const auto magnitude = static_cast<std::int64_t>(significand - Shift);
    return q < 0 ? -magnitude : magnitude;
}

#else

Extended ExtendedFromDecimal(std::string_view digits, long long scale)
{
    return SoftExtended::FromDecimal(digits, scale);
}

std::int64_t NearestInteger(Extended q)
{
    // The significand holds the value as an integer shifted left by
    // 63 - exponent; below 1/2 it rounds to zero.
    const int exponent = q.BiasedExponent() - 16383;
    if (exponent < -1) return 0;
    const int shift = 63 - exponent;
    const std::uint64_t significand = q.Significand();
    std::uint64_t magnitude = shift >= 64 ? 0 : significand >> shift;
    const std::uint64_t rest = shift >= 64 ? significand : significand & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (magnitude & 1) != 0)) ++magnitude;
    const auto value = static_cast<std::int64_t>(magnitude);
    return q.Negative() ? -value : value;
}

#endif

} // namespace nelin
