#pragma once
// The x87 80-bit extended format in software, for targets whose long double
// is another format (WebAssembly's is IEEE quad): a 64-bit significand with
// its integer bit, a 15-bit exponent with gradual underflow, and every
// operation rounded to nearest, ties to even, exactly as the x87 rounds with
// its precision set to 64 bits. The numerics give the same bits everywhere.

#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace nelin {

class SoftExtended {
public:
    constexpr SoftExtended() = default;
    // Exact: every double and every 64-bit integer is an extended value.
    // Inline for the normal doubles, which every formula starts from.
    SoftExtended(double x) // NOLINT: as long double converts
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &x, sizeof bits);
        const auto field = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
        if (field == 0 || field == 0x7FF) {
            *this = FromOtherDouble(bits);
            return;
        }
        negative_ = (bits >> 63) != 0;
        exponent_ = field - 1023;
        significand_ = ((bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52)) << 11;
    }
    SoftExtended(int x) : SoftExtended(static_cast<double>(x)) {} // NOLINT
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

    // *this * factor; for a positive power of two and a normal value whose
    // product stays normal, exact, so only the exponent changes.
    SoftExtended Scaled(double factor) const;

    // The decimal number 0.<digits> x 10^scale (digits without leading
    // zeros, at most a few thousand) rounded to the nearest extended value.
    static SoftExtended FromDecimal(std::string_view digits, long long scale);

    // The parts of the format: sign, biased exponent (0 ... 0x7FFF) and the
    // significand with its integer bit.
    bool Negative() const { return negative_; }
    int BiasedExponent() const;
    std::uint64_t Significand() const { return significand_; }
    static SoftExtended FromParts(bool negative, int biasedExponent, std::uint64_t significand);

    bool IsNan() const { return !IsFinite() && significand_ != InfinitySignificand; }
    bool IsZero() const { return IsFinite() && significand_ == 0; }
    bool IsInfinite() const { return !IsFinite() && significand_ == InfinitySignificand; }

private:
    bool IsFinite() const { return exponent_ <= MaxExponent; }

    // Zeros, subnormals, infinities and NaNs, from a double's bits.
    static SoftExtended FromOtherDouble(std::uint64_t bits);
    // A double from the parts of what is not a normal double.
    static double ToDoubleSlow(bool negative, std::int32_t exponent, std::uint64_t significand);

    static constexpr std::int32_t MinExponent = -16382;
    static constexpr std::int32_t MaxExponent = 16383;
    static constexpr std::uint64_t InfinitySignificand = std::uint64_t{1} << 63;

    // A finite value is significand_ x 2^(exponent_ - 63); significand_ has
    // its top bit set unless the value is zero or subnormal. Infinities and
    // NaNs have the exponent above the largest, as the format has, and the
    // significands 1.0 and 1.1 (binary). Three scalars, no more: a compiler
    // keeps such a value in registers where it is a struct of them.
    std::uint64_t significand_ = 0;
    std::int32_t exponent_ = MinExponent;
    bool negative_ = false;

    friend struct SoftExtendedRounding;
};

// The arithmetic, in the header so that the compiler may inline it where
// it pays: the integrator's formulas are hundreds of these a step.
namespace soft_detail {

inline constexpr std::uint64_t TopBit = std::uint64_t{1} << 63;

// A 128-bit unsigned number as two 64-bit words. WebAssembly has 64-bit
// integers but not 128-bit ones: its compilers turn shifts, products and
// quotients of unsigned __int128 into calls of general library routines,
// which the operations below would spend most of their time in.
struct U128 {
    std::uint64_t hi = 0, lo = 0;
};

inline bool IsZero128(U128 x)
{
    return (x.hi | x.lo) == 0;
}

inline int LeadingZeros(U128 x)
{
    if (x.hi != 0) return __builtin_clzll(x.hi);
    return x.lo != 0 ? 64 + __builtin_clzll(x.lo) : 128;
}

// x shifted left by n, 0 <= n < 128.
inline U128 ShiftLeft(U128 x, int n)
{
    if (n == 0) return x;
    if (n >= 64) return {x.lo << (n - 64), 0};
    return {(x.hi << n) | (x.lo >> (64 - n)), x.lo << n};
}

// x shifted right by n, every bit shifted out kept as a set last bit, so
// that an inexact result never lies on a rounding boundary.
inline U128 ShiftRightSticky(U128 x, std::int64_t n)
{
    if (n <= 0) return x;
    if (n >= 128) return {0, IsZero128(x) ? 0u : 1u};
    U128 r;
    bool lost = false;
    if (n >= 64) {
        const int m = static_cast<int>(n - 64);
        lost = x.lo != 0 || (m != 0 && (x.hi << (64 - m)) != 0);
        r = {0, x.hi >> m};
    } else {
        const int m = static_cast<int>(n);
        lost = (x.lo << (64 - m)) != 0;
        r = {x.hi >> m, (x.lo >> m) | (x.hi << (64 - m))};
    }
    r.lo |= lost ? 1u : 0u;
    return r;
}

inline U128 Add128(U128 a, U128 b)
{
    const std::uint64_t lo = a.lo + b.lo;
    return {a.hi + b.hi + (lo < a.lo ? 1u : 0u), lo};
}

inline U128 Subtract128(U128 a, U128 b) // a >= b
{
    return {a.hi - b.hi - (a.lo < b.lo ? 1u : 0u), a.lo - b.lo};
}

inline bool Less128(U128 a, U128 b)
{
    return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo;
}

// The full product of two 64-bit numbers from four 32-bit ones.
inline U128 Product(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu)};
}

