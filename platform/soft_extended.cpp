/*
 * Builds SoftExtended values from doubles, integers, raw 80-bit fields and decimal digit strings,
 * and turns them back into doubles with round-half-to-even. Most paths hand a sign, an integer
 * significand and a binary exponent to SoftExtendedRounding::Pack. Decimal input is worked out
 * exactly with an arbitrary-size integer class. n x 10^k is multiplied out when k is nonnegative
 * and otherwise divided bit by bit by 10^-k. The bits past those kept are folded into a set last
 * bit.
 */
#include "platform/soft_extended.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace nelin {

using namespace soft_detail;
using R = SoftExtendedRounding;

// An exponent field of all ones gives a NaN for a nonzero fraction and an infinity otherwise, both
// keeping the sign bit. Any other input is read as fraction x 2^-1074, the value of a subnormal or
// zero.
SoftExtended SoftExtended::FromOtherDouble(std::uint64_t bits)
{
    const bool negative = (bits >> 63) != 0;
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (((bits >> 52) & 0x7FF) == 0x7FF) {
        SoftExtended r = fraction != 0 ? R::Nan() : R::Infinity(negative);
        r.negative_ = negative;
        return r;
    }
    return R::Pack(negative, fraction, -1074);
}

SoftExtended::SoftExtended(std::int64_t x)
{
    const bool negative = x < 0;
    // Negating in unsigned arithmetic turns the most negative int64 into 2^63 without signed
    // overflow.
    const std::uint64_t magnitude = negative ? ~static_cast<std::uint64_t>(x) + 1 : static_cast<std::uint64_t>(x);
    *this = R::Pack(negative, magnitude, 0);
}

SoftExtended::SoftExtended(std::uint64_t x)
{
    *this = R::Pack(false, x, 0);
}

double SoftExtended::ToDoubleSlow(bool negative, std::int32_t exponentPart, std::uint64_t significandPart)
{
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    const SoftExtended x = R::Make(negative, exponentPart, significandPart);
    if (x.IsNan()) return negative ? -std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::quiet_NaN();
    if (x.IsInfinite()) return negative ? -Infinity : Infinity;
    // Returning here also keeps __builtin_clzll from seeing zero, for which it is undefined.
    if (significandPart == 0) return negative ? -0.0 : 0.0;
    // The value is significand x 2^(exponent - 63), in [2^exponent, 2^(exponent + 1)).
    const int zeros = __builtin_clzll(significandPart);
    const std::uint64_t significand = significandPart << zeros;
    const std::int64_t exponent = std::int64_t{exponentPart} - zeros;
    if (exponent > 1023) return negative ? -Infinity : Infinity;
    // The bits a double keeps: 53, fewer below its smallest normal exponent.
    const std::int64_t keep = exponent >= -1022 ? 53 : 53 - (-1022 - exponent);
    // Example: exponent -1030 keeps 53 - 8 = 45 bits, a shift of 19. Exponent -1075 gives shift
    // 64, and anything lower gives a larger shift that leaves kept at 0.
    const std::int64_t shift = 64 - keep;
    std::uint64_t kept = 0;
    if (shift == 64) {
        // Between half the smallest subnormal and the smallest itself.
        kept = significand > TopBit ? 1 : 0;
    } else if (shift < 64) {
        kept = significand >> shift;
        const std::uint64_t rest = significand & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        // Ties go to even: a rest above half rounds up, and exactly half does so only when kept is
        // odd. A carry up to 2^53 still gives the right value, since ldexp scales kept as a whole.
        if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
    }
    // kept holds the top keep bits of the value, so its unit is 2^(exponent - keep + 1).
    const double magnitude = std::ldexp(static_cast<double>(kept), static_cast<int>(exponent - keep + 1));
    return negative ? -magnitude : magnitude;
}

