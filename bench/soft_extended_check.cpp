// The software extended format against the x87 hardware at scale: random
// and edge operands through every operation, decimal texts, and the
// circuit's right-hand side where doubles decide it, counting the cases and
// the results that differ. Prints its figures.
//
//   soft_extended_check [OPERAND_PAIRS]   (default 12,500,000: 1.5 x 10^8 operations, as many right-hand sides)
#include "tests/support/extended_differential.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    using namespace nelin::testing_support;
    const long long pairs = argc > 1 ? std::atoll(argv[1]) : 12'500'000;
    Operands operands(1);
    long long operations = 0, differences = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long long i = 0; i < pairs; ++i) {
        const long double a = operands.NextRemembered(), b = operands.Next();
        for (const Operation operation : Operations) {
            ++operations;
            if (!Agrees(operation, a, b)) ++differences;
        }
    }
    long long texts = 0, textDifferences = 0;
    std::mt19937_64& random = operands.Random();
    for (long long i = 0; i < pairs / 100; ++i) {
        std::string digits(1, static_cast<char>('1' + random() % 9));
        const std::size_t count = i % 100 == 0 ? 1000 : 1 + random() % 30;
        while (digits.size() < count) digits += static_cast<char>('0' + random() % 10);
        ++texts;
        if (!DecimalAgrees(digits, static_cast<long long>(random() % 9900) - 4950)) ++textDifferences;
    }
    RhsCases rhs(2);
    long long rhsDifferences = 0;
    for (long long i = 0; i < pairs; ++i) {
        if (!rhs.NextAgrees()) ++rhsDifferences;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("operations %lld, differences %lld; decimal texts %lld, differences %lld; "
                "right-hand sides %lld (decided in doubles %lld), differences %lld; %.1f s\n",
                operations, differences, texts, textDifferences, pairs, rhs.decided[0] + rhs.decided[1],
                rhsDifferences, seconds);
    return differences + textDifferences + rhsDifferences == 0 ? 0 : 1;
}