// (high x 2^64 + low) / divisor for high < divisor and a divisor with its
// top bit set, in two 32-bit digits (Knuth's algorithm D as Hacker's
// Delight writes it); the remainder in `remainder`.
inline std::uint64_t Quotient(std::uint64_t high, std::uint64_t low, std::uint64_t divisor, std::uint64_t& remainder)
{
    constexpr std::uint64_t Base = std::uint64_t{1} << 32;
    const std::uint64_t v1 = divisor >> 32, v0 = divisor & 0xFFFFFFFFu;
    const std::uint64_t u1 = low >> 32, u0 = low & 0xFFFFFFFFu;
    std::uint64_t q1 = high / v1, rest = high - q1 * v1;
    while (q1 >= Base || q1 * v0 > ((rest << 32) | u1)) {
        --q1;
        rest += v1;
        if (rest >= Base) break;
    }
    const std::uint64_t middle = (high << 32) + u1 - q1 * divisor;
    std::uint64_t q0 = middle / v1;
    rest = middle - q0 * v1;
    while (q0 >= Base || q0 * v0 > ((rest << 32) | u0)) {
        --q0;
        rest += v1;
        if (rest >= Base) break;
    }
    remainder = (middle << 32) + u0 - q0 * divisor;
    return (q1 << 32) | q0;
}

// floor((2^128 - 1) / divisor) - 2^64 for a divisor with its top bit set:
// what QuotientByReciprocal divides by.
inline std::uint64_t Reciprocal(std::uint64_t divisor)
{
    std::uint64_t remainder = 0;
    return Quotient(~divisor, ~std::uint64_t{0}, divisor, remainder);
}

// Quotient's result and remainder from the divisor's reciprocal: two
// products and two corrections instead of two long divisions (Moller and
// Granlund, "Improved division by invariant integers", algorithm 4).
inline std::uint64_t QuotientByReciprocal(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                          std::uint64_t reciprocal, std::uint64_t& remainder)
{
    const U128 q = Add128(Product(reciprocal, high), U128{high, low});
    std::uint64_t quotient = q.hi + 1;
    std::uint64_t rest = low - quotient * divisor;
    if (rest > q.lo) {
        --quotient;
        rest += divisor;
    }
    if (rest >= divisor) {
        ++quotient;
        rest -= divisor;
    }
    remainder = rest;
    return quotient;
}

} // namespace soft_detail

// A divisor made once for many divisions, such as a run's step: a quotient
// by it has the bits of one by its value, worked out from the reciprocal of
// its significand by multiplications instead of a long division.
class SoftDivisor {
public:
    explicit SoftDivisor(SoftExtended value);
    const SoftExtended& Value() const { return value_; }
    friend SoftExtended operator/(SoftExtended a, const SoftDivisor& b);

private:
    SoftExtended value_;
    std::uint64_t reciprocal_ = 0; // of a normal value's significand
    friend struct SoftExtendedRounding;
};

// Rounds p x 2^e (p's last bit sticky) to the format: normalizes, underflows
// gradually below the smallest normal exponent, rounds to 64 bits to
// nearest with ties to even, and overflows to infinity.
struct SoftExtendedRounding {
    using U128 = soft_detail::U128;
    static SoftExtended Pack(bool negative, U128 p, std::int64_t e)
    {
        if (soft_detail::IsZero128(p)) return Make(negative, SoftExtended::MinExponent, 0);
        const int shift = soft_detail::LeadingZeros(p);
        p = soft_detail::ShiftLeft(p, shift);
        std::int64_t exponent = e - shift + 127; // p is now in [2^127, 2^128)
        if (exponent < SoftExtended::MinExponent) {
            p = soft_detail::ShiftRightSticky(p, SoftExtended::MinExponent - exponent);
            exponent = SoftExtended::MinExponent;
        }
        return Round(negative, p.hi, p.lo, exponent);
    }

