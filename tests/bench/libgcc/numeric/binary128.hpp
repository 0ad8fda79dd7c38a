// The binary128 layer as it stood on libgcc's __float128 arithmetic (every
// + - * a call of __addtf3, __subtf3 or __multf3).  bench_binary128 compiles
// the kernels a second time against this header, so that both layers run side
// by side in one benchmark run.  Not part of any module.
#pragma once

#include <cstdint>
#include <cstring>

using binary128 = __float128;

// Exact conversions into binary128.
inline binary128 to_binary128(double x) { return x; }
inline binary128 to_binary128(std::int32_t n) { return n; }
inline binary128 to_binary128(std::int64_t n) { return n; }

// Rounds to the nearest double, ties to even; beyond the double range an
// infinity, tiny magnitudes a subnormal or a zero, the sign kept.
inline double to_double(binary128 x) { return static_cast<double>(x); }

// True only when a > b; false when either operand is NaN.
inline bool greater(binary128 a, binary128 b) { return a > b; }

// |x|: clears the sign bit, so |-0| = +0 and a NaN keeps its payload.
inline binary128 absolute(binary128 x) {
    unsigned char bytes[sizeof(binary128)];
    std::memcpy(bytes, &x, sizeof bytes);
    bytes[sizeof bytes - 1] &= 0x7f;  // little-endian: the sign is the top bit of the last byte
    std::memcpy(&x, bytes, sizeof bytes);
    return x;
}

// Correctly rounded square root (round to nearest, ties to even).
// sqrt(-0) = -0, sqrt(+inf) = +inf, the root of a negative number or a NaN is NaN.
binary128 square_root(binary128 x);

// x raised to the integer power n by square-and-multiply from the lowest bit
// of |n|; a negative n gives 1 / x^|n|.  x^0 = 1 for every x.  The order of
// the multiplications depends only on n, so the result is the same on every host.
binary128 integer_power(binary128 x, std::int32_t n);
