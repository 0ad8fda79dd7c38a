// The square root and integer power of the libgcc layer (tests/bench/libgcc/numeric/binary128.hpp),
// as they stood, for bench_binary128.  Not part of any module.
#include "numeric/binary128.hpp"

namespace {

// An unsigned 128-bit integer as two 64-bit halves, since the 32-bit x86
// compiler has no __int128.  Only what the square root needs.
struct u128 {
    std::uint64_t hi, lo;
};

u128 shift_left(u128 a, int s) {  // 0 < s < 64
    return {(a.hi << s) | (a.lo >> (64 - s)), a.lo << s};
}
bool less(u128 a, u128 b) { return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo); }
u128 subtract(u128 a, u128 b) {
    std::uint64_t lo = a.lo - b.lo;
    return {a.hi - b.hi - (a.lo < b.lo ? 1u : 0u), lo};
}

constexpr int fraction_bits = 112;
constexpr int exponent_bias = 16383;
constexpr std::uint64_t hidden_bit_hi = std::uint64_t{1} << (fraction_bits - 64);  // bit 112 in the high half
constexpr std::uint64_t fraction_mask_hi = hidden_bit_hi - 1;

}  // namespace

binary128 square_root(binary128 x) {
    std::uint64_t half[2];
    static_assert(sizeof half == sizeof x);
    std::memcpy(half, &x, sizeof x);  // little-endian: the low half first
    const u128 bits{half[1], half[0]};
    const bool negative = (bits.hi >> 63) != 0;
    const int biased = static_cast<int>((bits.hi >> 48) & 0x7fff);
    u128 significand{bits.hi & fraction_mask_hi, bits.lo};

    if (biased == 0x7fff) {  // infinity or NaN
        if (significand.hi == 0 && significand.lo == 0 && negative) return (x - x) / (x - x);
        return x + x;  // +inf stays +inf, a NaN stays quiet NaN
    }
    if (biased == 0 && significand.hi == 0 && significand.lo == 0) return x;  // +0 or -0
    if (negative) return (x - x) / (x - x);                                  // NaN

    // x = significand * 2^exponent with significand in [2^112, 2^113).
    int exponent;
    if (biased == 0) {  // subnormal: normalise
        exponent = 1 - exponent_bias - fraction_bits;
        while ((significand.hi & hidden_bit_hi) == 0) {
            significand = shift_left(significand, 1);
            --exponent;
        }
    } else {
        significand.hi |= hidden_bit_hi;
        exponent = biased - exponent_bias - fraction_bits;
    }
    if (exponent & 1) {  // make the exponent even; the significand then lies in [2^113, 2^114)
        significand = shift_left(significand, 1);
        --exponent;
    }

    // root = floor(sqrt(significand * 2^112)), a 113-bit integer, by the
    // digit-by-digit method: the radicand is fed two bits at a time, the 114
    // bits of the significand (57 pairs) followed by 112 zero bits (56 pairs).
    // The remainder stays below 2 root + 1 < 2^114, so 128 bits hold it.
    u128 root{0, 0}, remainder{0, 0};
    for (int pair = 56; pair >= -56; --pair) {
        std::uint64_t two_bits = 0;
        if (pair >= 0) {
            const int bit = 2 * pair;  // bit position of the pair's low bit in the significand
            two_bits = (bit >= 64 ? significand.hi >> (bit - 64) : significand.lo >> bit) & 3;
        }
        remainder = shift_left(remainder, 2);
        remainder.lo |= two_bits;
        u128 trial = shift_left(root, 2);
        trial.lo |= 1;
        root = shift_left(root, 1);
        if (!less(remainder, trial)) {
            remainder = subtract(remainder, trial);
            root.lo |= 1;
        }
    }
    // sqrt lies strictly between root and root + 1 unless the remainder is 0;
    // it exceeds root + 1/2 exactly when remainder > root (no ties are possible).
    int result_exponent = exponent / 2 - 56;  // value = root * 2^result_exponent
    if (less(root, remainder)) {
        root.lo += 1;
        if (root.lo == 0) root.hi += 1;
        if (root.hi == (hidden_bit_hi << 1)) {  // carried to 2^113
            root.hi = hidden_bit_hi;
            root.lo = 0;
            ++result_exponent;
        }
    }
    const std::uint64_t result_biased =
        static_cast<std::uint64_t>(result_exponent + fraction_bits + exponent_bias);
    const std::uint64_t out[2] = {root.lo, (root.hi & fraction_mask_hi) | (result_biased << 48)};
    binary128 result;
    std::memcpy(&result, out, sizeof result);
    return result;
}

binary128 integer_power(binary128 x, std::int32_t n) {
    std::uint32_t e = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    binary128 result = 1;
    binary128 square = x;
    while (e != 0) {
        if (e & 1u) result = result * square;
        e >>= 1;
        if (e != 0) square = square * square;
    }
    return n < 0 ? 1 / result : result;
}