    static SoftExtended Pack(bool negative, std::uint64_t p, std::int64_t e) { return Pack(negative, U128{0, p}, e); }

    // The value with significand rounded from `significand` and the bits below it,
    // `rest`, at an exponent the format can hold but for overflow.
    static SoftExtended Round(bool negative, std::uint64_t significand, std::uint64_t rest, std::int64_t exponent)
    {
        // Up when the rest is more than half the last place, or exactly half
        // and the significand odd: one comparison with half, less one when
        // the significand is odd. Without a branch, as which way it goes is
        // a coin's toss that a processor cannot predict.
        const std::uint64_t up = static_cast<std::uint64_t>(rest > soft_detail::TopBit - (significand & 1));
        significand += up;
        if (significand < up) { // carried out of the top
            significand = soft_detail::TopBit;
            ++exponent;
        }
        if (exponent > SoftExtended::MaxExponent) return Infinity(negative);
        return Make(negative, static_cast<std::int32_t>(exponent), significand);
    }

    static SoftExtended Infinity(bool negative)
    {
        return Make(negative, SoftExtended::MaxExponent + 1, SoftExtended::InfinitySignificand);
    }

    // The x87's default NaN, "real indefinite": negative, quiet.
    static SoftExtended Nan()
    {
        return Make(true, SoftExtended::MaxExponent + 1, soft_detail::TopBit | (soft_detail::TopBit >> 1));
    }

    // Finite, nonzero and normal: the operands the fast paths take.
    static bool IsNormal(const SoftExtended& x)
    {
        return x.IsFinite() && (x.significand_ & soft_detail::TopBit) != 0;
    }

    // The operations: a path for normal operands and results, inlined where
    // the formulas are, and beside it one out of line for all the rest.
    // The paths out of line take the parts of the operands, not the
    // operands: a value whose address went to a call would be kept in
    // memory on the inlined path too.
    [[gnu::always_inline]] static SoftExtended Add(const SoftExtended& a, const SoftExtended& b, bool subtract)
    {
        const bool bNegative = b.negative_ != subtract;
        SoftExtended sum;
        if (IsNormal(a) && IsNormal(b) && AddNormal(a, b, bNegative, sum)) return sum;
        return AddAny(a.negative_, a.exponent_, a.significand_, bNegative, b.exponent_, b.significand_);
    }

    static SoftExtended Make(bool negative, std::int32_t exponent, std::uint64_t significand)
    {
        SoftExtended r;
        r.negative_ = negative;
        r.exponent_ = exponent;
        r.significand_ = significand;
        return r;
    }

    // The sum of two normal operands, the integrator's every addition, in
    // 64-bit words: the larger one's significand, and below it the 64 bits
    // that the smaller one reaches past it (their last bit sticky when it
    // reaches further). False for a result below the normal range, which
    // AddAny takes. y's sign is yNegative.
    [[gnu::always_inline]] static bool AddNormal(const SoftExtended& x, const SoftExtended& y, bool yNegative,
                                                 SoftExtended& result)
    {
        using soft_detail::TopBit;
        // a is the larger in magnitude, b the other.
        const bool xFirst = x.exponent_ > y.exponent_ || (x.exponent_ == y.exponent_ && x.significand_ >= y.significand_);
        const std::int32_t ea = xFirst ? x.exponent_ : y.exponent_, eb = xFirst ? y.exponent_ : x.exponent_;
        const std::uint64_t sa = xFirst ? x.significand_ : y.significand_, sb = xFirst ? y.significand_ : x.significand_;
        const bool na = xFirst ? x.negative_ : yNegative, nb = xFirst ? yNegative : x.negative_;
        const auto d = static_cast<std::uint32_t>(ea - eb);
        std::uint64_t low = 0, rest = 0; // b's significand shifted right by d
        if (d == 0) {
            low = sb;
        } else if (d < 64) {
            low = sb >> d;
            rest = sb << (64 - d);
        } else if (d < 128) {
            rest = sb >> (d - 64);
            rest |= d > 64 && (sb << (128 - d)) != 0 ? 1u : 0u;
        } else {
            rest = 1;
        }
        std::int64_t exponent = ea;
        if (na == nb) {
            std::uint64_t sum = sa + low;
            if (sum < low) { // carried into a 65th bit
                rest = (rest >> 1) | (rest & 1) | (sum << 63);
                sum = (sum >> 1) | TopBit;
                ++exponent;
            }
            result = Round(na, sum, rest, exponent);
            return true;
        }
        // |a| >= |b|: the difference is exact in the two words and keeps the
        // sign of a; below it only a sticky bit when b reached past them.
        std::uint64_t high = sa - low - (rest != 0 ? 1u : 0u);
        rest = 0 - rest;
        if ((high | rest) == 0) {
            result = SoftExtended(); // an exact zero is positive
            return true;
        }
        if ((high & TopBit) == 0) {
            const int shift = soft_detail::LeadingZeros({high, rest});
            exponent -= shift;
            if (exponent < SoftExtended::MinExponent) return false;
            const soft_detail::U128 p = soft_detail::ShiftLeft({high, rest}, shift);
            high = p.hi;
            rest = p.lo;
        }
        result = Round(na, high, rest, exponent);
        return true;
    }

