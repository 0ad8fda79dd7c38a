// binary128 values by their bits and random operands of every class, for
// the tests of the binary128 layer (the GoogleTest conformance test against
// MPFR and the Windows programs run under Wine).  Every generator is seeded,
// so a failure is reproducible.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "numeric/binary128.hpp"

namespace binary128_operands {

// ---- binary128 by its bits -------------------------------------------------

struct pattern {
    std::uint64_t hi, lo;  // hi: sign, 15 exponent bits, top 48 fraction bits
};

inline pattern bits128(binary128 x) {
    std::uint64_t half[2];
    std::memcpy(half, &x, sizeof x);  // little-endian: low half first
    return {half[1], half[0]};
}

inline binary128 from_bits(std::uint64_t hi, std::uint64_t lo) {
    const std::uint64_t half[2] = {lo, hi};
    binary128 x;
    std::memcpy(&x, half, sizeof x);
    return x;
}

inline constexpr std::uint64_t sign_bit = std::uint64_t{1} << 63;
inline constexpr int bias = 16383;
inline constexpr int exponent_field_max = 0x7fff;

inline std::uint64_t high_of(int biased_exponent, std::uint64_t fraction_hi) {
    return (static_cast<std::uint64_t>(biased_exponent) << 48) | (fraction_hi & ((std::uint64_t{1} << 48) - 1));
}

inline bool is_nan(binary128 x) { return x != x; }
inline bool is_finite(binary128 x) { return !is_nan(x - x); }

inline std::string text(binary128 x) {
    const pattern p = bits128(x);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%016llx%016llx", static_cast<unsigned long long>(p.hi),
                  static_cast<unsigned long long>(p.lo));
    return buffer;
}

// Equal bit for bit, or both NaN (MPFR's NaN carries no sign or payload).
inline bool same(binary128 got, binary128 want) {
    if (is_nan(want)) return is_nan(got);
    const pattern a = bits128(got), b = bits128(want);
    return a.hi == b.hi && a.lo == b.lo;
}

// 2^e for -16494 <= e <= 16383, subnormal below 2^-16382.
inline binary128 power_of_two(int e) {
    if (e >= 1 - bias) return from_bits(high_of(e + bias, 0), 0);
    const int position = e + bias - 1 + 112;  // bit of the subnormal fraction, 0 .. 111
    return position >= 64 ? from_bits(std::uint64_t{1} << (position - 64), 0)
                          : from_bits(0, std::uint64_t{1} << position);
}

inline const binary128 smallest_subnormal = from_bits(0, 1);
inline const binary128 largest_subnormal = from_bits((std::uint64_t{1} << 48) - 1, ~std::uint64_t{0});
inline const binary128 smallest_normal = from_bits(high_of(1, 0), 0);
inline const binary128 largest_finite = from_bits(high_of(exponent_field_max - 1, ~std::uint64_t{0}), ~std::uint64_t{0});
inline const binary128 infinity = from_bits(high_of(exponent_field_max, 0), 0);
inline const binary128 quiet_nan = from_bits(high_of(exponent_field_max, std::uint64_t{1} << 47), 0);
inline const binary128 signalling_nan = from_bits(high_of(exponent_field_max, 0), 1);

// The next binary128 above and below a positive finite x, by its bits.
inline binary128 next_up(binary128 x) {
    pattern p = bits128(x);
    if (++p.lo == 0) ++p.hi;
    return from_bits(p.hi, p.lo);
}
inline binary128 next_down(binary128 x) {
    pattern p = bits128(x);
    if (p.lo-- == 0) --p.hi;
    return from_bits(p.hi, p.lo);
}

// ---- random operands -------------------------------------------------------

struct operands {
    std::mt19937_64 engine;
    explicit operands(std::uint64_t seed) : engine(seed) {}

