// The software extended format against the x87 hardware: two operands of
// ten bytes each and an operation, or a decimal text, from the input; the
// results must have the same bits.
#include "check.h"
#include "tests/support/extended_differential.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Ten bytes as an extended value; an "unnormal" (an exponent with the
// integer bit clear), which no arithmetic produces, gets its integer bit.
long double Operand(const std::uint8_t* bytes)
{
    std::uint64_t significand = 0;
    std::uint16_t top = 0;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&top, bytes + 8, 2);
    if ((top & 0x7FFF) != 0) significand |= std::uint64_t{1} << 63;
    return nelin::testing_support::Operands::FromBits((top & 0x8000) != 0, top & 0x7FFF, significand);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace nelin::testing_support;
    if (size < 1) return 0;
    const std::uint8_t selector = data[0];
    if (selector < 200 && size >= 21) {
        const long double a = Operand(data + 1), b = Operand(data + 11);
        const Operation operation = Operations[selector % (sizeof Operations / sizeof Operations[0])];
        FUZZ_CHECK(Agrees(operation, a, b));
        return 0;
    }
    // A decimal text: digits from the bytes, the scale from the first two.
    if (size < 4) return 0;
    const long long scale = static_cast<long long>((data[1] << 8 | data[2]) % 10000) - 5000;
    std::string digits;
    for (std::size_t i = 3; i < size; ++i) {
        if (digits.empty() && data[i] % 10 == 0) continue;
        digits += static_cast<char>('0' + data[i] % 10);
    }
    if (!digits.empty()) FUZZ_CHECK(DecimalAgrees(digits, scale));
    return 0;
}