    [[gnu::noinline]] static SoftExtended AddAny(bool aNegative, std::int32_t aExponent, std::uint64_t aSignificand,
                                                    bool bNegative, std::int32_t bExponent, std::uint64_t bSignificand)
    {
        const SoftExtended a = Make(aNegative, aExponent, aSignificand), b = Make(bNegative, bExponent, bSignificand);
        if (!IsNormal(a) || !IsNormal(b)) {
            if (a.IsNan() || b.IsNan()) return Nan();
            if (a.IsInfinite() || b.IsInfinite()) {
                if (a.IsInfinite() && b.IsInfinite() && a.negative_ != b.negative_) return Nan();
                return a.IsInfinite() ? a : b;
            }
            if (a.IsZero() && b.IsZero()) {
                SoftExtended zero;
                zero.negative_ = a.negative_ && b.negative_;
                return zero;
            }
            if (a.IsZero()) return b;
            if (b.IsZero()) return a;
        }
        // Each as p x 2^e with its significand at bits 126 ... 63 of p, so
        // that a sum cannot overflow and a difference keeps 63 bits more.
        U128 pa{a.significand_ >> 1, a.significand_ << 63}, pb{b.significand_ >> 1, b.significand_ << 63};
        std::int64_t ea = std::int64_t{a.exponent_} - 126, eb = std::int64_t{b.exponent_} - 126;
        bool na = a.negative_, nb = b.negative_;
        if (ea < eb) {
            std::swap(pa, pb);
            std::swap(ea, eb);
            std::swap(na, nb);
        }
        pb = soft_detail::ShiftRightSticky(pb, ea - eb);
        if (na == nb) return Pack(na, soft_detail::Add128(pa, pb), ea);
        if (pa.hi == pb.hi && pa.lo == pb.lo) return SoftExtended(); // an exact zero is positive
        return soft_detail::Less128(pb, pa) ? Pack(na, soft_detail::Subtract128(pa, pb), ea) : Pack(nb, soft_detail::Subtract128(pb, pa), ea);
    }

    [[gnu::always_inline]] static SoftExtended Multiply(const SoftExtended& a, const SoftExtended& b)
    {
        if (IsNormal(a) && IsNormal(b)) {
            // The product of two significands with their top bits set lies
            // in [2^126, 2^128): at most one bit to normalize.
            U128 p = soft_detail::Product(a.significand_, b.significand_);
            // Shifted by that bit without a branch: either way is as likely.
            const std::uint64_t shift = 1 - (p.hi >> 63);
            p = {(p.hi << shift) | ((p.lo >> 63) & shift), p.lo << shift};
            const std::int64_t exponent = std::int64_t{a.exponent_} + b.exponent_ + 1 - static_cast<std::int64_t>(shift);
            if (exponent >= SoftExtended::MinExponent) return Round(a.negative_ != b.negative_, p.hi, p.lo, exponent);
        }
        return MultiplyAny(a.negative_, a.exponent_, a.significand_, b.negative_, b.exponent_, b.significand_);
    }

    [[gnu::noinline]] static SoftExtended MultiplyAny(bool aNegative, std::int32_t aExponent, std::uint64_t aSignificand,
                                                    bool bNegative, std::int32_t bExponent, std::uint64_t bSignificand)
    {
        const SoftExtended a = Make(aNegative, aExponent, aSignificand), b = Make(bNegative, bExponent, bSignificand);
        const bool negative = a.negative_ != b.negative_;
        if (a.IsNan() || b.IsNan()) return Nan();
        if (a.IsInfinite() || b.IsInfinite()) {
            if (a.IsZero() || b.IsZero()) return Nan();
            return Infinity(negative);
        }
        return Pack(negative, soft_detail::Product(a.significand_, b.significand_), std::int64_t{a.exponent_} + b.exponent_ - 126);
    }