    std::uint64_t word() { return engine(); }
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); }

    // A finite value with the given biased exponent (0: subnormal or zero), random fraction and sign.
    binary128 with_exponent(int biased, bool any_sign) {
        std::uint64_t hi = high_of(biased, word());
        if (any_sign && (word() & 1)) hi |= sign_bit;
        return from_bits(hi, word());
    }
    // A random bit pattern of a finite value: uniform over the exponent field.
    binary128 finite(bool any_sign) { return with_exponent(uniform(0, exponent_field_max - 1), any_sign); }
    // A subnormal with a random number of leading zero fraction bits, so that
    // every magnitude from the smallest subnormal up is met.
    binary128 subnormal(bool any_sign) {
        const int shift = uniform(0, 111);
        std::uint64_t hi = word() & ((std::uint64_t{1} << 48) - 1), lo = word();
        if (shift >= 64) {
            lo = hi >> (shift - 64);
            hi = 0;
        } else if (shift > 0) {
            lo = (lo >> shift) | (hi << (64 - shift));
            hi >>= shift;
        }
        if (hi == 0 && lo == 0) lo = 1;
        if (any_sign && (word() & 1)) hi |= sign_bit;
        return from_bits(hi, lo);
    }
};

// Pairs of operands: random bit patterns over the whole range, pairs of
// nearby exponents (where addition cancels and rounds), subnormals with
// subnormals and small normals, and products near the subnormal range.
inline std::vector<std::pair<binary128, binary128>> operand_pairs(std::uint64_t seed, int count) {
    operands random(seed);
    std::vector<std::pair<binary128, binary128>> pairs;
    pairs.reserve(count);
    for (int i = 0; i < count; ++i) {
        binary128 a = 0, b = 0;
        switch (i % 4) {
            case 0:
                a = random.finite(true);
                b = random.finite(true);
                break;
            case 1: {
                const int e = random.uniform(1, exponent_field_max - 1);
                a = random.with_exponent(e, true);
                b = random.with_exponent(std::clamp(e + random.uniform(-120, 120), 0, exponent_field_max - 1), true);
                break;
            }
            case 2:
                a = random.subnormal(true);
                b = (i & 4) ? random.subnormal(true) : random.with_exponent(random.uniform(0, 200), true);
                break;
            case 3: {  // a * b and a / b land around the smallest normal
                const int e = random.uniform(1, exponent_field_max - 1);
                a = random.with_exponent(e, true);
                const int target = random.uniform(-130, 10);  // biased exponent of the result
                const int product = std::clamp(target - e + bias, 0, exponent_field_max - 1);
                const int quotient = std::clamp(e - target + bias, 0, exponent_field_max - 1);
                b = random.with_exponent((i & 4) ? product : quotient, true);
                break;
            }
        }
        if (i & 8) std::swap(a, b);
        pairs.emplace_back(a, b);
    }
    return pairs;
}

// The values whose sums, differences and products every implementation gets
// wrong first: signed zeros, infinities, quiet and signalling NaN of both
// signs with payloads, the subnormal and normal boundaries, the largest
// finite value, and neighbours of 1.
inline std::vector<binary128> special_values() {
    const binary128 positive[] = {
        0, infinity, quiet_nan, from_bits(high_of(exponent_field_max, (std::uint64_t{1} << 47) | 0x1234), 5),
        signalling_nan, from_bits(high_of(exponent_field_max, 0x777), 9), smallest_subnormal,
        from_bits(0, 2), from_bits(0, 3), largest_subnormal, smallest_normal, next_up(smallest_normal),
        largest_finite, next_down(largest_finite), power_of_two(16383), 1, next_up(1), next_down(1), 2, 3,
        binary128(1) / 3, power_of_two(-113), power_of_two(-112), next_up(power_of_two(-113)), 0.5, 1.5};
    std::vector<binary128> values;
    for (const binary128 x : positive) {
        values.push_back(x);
        values.push_back(-x);
    }
    return values;
}