SoftDivisor::SoftDivisor(SoftExtended value) : value_(value)
{
    // Only a normal value gets a reciprocal; for any other, reciprocal_ keeps its default.
    if (R::IsNormal(value)) reciprocal_ = Reciprocal(value.Significand());
}

SoftExtended SoftExtended::FromParts(bool negative, int biasedExponent, std::uint64_t significand)
{
    SoftExtended r;
    if (biasedExponent == 0x7FFF) {
        // Shifting out the top bit ignores the explicit integer bit, so only the fraction bits
        // decide between NaN and infinity.
        r = (significand << 1) != 0 ? R::Nan() : R::Infinity(negative);
        r.negative_ = negative;
        return r;
    }
    // A denormal is significand x 2^(-16382 - 63), as is the smallest
    // normal exponent.
    const std::int64_t exponent = biasedExponent == 0 ? MinExponent : biasedExponent - 16383;
    return R::Pack(negative, significand, exponent - 63);
}

namespace {

__extension__ typedef unsigned __int128 Unsigned128;

U128 Words(Unsigned128 x)
{
    return {static_cast<std::uint64_t>(x >> 64), static_cast<std::uint64_t>(x)};
}

// Unsigned integers of any size, least significant 32-bit word first: only
// what the decimal conversion needs.
class Big {
public:
    explicit Big(std::uint64_t x = 0)
    {
        while (x != 0) {
            words_.push_back(static_cast<std::uint32_t>(x));
            x >>= 32;
        }
    }
    // Nine decimal digits stay below 10^9 < 2^32, so the string is taken in chunks of up to nine,
    // each folded in as n x 10^chunk + value.
    static Big FromDigits(std::string_view digits)
    {
        Big n;
        std::size_t i = 0;
        while (i < digits.size()) {
            const std::size_t chunk = std::min<std::size_t>(9, digits.size() - i);
            std::uint32_t value = 0, scale = 1;
            for (std::size_t k = 0; k < chunk; ++k, ++i) {
                value = value * 10 + static_cast<std::uint32_t>(digits[i] - '0');
                scale *= 10;
            }
            n.MultiplyAdd(scale, value);
        }
        return n;
    }
    // For n = 20 this makes two steps by 10^9 and then one by 100.
    static Big PowerOfTen(long long n)
    {
        Big p(1);
        for (; n >= 9; n -= 9) p.MultiplyAdd(1'000'000'000u, 0);
        std::uint32_t rest = 1;
        for (; n > 0; --n) rest *= 10;
        p.MultiplyAdd(rest, 0);
        return p;
    }
    void MultiplyAdd(std::uint32_t factor, std::uint32_t add)
    {
        std::uint64_t carry = add;
        for (std::uint32_t& word : words_) {
            const std::uint64_t x = std::uint64_t{word} * factor + carry;
            word = static_cast<std::uint32_t>(x);
            carry = x >> 32;
        }
        if (carry != 0) words_.push_back(static_cast<std::uint32_t>(carry));
    }
    std::int64_t Bits() const
    {
        if (words_.empty()) return 0;
        return static_cast<std::int64_t>(words_.size()) * 32 - __builtin_clz(words_.back());
    }
    bool Bit(std::int64_t i) const
    {
        const auto word = static_cast<std::size_t>(i / 32);
        return word < words_.size() && ((words_[word] >> (i % 32)) & 1u) != 0;
    }
    Big Shifted(std::int64_t n) const
    {
        Big r;
        const auto words = static_cast<std::size_t>(n / 32);
        const int bits = static_cast<int>(n % 32);
        r.words_.assign(words, 0);
        std::uint32_t carry = 0;
        for (const std::uint32_t word : words_) {
            r.words_.push_back((word << bits) | carry);
            carry = bits != 0 ? word >> (32 - bits) : 0;
        }
        if (carry != 0) r.words_.push_back(carry);
        return r;
    }
    // The bits [from, from + 128) as a number, with a set last bit when any
    // bit below them is set.
    Unsigned128 Top(std::int64_t from) const
    {
        Unsigned128 top = 0;
        for (std::int64_t i = from + 127; i >= from; --i) top = (top << 1) | (i >= 0 && Bit(i) ? 1 : 0);
        bool below = false;
        for (std::int64_t i = 0; i < from && !below; ++i) below = Bit(i);
        return top | (below ? 1 : 0);
    }
    // Comparing sizes first relies on the top word being nonzero; Subtract trims zero top words to
    // keep it so.
    friend bool operator<(const Big& a, const Big& b)
    {
        if (a.words_.size() != b.words_.size()) return a.words_.size() < b.words_.size();
        for (std::size_t i = a.words_.size(); i-- > 0;) {
            if (a.words_[i] != b.words_[i]) return a.words_[i] < b.words_[i];
        }
        return false;
    }
    void Subtract(const Big& b) // *this >= b
    {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < words_.size(); ++i) {
            // Working in int64 lets a negative difference show the borrow; adding 2^32 back gives
            // the word's bits.
            std::int64_t x = std::int64_t{words_[i]} - borrow - (i < b.words_.size() ? std::int64_t{b.words_[i]} : 0);
            borrow = x < 0 ? 1 : 0;
            words_[i] = static_cast<std::uint32_t>(x + (borrow << 32));
        }
        while (!words_.empty() && words_.back() == 0) words_.pop_back();
    }
    bool IsZero() const { return words_.empty(); }

private:
    std::vector<std::uint32_t> words_;
};

} // namespace