    [[gnu::always_inline]] static SoftExtended Divide(const SoftExtended& a, const SoftExtended& b)
    {
        return DivideWith(a, b, [&b](std::uint64_t high, std::uint64_t& remainder) {
            return soft_detail::Quotient(high, 0, b.significand_, remainder);
        });
    }

    [[gnu::always_inline]] static SoftExtended Divide(const SoftExtended& a, const SoftDivisor& b)
    {
        if (!IsNormal(b.value_)) return Divide(a, b.value_);
        return DivideWith(a, b.value_, [&b](std::uint64_t high, std::uint64_t& remainder) {
            return soft_detail::QuotientByReciprocal(high, 0, b.value_.significand_, b.reciprocal_, remainder);
        });
    }

    // a / b with quotient(high, remainder), the quotient of high x 2^64 by
    // b's significand for high below it.
    template <class Quotient>
    [[gnu::always_inline]] static SoftExtended DivideWith(const SoftExtended& a, const SoftExtended& b, Quotient&& quotient)
    {
        if (IsNormal(a) && IsNormal(b)) {
            // One 64-bit quotient of the significands and its remainder
            // decide the rounding: the quotient of two significands with
            // their top bits set lies in (1/2, 2).
            std::uint64_t remainder = 0, significand = 0, rest = 0;
            std::int64_t exponent = std::int64_t{a.exponent_} - b.exponent_;
            if (a.significand_ >= b.significand_) {
                // In [1, 2): the integer bit, 63 bits of fraction, and the
                // 64th as the top of the rest.
                const std::uint64_t q = quotient(a.significand_ - b.significand_, remainder);
                significand = soft_detail::TopBit | (q >> 1);
                rest = (q << 63) | (remainder != 0 ? 1u : 0u);
            } else {
                // In (1/2, 1): 64 bits of fraction; the remainder against
                // half the divisor says how the rest compares with half.
                significand = quotient(a.significand_, remainder);
                --exponent;
                const std::uint64_t other = b.significand_ - remainder; // 2 x remainder against the divisor
                rest = remainder == 0 ? 0 : remainder > other ? soft_detail::TopBit | 1u : remainder == other ? soft_detail::TopBit : 1u;
            }
            if (exponent >= SoftExtended::MinExponent) return Round(a.negative_ != b.negative_, significand, rest, exponent);
        }
        return DivideAny(a.negative_, a.exponent_, a.significand_, b.negative_, b.exponent_, b.significand_);
    }

    [[gnu::noinline]] static SoftExtended DivideAny(bool aNegative, std::int32_t aExponent, std::uint64_t aSignificand,
                                                    bool bNegative, std::int32_t bExponent, std::uint64_t bSignificand)
    {
        const SoftExtended a = Make(aNegative, aExponent, aSignificand), b = Make(bNegative, bExponent, bSignificand);
        const bool negative = a.negative_ != b.negative_;
        if (!IsNormal(a) || !IsNormal(b)) {
            if (a.IsNan() || b.IsNan()) return Nan();
            if (a.IsInfinite()) return b.IsInfinite() ? Nan() : Infinity(negative);
            if (b.IsInfinite()) {
                SoftExtended zero;
                zero.negative_ = negative;
                return zero;
            }
            if (b.IsZero()) return a.IsZero() ? Nan() : Infinity(negative);
            if (a.IsZero()) {
                SoftExtended zero;
                zero.negative_ = negative;
                return zero;
            }
        }
        // Subnormal significands are first brought to the top, so that the
        // quotient of two 64-bit numbers with their top bits set lies in
        // (1/2, 2).
        std::uint64_t sa = a.significand_, sb = b.significand_;
        std::int64_t ea = a.exponent_, eb = b.exponent_;
        const int za = __builtin_clzll(sa), zb = __builtin_clzll(sb);
        sa <<= za;
        ea -= za;
        sb <<= zb;
        eb -= zb;
        std::uint64_t remainder = 0;
        if (sa >= sb) {
            // A quotient in [1, 2): its integer bit, then 64 bits more.
            const std::uint64_t q = soft_detail::Quotient(sa - sb, 0, sb, remainder);
            const U128 p{(q >> 1) | soft_detail::TopBit, (q << 63) | (remainder != 0 ? 1u : 0u)};
            return Pack(negative, p, ea - eb - 127);
        }
        const std::uint64_t q1 = soft_detail::Quotient(sa, 0, sb, remainder);
        const std::uint64_t q2 = soft_detail::Quotient(remainder, 0, sb, remainder);
        return Pack(negative, U128{q1, q2 | (remainder != 0 ? 1u : 0u)}, ea - eb - 128);
    }