// Pairs for + - * over every class, `count` of them, a class after another:
//   any bit pattern (NaN and infinities included), any finite value,
//   exponents 0..3 apart, near cancellation (b close to -a or to a),
//   subnormals, products around the smallest normal and subnormal, sums and
//   products around the largest finite value, exact ties of sums and
//   products (to normal and to subnormal results), and special values
//   against random ones.
inline std::vector<std::pair<binary128, binary128>> sweep_pairs(std::uint64_t seed, int count) {
    operands random(seed);
    const std::vector<binary128> specials = special_values();
    auto unbiased = [](binary128 x) { return static_cast<int>((bits128(x).hi >> 48) & 0x7fff) - bias; };
    auto signed_ = [&](binary128 x) { return (random.word() & 1) ? -x : x; };
    auto odd = [&](int bits) { return static_cast<std::int64_t>((random.word() >> (64 - bits)) | 1); };
    std::vector<std::pair<binary128, binary128>> pairs;
    pairs.reserve(count);
    for (int i = 0; i < count; ++i) {
        binary128 a = 0, b = 0;
        switch (i % 12) {
            case 0:
                a = from_bits(random.word(), random.word());
                b = from_bits(random.word(), random.word());
                break;
            case 1:
                a = random.finite(true);
                b = random.finite(true);
                break;
            case 2: {
                const int e = random.uniform(1, exponent_field_max - 1);
                a = random.with_exponent(e, true);
                b = random.with_exponent(std::clamp(e + random.uniform(-3, 3), 1, exponent_field_max - 1), true);
                break;
            }
            case 3: {  // b within 2^k units in the last place of -a or a, or a binade away
                a = random.with_exponent(random.uniform(1, exponent_field_max - 1), true);
                pattern p = bits128(a);
                const int k = random.uniform(0, 64);
                const std::uint64_t delta = k == 0 ? 0 : random.word() >> (64 - k);
                if (random.word() & 1) {
                    const std::uint64_t lo = p.lo + delta;
                    p.hi += lo < p.lo;
                    p.lo = lo;
                } else {
                    const std::uint64_t lo = p.lo - delta;
                    p.hi -= lo > p.lo;
                    p.lo = lo;
                }
                b = from_bits(p.hi, p.lo);
                if (random.word() & 1) b = -b;
                if (!is_finite(b)) b = a;
                break;
            }
            case 4:
                a = random.subnormal(true);
                b = (i & 16) ? random.subnormal(true) : random.with_exponent(random.uniform(0, 120), true);
                break;
            case 5: {  // a * b around the smallest normal and below the smallest subnormal
                const int e = random.uniform(1, exponent_field_max - 1);
                a = random.with_exponent(e, true);
                const int target = random.uniform(-125, 3);
                b = random.with_exponent(std::clamp(target - e + bias, 0, exponent_field_max - 1), true);
                break;
            }
            case 6:  // a + b around the largest finite value
                a = random.with_exponent(exponent_field_max - 1 - random.uniform(0, 2), true);
                b = random.with_exponent(exponent_field_max - 1 - random.uniform(0, 120), true);
                if (i & 16) a = signed_(next_down(largest_finite));
                break;
            case 7: {  // a * b around the largest finite value
                const int e = random.uniform(1, exponent_field_max - 1);
                a = random.with_exponent(e, true);
                b = random.with_exponent(std::clamp(exponent_field_max - 1 + random.uniform(-2, 2) - e + bias, 1,
                                                    exponent_field_max - 1),
                                         true);
                break;
            }
            case 8: {  // a + b an exact tie, or next to one: b a small odd multiple of half a's last place
                a = random.with_exponent(random.uniform(200, exponent_field_max - 200), true);
                const int shift = random.uniform(-3, 3);
                b = signed_(binary128(odd(random.uniform(1, 4))) * power_of_two(unbiased(a) - 113 + shift));
                break;
            }
            case 9: {  // a * b an exact tie: odd significands of 57 and 58 bits, or short ones
                const int e = random.uniform(-8000, 8000);
                a = signed_(binary128(odd(57)) * power_of_two(e - 56));
                b = signed_(binary128(odd(58)) * power_of_two(random.uniform(-8000, 8000) - 57));
                break;
            }
            case 10: {  // a * b a tie between subnormals: odd * 2^-16495 and neighbours
                const int k = random.uniform(-8247, -8000);
                a = signed_(binary128(odd(random.uniform(1, 20))) * power_of_two(k));
                b = signed_(binary128(odd(random.uniform(1, 20))) * power_of_two(-16495 - k + random.uniform(-2, 2)));
                break;
            }
            case 11:
                a = specials[random.word() % specials.size()];
                b = (i & 16) ? specials[random.word() % specials.size()] : random.finite(true);
                break;
        }
        if (i & 32) std::swap(a, b);
        pairs.emplace_back(a, b);
    }
    return pairs;
}

// libgcc's __float128 operation on the same bytes: the reference for the bits of NaN results.
inline binary128 libgcc_result(char op, binary128 a, binary128 b) {
    const __float128 x = static_cast<__float128>(a), y = static_cast<__float128>(b);
    return op == '+' ? binary128(x + y) : op == '-' ? binary128(x - y) : binary128(x * y);
}
inline binary128 our_result(char op, binary128 a, binary128 b) {
    return op == '+' ? a + b : op == '-' ? a - b : a * b;
}

}  // namespace binary128_operands
