#pragma once
// The x87 80-bit extended format in software, for targets whose long double
// is another format (WebAssembly's is IEEE quad): a 64-bit significand with
// its integer bit, a 15-bit exponent with gradual underflow, and every
// operation rounded to nearest, ties to even, exactly as the x87 rounds with
// its precision set to 64 bits. The numerics give the same bits everywhere.

#include <cstdint>
#include <string_view>

namespace nelin {

class SoftExtended {
public:
    constexpr SoftExtended() = default;
    // Exact: every double and every 64-bit integer is an extended value.
    SoftExtended(double x); // NOLINT: as long double converts
    SoftExtended(int x) : SoftExtended(static_cast<std::int64_t>(x)) {} // NOLINT
    SoftExtended(std::int64_t x);                                         // NOLINT
    SoftExtended(std::uint64_t x);                                        // NOLINT

    // Rounded to the nearest double, ties to even; beyond its range an
    // infinity, below it a subnormal or zero.
    explicit operator double() const;

    friend SoftExtended operator+(SoftExtended a, SoftExtended b);
    friend SoftExtended operator-(SoftExtended a, SoftExtended b);
    friend SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend SoftExtended operator/(SoftExtended a, SoftExtended b);
    friend SoftExtended operator-(SoftExtended a);
    friend bool operator==(SoftExtended a, SoftExtended b);
    friend bool operator<(SoftExtended a, SoftExtended b);
    friend bool operator!=(SoftExtended a, SoftExtended b) { return !(a == b); }
    friend bool operator>(SoftExtended a, SoftExtended b) { return b < a; }
    friend bool operator<=(SoftExtended a, SoftExtended b) { return a < b || a == b; }
    friend bool operator>=(SoftExtended a, SoftExtended b) { return b < a || a == b; }
    SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }

    // The decimal number 0.<digits> x 10^scale (digits without leading
    // zeros, at most a few thousand) rounded to the nearest extended value.
    static SoftExtended FromDecimal(std::string_view digits, long long scale);

    // The parts of the format: sign, biased exponent (0 ... 0x7FFF) and the
    // significand with its integer bit.
    bool Negative() const { return negative_; }
    int BiasedExponent() const;
    std::uint64_t Significand() const { return significand_; }
    static SoftExtended FromParts(bool negative, int biasedExponent, std::uint64_t significand);

    bool IsNan() const { return kind_ == Kind::Nan; }
    bool IsInfinite() const { return kind_ == Kind::Infinite; }

private:
    enum class Kind : std::uint8_t { Finite, Infinite, Nan };
    // A finite value is significand_ x 2^(exponent_ - 63); significand_ has
    // its top bit set unless the value is zero or subnormal.
    bool negative_ = false;
    Kind kind_ = Kind::Finite;
    std::int32_t exponent_ = MinExponent;
    std::uint64_t significand_ = 0;

    static constexpr std::int32_t MinExponent = -16382;
    static constexpr std::int32_t MaxExponent = 16383;

    friend struct SoftExtendedRounding;
};

SoftExtended Abs(SoftExtended x);

} // namespace nelin