    static int CompareMagnitude(const SoftExtended& a, const SoftExtended& b)
    {
        // Subnormals share the smallest exponent; infinities have the
        // exponent above the largest.
        if (a.exponent_ != b.exponent_) return a.exponent_ < b.exponent_ ? -1 : 1;
        if (a.significand_ != b.significand_) return a.significand_ < b.significand_ ? -1 : 1;
        return 0;
    }
};

inline SoftExtended::operator double() const
{
    using soft_detail::TopBit;
    // Infinities and NaNs are above the largest exponent.
    if ((significand_ & TopBit) == 0 || exponent_ < -1022 || exponent_ > 1023) {
        return ToDoubleSlow(negative_, exponent_, significand_);
    }
    // A normal double: 53 bits rounded to nearest, ties to even, put
    // together bit by bit. The kept bits with their integer bit are added
    // to the exponent field less one: the integer bit restores it, and a
    // carry out of the top of the significand moves on to the next
    // exponent, past the largest to the bits of infinity, as rounding to
    // nearest overflows.
    std::uint64_t kept = significand_ >> 11;
    const std::uint64_t rest = significand_ & 0x7FF;
    kept += static_cast<std::uint64_t>(rest > 0x400 - (kept & 1)); // above half, or half and odd
    const std::uint64_t bits =
        ((negative_ ? TopBit : 0) | (static_cast<std::uint64_t>(exponent_ + 1022) << 52)) + kept;
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

inline SoftExtended operator-(SoftExtended a)
{
    a.negative_ = !a.negative_;
    return a;
}

inline bool operator==(SoftExtended a, SoftExtended b)
{
    if (a.IsNan() || b.IsNan()) return false;
    if (a.IsZero() && b.IsZero()) return true;
    return a.negative_ == b.negative_ && SoftExtendedRounding::CompareMagnitude(a, b) == 0;
}

inline bool operator<(SoftExtended a, SoftExtended b)
{
    if (a.IsNan() || b.IsNan()) return false;
    if (a.IsZero() && b.IsZero()) return false;
    if (a.negative_ != b.negative_) return a.negative_;
    const int order = SoftExtendedRounding::CompareMagnitude(a, b);
    return a.negative_ ? order > 0 : order < 0;
}

inline SoftExtended Abs(SoftExtended x)
{
    return x.Negative() ? -x : x;
}

inline SoftExtended SoftExtended::Scaled(double factor) const
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &factor, sizeof bits);
    const auto field = static_cast<std::int32_t>(bits >> 52); // the sign bit too: 0 for a positive factor
    const std::int32_t exponent = exponent_ + (field - 1023);
    if ((bits & ((std::uint64_t{1} << 52) - 1)) == 0 && field > 0 && field < 0x7FF &&
        (significand_ & soft_detail::TopBit) != 0 && exponent_ <= MaxExponent && exponent >= MinExponent &&
        exponent <= MaxExponent) {
        SoftExtended r = *this;
        r.exponent_ = exponent;
        return r;
    }
    return *this * SoftExtended(factor);
}

inline int SoftExtended::BiasedExponent() const
{
    if (!IsFinite()) return 0x7FFF;
    if ((significand_ & soft_detail::TopBit) == 0) return 0;
    return exponent_ + 16383;
}

[[gnu::always_inline]] inline SoftExtended operator+(SoftExtended a, SoftExtended b)
{
    return SoftExtendedRounding::Add(a, b, false);
}

[[gnu::always_inline]] inline SoftExtended operator-(SoftExtended a, SoftExtended b)
{
    return SoftExtendedRounding::Add(a, b, true);
}

[[gnu::always_inline]] inline SoftExtended operator*(SoftExtended a, SoftExtended b)
{
    return SoftExtendedRounding::Multiply(a, b);
}

[[gnu::always_inline]] inline SoftExtended operator/(SoftExtended a, SoftExtended b)
{
    return SoftExtendedRounding::Divide(a, b);
}

[[gnu::always_inline]] inline SoftExtended operator/(SoftExtended a, const SoftDivisor& b)
{
    return SoftExtendedRounding::Divide(a, b);
}