SoftExtended SoftExtended::FromDecimal(std::string_view digits, long long scale)
{
    if (digits.empty()) return SoftExtended();
    // The value lies in [10^(scale - 1), 10^scale): far beyond the format's
    // range it is an infinity, far below it zero.
    if (scale >= 4934) return R::Infinity(false);
    if (scale <= -4951) return SoftExtended();
    const Big n = Big::FromDigits(digits);
    const long long k = scale - static_cast<long long>(digits.size()); // the value is n x 10^k
    if (k >= 0) {
        Big x = n;
        for (long long left = k; left > 0; left -= 9) x.MultiplyAdd(left >= 9 ? 1'000'000'000u : static_cast<std::uint32_t>(std::pow(10, left)), 0);
        // Keeps the top 128 bits with from as the weight of the lowest one; a number of 128 bits
        // or fewer is taken whole from bit 0.
        const std::int64_t from = std::max<std::int64_t>(x.Bits() - 128, 0);
        return R::Pack(false, Words(x.Top(from)), from);
    }
    // n / 10^-k as a quotient of 66 to 68 bits and whether a remainder is left.
    Big denominator = Big::PowerOfTen(-k);
    // With a = n.Bits() and b = denominator.Bits(), n x 2^s / 10^-k lies strictly between 2^66 and
    // 2^68. Example: n = 1 and k = -1 give s = 70, and 2^70 / 10 is about 2^66.7.
    const std::int64_t s = 67 - (n.Bits() - denominator.Bits());
    Big remainder = s >= 0 ? n.Shifted(s) : n;
    // A negative s shifts the denominator up instead, so both stay integers.
    if (s < 0) denominator = denominator.Shifted(-s);
    Unsigned128 quotient = 0;
    // Long division from bit 68 down subtracts denominator x 2^bit wherever it fits, leaving a
    // remainder below the denominator.
    for (int bit = 68; bit >= 0; --bit) {
        const Big part = denominator.Shifted(bit);
        if (!(remainder < part)) {
            remainder.Subtract(part);
            quotient |= Unsigned128{1} << bit;
        }
    }
    // With at least 66 quotient bits, bit 0 lies below the rounding bit of a 64-bit significand,
    // so marking a nonzero remainder there only breaks exact ties. The value is quotient x 2^-s.
    return R::Pack(false, Words(quotient | (remainder.IsZero() ? 0 : 1)), -s);
}

} // namespace nelin
