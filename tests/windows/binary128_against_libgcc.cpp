// Our binary128 + - * and comparisons beside libgcc's __float128 on the same
// operands, bit for bit, NaN results included, and the conversions from
// double and from integers: a program of the Windows builds, run under Wine
// in both widths (the 32-bit one computes on pairs of 64-bit words with
// 64 x 64-bit products from 32-bit pieces).  The Linux tests compare the same
// operations with MPFR; here libgcc is the reference that each width has.
// Prints the number of differences and exits nonzero when there is one.
#include <cstdio>
#include <cstring>

#include "tests/binary128_operands.hpp"

using namespace binary128_operands;

namespace {

int differences = 0;

void expect_same_bits(binary128 got, binary128 want, const std::string& what) {
    const pattern g = bits128(got), w = bits128(want);
    if ((g.hi != w.hi || g.lo != w.lo) && ++differences <= 10)
        std::printf("%s: %s, libgcc %s\n", what.c_str(), text(got).c_str(), text(want).c_str());
}

}  // namespace

int main() {
    std::vector<std::pair<binary128, binary128>> pairs = sweep_pairs(20261227, 1000000);
    const std::vector<binary128> specials = special_values();
    for (const binary128 a : specials)
        for (const binary128 b : specials) pairs.emplace_back(a, b);

    for (const char op : {'+', '-', '*'})
        for (const auto& [a, b] : pairs)
            expect_same_bits(our_result(op, a, b), libgcc_result(op, a, b), text(a) + " " + op + " " + text(b));

    for (const auto& [a, b] : pairs) {
        const __float128 x = static_cast<__float128>(a), y = static_cast<__float128>(b);
        const bool same_order = (a == b) == (x == y) && (a != b) == (x != y) && (a < b) == (x < y) &&
                                (a <= b) == (x <= y) && (a > b) == (x > y) && (a >= b) == (x >= y);
        if (!same_order && ++differences <= 10)
            std::printf("comparison of %s and %s\n", text(a).c_str(), text(b).c_str());
    }

    operands random(64);
    for (int i = 0; i < 300000; ++i) {
        const std::uint64_t bits = random.word() >> (i % 3 == 0 ? 12 : 0);  // subnormal doubles too
        double d;
        std::memcpy(&d, &bits, sizeof d);
        expect_same_bits(to_binary128(d), binary128(static_cast<__float128>(d)), "double " + std::to_string(bits));
        const std::uint64_t w = random.word();
        const std::int64_t n = static_cast<std::int64_t>(w >> (w & 63)) * ((w & 64) ? -1 : 1);
        expect_same_bits(to_binary128(n), binary128(static_cast<__float128>(n)), "int64 " + std::to_string(n));
        expect_same_bits(to_binary128(static_cast<std::int32_t>(n)),
                         binary128(static_cast<__float128>(static_cast<std::int32_t>(n))), "int32");
    }

    std::printf("%d differences from libgcc in %zu pairs for each of + - *\n", differences, pairs.size());
    return differences == 0 ? 0 : 1;
}