// The double nearest the extended value nearest a + b, or a x b, for
// doubles a and b: what the x87 gives rounding the sum or product to 64 bits
// and then to 53. The hardware's doubles round once, straight to 53 bits,
// and give the same double unless the exact result lies within half an
// extended unit of a midpoint between two doubles, where the first rounding
// may land on the midpoint and the second then goes to the even side. So
// the result is formed in doubles with its exact error beside it (Knuth's
// sum, Dekker's product), and taken when the error is that far from half a
// unit of the double; otherwise, and near the ends of the double range, it
// comes from the software format. Either may be an infinity.
// The sums and products below need each double operation rounded to
// double, as SSE2 and WebAssembly round it (not the x87's wider registers).
static_assert(FLT_EVAL_METHOD == 0, "double arithmetic must round to double");

namespace soft_detail {

// Whether the double s, the nearest to s + e (e the exact error, at most half
// a unit of s), is also the double nearest to s + e rounded to 64 bits. So
// it is for a normal s not at the edge of a binade (where the units below
// and above differ) when |e| is below half a unit of s less half an
// extended unit, 2^E (2^-53 - 2^-64) for s in [2^E, 2^(E+1)); and when |e|
// is exactly half a unit, as in a difference of operands a binade apart:
// s + e then has 54 bits, the first rounding keeps it, and both round the
// tie to even alike.
inline bool RoundsOnceAsTwice(double s, double e)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &s, sizeof bits);
    const std::uint64_t field = (bits >> 52) & 0x7FF;
    if (field < 64 || field > 0x7FD || (bits & ((std::uint64_t{1} << 52) - 1)) == 0) return false;
    // 2^(E - 53), and 2^(E - 54) x 0x1.ffc = 2^(E - 53) (1 - 2^-11)
    const std::uint64_t halfBits = (field - 53) << 52, boundBits = ((field - 54) << 52) | 0xFFC0000000000u;
    double half = 0, bound = 0;
    std::memcpy(&half, &halfBits, sizeof half);
    std::memcpy(&bound, &boundBits, sizeof bound);
    const double size = std::fabs(e);
    return size < bound || size == half;
}

[[gnu::noinline]] inline double DoubleOfSumSlow(double a, double b)
{
    return static_cast<double>(SoftExtended(a) + SoftExtended(b));
}

[[gnu::noinline]] inline double DoubleOfProductSlow(double a, double b)
{
    return static_cast<double>(SoftExtended(a) * SoftExtended(b));
}

// a's upper 26 bits and the rest, exactly, for |a| below 2^995.
inline void Split(double a, double& high, double& low)
{
    const double c = 134217729.0 * a; // 2^27 + 1
    high = c - (c - a);
    low = a - high;
}

// a x b - p exactly for p = a x b rounded (Dekker's product): for |a| and
// |b| below 2^995 and p 0 or above 2^-960 in magnitude, where no partial
// product overflows or underflows. b as Split gives it, for a factor that
// several products share.
inline double ProductError(double a, double bHigh, double bLow, double p)
{
    double aHigh = 0, aLow = 0;
    Split(a, aHigh, aLow);
    return ((aHigh * bHigh - p) + aHigh * bLow + aLow * bHigh) + aLow * bLow;
}

inline double ProductError(double a, double b, double p)
{
    double bHigh = 0, bLow = 0;
    Split(b, bHigh, bLow);
    return ProductError(a, bHigh, bLow, p);
}

// a + b - s exactly for s = a + b rounded and finite (Knuth's sum).
inline double SumError(double a, double b, double s)
{
    const double bOfS = s - a;
    return (a - (s - bOfS)) + (b - bOfS);
}

} // namespace soft_detail

inline double DoubleOfSum(double a, double b)
{
    const double s = a + b;
    return soft_detail::RoundsOnceAsTwice(s, soft_detail::SumError(a, b, s)) ? s : soft_detail::DoubleOfSumSlow(a, b);
}

inline double DoubleOfProduct(double a, double b)
{
    const double p = a * b;
    // Dekker's error is exact when no partial product overflows or
    // underflows; zeros, infinities and NaNs fail the test too.
    constexpr double Large = 0x1p995, Small = 0x1p-960;
    if (!(a < Large && -a < Large && b < Large && -b < Large && (p > Small || -p > Small))) {
        return soft_detail::DoubleOfProductSlow(a, b);
    }
    return soft_detail::RoundsOnceAsTwice(p, soft_detail::ProductError(a, b, p)) ? p
                                                                             : soft_detail::DoubleOfProductSlow(a, b);
}

// Horner's rule on c at u in T: c[N-1] u + c[N-2], times u, plus c[N-3],
// and so on to plus c[0]; times u once more when timesU.
template <class T, std::size_t N>
T Horner(const std::array<double, N>& c, T u, bool timesU)
{
    T s = c[N - 1];
    for (std::size_t k = N - 1; k-- > 0;) s = s * u + c[k];
    return timesU ? s * u : s;
}

namespace soft_detail {

// Whether every value within bound of r + rest rounds to r, for the double
// r nearest to r + rest: whether it lies within half a unit of r either way,
// less 2^-51 of that for the rounding of the sum below. Only for r normal,
// above 2^-800 and not a power of two (whose unit below is half the unit
// above); false for any other r.
inline bool RoundsAllWithin(double r, double rest, double bound)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &r, sizeof bits);
    const std::uint64_t field = (bits >> 52) & 0x7FF;
    if (field < 223 || field > 0x7FD || (bits & ((std::uint64_t{1} << 52) - 1)) == 0) return false;
    const std::uint64_t withinBits = ((field - 54) << 52) | 0xFFFFFFFFFFFFCu; // 2^(E-53) (1 - 2^-51)
    double within = 0;
    std::memcpy(&within, &withinBits, sizeof within);
    return std::fabs(rest) + bound < within;
}

// 1/(x + xLow) as high + low within 2^-102 of it, for |x| in [2^-900,
// 2^900] and |xLow| at most 2^-52 |x|: the quotient, and its error from the
// exact remainder 1 - x high (Sterbenz's difference less Dekker's error)
// less xLow high.
inline void ReciprocalAsSum(double x, double xLow, double& high, double& low)
{
    high = 1 / x;
    const double p = x * high;
    low = (((1 - p) - ProductError(x, high, p)) - xLow * high) / x;
}

// Horner's rule at a double u in the extended format and rounded to double,
// found in doubles where they decide it; false where they do not, for the
// caller to take the format. For coefficients and u of magnitudes in
// [2^-30, 2^30] (coefficients may be 0) and at most six steps.
//
// Doubles give the exact value of the rule as a double and its error
// beside it: each step's product and sum with their exact errors (Dekker's
// product, Knuth's sum), which are themselves summed by Horner's rule
// (the compensated Horner scheme). That pair is within
// 2^-100 (sum of |c[i]| |u|^i) of the exact value. The format rounds each
// step to 64 bits, so its value lies within 2^-64 (1 + 2^-63) of the sum,
// over the steps, of (|product| + |sum|) |u|^(steps after it), a bound that
// the same steps form from their doubles; the doubles differ from the
// format's steps by less than 2^-47 (sum of |c[i]| |u|^i) each, which the
// 2^-100 term covers too. 2^-900 covers products whose errors underflow.
// When every value within the two bounds of the pair rounds to the same
// double, so does the format's.
template <std::size_t N>
bool QuickHorner(const std::array<double, N>& c, double u, bool timesU, double& result)
{
    static_assert(N >= 2 && N <= 6, "at most six steps, which the bounds allow for");
    constexpr double Least = 0x1p-30, Most = 0x1p30;
    const double size = std::fabs(u);
    if (!(size >= Least && size <= Most)) return false;
    for (const double coefficient : c) { // known where the coefficients are
        if (coefficient != 0 && !(std::fabs(coefficient) >= Least && std::fabs(coefficient) <= Most)) return false;
    }
    double uHigh = 0, uLow = 0;
    Split(u, uHigh, uLow);
    double s = c[N - 1], error = 0, running = 0, absolute = std::fabs(c[N - 1]);
    const auto step = [&](double coefficient) {
        const double product = s * u;
        const double sum = product + coefficient;
        error = error * u + (ProductError(s, uHigh, uLow, product) + SumError(product, coefficient, sum));
        running = running * size + (std::fabs(product) + std::fabs(sum));
        absolute = absolute * size + std::fabs(coefficient);
        s = sum;
    };
    for (std::size_t k = N - 1; k-- > 0;) step(c[k]);
    if (timesU) step(0.0);
    const double r = s + error;
    if (!RoundsAllWithin(r, SumError(s, error, r), 0x1.0001p-64 * running + 0x1p-100 * absolute + 0x1p-900)) {
        return false;
    }
    result = r;
    return true;
}

template <std::size_t N>
[[gnu::noinline]] double DoubleOfHornerSlow(const std::array<double, N>& c, double u, bool timesU)
{
    return static_cast<double>(Horner(c, SoftExtended(u), timesU));
}

} // namespace soft_detail

// Horner(c, u, timesU) in the extended format rounded to the nearest double,
// as the x87 gives it: in doubles where they decide it (see QuickHorner),
// otherwise in the software format. Either may be an infinity.
template <std::size_t N>
double DoubleOfHorner(const std::array<double, N>& c, double u, bool timesU)
{
    double result = 0;
    return soft_detail::QuickHorner(c, u, timesU, result) ? result : soft_detail::DoubleOfHornerSlow(c, u, timesU);
}

} // namespace nelin
