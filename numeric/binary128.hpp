// The binary128 value type and its operations.
//
// Every routine converts its double inputs to binary128, computes in binary128
// and rounds each result to double once.  binary128 is IEEE 754 binary128 (1
// sign bit, 15 exponent bits with bias 16383, 112 stored fraction bits) held
// as two 64-bit halves in the format's little-endian memory layout, so that
// its bytes are those of GCC's __float128.
//
// Addition, subtraction and multiplication, the comparisons, negation and the
// conversions from double and from integers are our own and inline: they are
// the inner loops of every routine.  Each arithmetic result is correctly
// rounded to nearest with ties to even, with IEEE 754's signed zeros,
// subnormals, infinities and NaN.  Division and the rounding to double are
// libgcc's __float128 operations (also correctly rounded to nearest-even),
// reached through the same bytes.  The square root is our own (square_root
// below), since the library one is not correctly rounded.
//
// A NaN result is the same on every width and host; it follows libgcc's rule,
// so that division agrees with the rest:
//   - an invalid operation (inf - inf, 0 * inf) gives the default NaN, sign
//     set, quiet bit set, every other fraction bit clear;
//   - otherwise the NaN operand is returned, quieted (fraction bit 111 set),
//     its sign and payload kept (a - b does not flip the sign of a NaN b, nor
//     does a product xor a NaN's sign); when both operands are NaN a quiet
//     one wins over a signalling one, and between two of the same kind the
//     one with the larger fraction (as an unsigned integer); when the
//     fractions are equal the left operand of a sum or product, the right
//     operand of a difference.
//   - negation and absolute value only change the sign bit, also of a NaN.
//
// The arithmetic works on unsigned 128-bit integers: GCC's unsigned __int128
// where the compiler has it (x86-64), otherwise two 64-bit words whose 64 x 64
// -> 128-bit products are formed from 32-bit pieces (32-bit x86).  Defining
// BINARY128_PORTABLE_WORDS selects the second form everywhere, so that it can
// be tested on x86-64 too.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace binary128_words {

#if defined(__SIZEOF_INT128__) && !defined(BINARY128_PORTABLE_WORDS)

using u128 = unsigned __int128;
constexpr u128 make(std::uint64_t hi, std::uint64_t lo) { return (static_cast<u128>(hi) << 64) | lo; }
constexpr std::uint64_t high(u128 x) { return static_cast<std::uint64_t>(x >> 64); }
constexpr std::uint64_t low(u128 x) { return static_cast<std::uint64_t>(x); }
constexpr u128 full_product(std::uint64_t a, std::uint64_t b) { return static_cast<u128>(a) * b; }

#else

// An unsigned 128-bit integer as two 64-bit words, with the operators the
// arithmetic below uses.  Shift counts lie in 0..127.
struct u128 {
    std::uint64_t hi, lo;
    constexpr u128() : hi(0), lo(0) {}
    constexpr u128(std::uint64_t value) : hi(0), lo(value) {}
    constexpr u128(std::uint64_t h, std::uint64_t l) : hi(h), lo(l) {}
    constexpr explicit operator std::uint64_t() const { return lo; }
    constexpr explicit operator bool() const { return (hi | lo) != 0; }
    friend constexpr u128 operator+(u128 a, u128 b) {
        const std::uint64_t lo = a.lo + b.lo;
        return {a.hi + b.hi + (lo < a.lo ? 1u : 0u), lo};
    }
    friend constexpr u128 operator-(u128 a, u128 b) {
        return {a.hi - b.hi - (a.lo < b.lo ? 1u : 0u), a.lo - b.lo};
    }
    friend constexpr u128 operator|(u128 a, u128 b) { return {a.hi | b.hi, a.lo | b.lo}; }
    friend constexpr u128 operator&(u128 a, u128 b) { return {a.hi & b.hi, a.lo & b.lo}; }
    friend constexpr u128 operator^(u128 a, u128 b) { return {a.hi ^ b.hi, a.lo ^ b.lo}; }
    // Below 64 without a test of s against 0: (x >> 1) >> (63 - s) is x >> (64 - s).
    friend constexpr u128 operator<<(u128 a, int s) {
        if (s >= 64) return {a.lo << (s - 64), 0};
        return {(a.hi << s) | ((a.lo >> 1) >> (63 - s)), a.lo << s};
    }
    friend constexpr u128 operator>>(u128 a, int s) {
        if (s >= 64) return {0, a.hi >> (s - 64)};
        return {a.hi >> s, (a.lo >> s) | ((a.hi << 1) << (63 - s))};
    }
    friend constexpr bool operator==(u128 a, u128 b) { return a.hi == b.hi && a.lo == b.lo; }
    friend constexpr bool operator<(u128 a, u128 b) { return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo); }
    friend constexpr bool operator>(u128 a, u128 b) { return b < a; }
    friend constexpr bool operator>=(u128 a, u128 b) { return !(a < b); }
    u128& operator+=(u128 b) { return *this = *this + b; }
    u128& operator|=(u128 b) { return *this = *this | b; }
    u128& operator<<=(int s) { return *this = *this << s; }
    u128& operator>>=(int s) { return *this = *this >> s; }
};
constexpr u128 make(std::uint64_t hi, std::uint64_t lo) { return {hi, lo}; }
constexpr std::uint64_t high(u128 x) { return x.hi; }
constexpr std::uint64_t low(u128 x) { return x.lo; }
// The 128-bit product of two 64-bit words from four 32 x 32 -> 64-bit products.
constexpr u128 full_product(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t a0 = a & 0xffffffffu, a1 = a >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xffffffffu)};
}

#endif

// x / 2^s for 0 <= s < 64, in 64-bit shifts that need no test of s against 64.
constexpr u128 shift_right_within_word(u128 x, int s) {
    return make(high(x) >> s, (low(x) >> s) | ((high(x) << 1) << (63 - s)));
}

constexpr int leading_zeros(u128 x) {
    return high(x) != 0 ? std::countl_zero(high(x)) : 64 + std::countl_zero(low(x));
}

}  // namespace binary128_words

class binary128 {
public:
    binary128() = default;  // no defined value, like a double

    // Exact conversions.
    constexpr binary128(double x) : binary128(of_double(x)) {}
    template <std::integral T>
    constexpr binary128(T n) : binary128(of_integer(is_negative(n), magnitude_of(n))) {}
    binary128(__float128 x) { std::memcpy(this, &x, sizeof x); }

    // Rounded to the nearest double, ties to even (libgcc's conversion).
    explicit operator double() const { return static_cast<double>(static_cast<__float128>(*this)); }
    explicit operator __float128() const {
        __float128 x;
        std::memcpy(&x, this, sizeof x);
        return x;
    }

    // The value by its bits: hi holds the sign, the 15 exponent bits and the
    // top 48 fraction bits, lo the low 64 fraction bits.
    static constexpr binary128 from_bits(std::uint64_t hi, std::uint64_t lo) { return binary128(bits_tag{}, hi, lo); }
    constexpr std::uint64_t high_bits() const { return hi_; }
    constexpr std::uint64_t low_bits() const { return lo_; }

    [[gnu::always_inline]] friend constexpr binary128 operator+(binary128 a, binary128 b) { return sum(a, b, 0); }
    [[gnu::always_inline]] friend constexpr binary128 operator-(binary128 a, binary128 b) { return sum(a, b, sign_bit); }
    [[gnu::always_inline]] friend constexpr binary128 operator*(binary128 a, binary128 b) { return product(a, b); }
    friend binary128 operator/(binary128 a, binary128 b) {
        return binary128(static_cast<__float128>(a) / static_cast<__float128>(b));
    }
    friend constexpr binary128 operator-(binary128 a) { return binary128(bits_tag{}, a.hi_ ^ sign_bit, a.lo_); }
    friend constexpr binary128 operator+(binary128 a) { return a; }
    binary128& operator+=(binary128 b) { return *this = *this + b; }
    binary128& operator-=(binary128 b) { return *this = *this - b; }
    binary128& operator*=(binary128 b) { return *this = *this * b; }
    binary128& operator/=(binary128 b) { return *this = *this / b; }

    // IEEE 754 comparisons: false when either operand is NaN (!= true), and +0 == -0.
    friend constexpr bool operator==(binary128 a, binary128 b) {
        if (is_nan(a) || is_nan(b)) return false;
        return (a.hi_ == b.hi_ && a.lo_ == b.lo_) || (is_zero_magnitude(a) && is_zero_magnitude(b));
    }
    friend constexpr bool operator!=(binary128 a, binary128 b) { return !(a == b); }
    friend constexpr bool operator<(binary128 a, binary128 b) { return less(a, b); }
    friend constexpr bool operator>(binary128 a, binary128 b) { return less(b, a); }
    friend constexpr bool operator<=(binary128 a, binary128 b) { return less(a, b) || a == b; }
    friend constexpr bool operator>=(binary128 a, binary128 b) { return less(b, a) || a == b; }

    // True for a quiet or signalling NaN of either sign.
    static constexpr bool is_nan(binary128 x) { return magnitude(x) > infinity_magnitude(); }

private:
    using u128 = binary128_words::u128;
    static constexpr std::uint64_t sign_bit = std::uint64_t{1} << 63;
    static constexpr std::uint64_t quiet_bit = std::uint64_t{1} << 47;  // fraction bit 111
    static constexpr int exponent_bias = 16383;
    static constexpr int exponent_all_ones = 0x7fff;
    static constexpr std::uint64_t fraction_mask_hi = (std::uint64_t{1} << 48) - 1;
    static constexpr std::uint64_t default_nan_hi = sign_bit | (std::uint64_t{0x7fff} << 48) | quiet_bit;

    std::uint64_t lo_, hi_;  // the format's little-endian layout: the low half first

    struct bits_tag {};
    constexpr binary128(bits_tag, std::uint64_t hi, std::uint64_t lo) : lo_(lo), hi_(hi) {}
    static constexpr binary128 of_bits(u128 bits, std::uint64_t sign) {
        return binary128(bits_tag{}, binary128_words::high(bits) | sign, binary128_words::low(bits));
    }

    static constexpr u128 magnitude(binary128 x) { return binary128_words::make(x.hi_ & ~sign_bit, x.lo_); }
    static constexpr u128 infinity_magnitude() { return binary128_words::make(std::uint64_t{0x7fff} << 48, 0); }
    static constexpr bool is_zero_magnitude(binary128 x) { return ((x.hi_ & ~sign_bit) | x.lo_) == 0; }

    static constexpr bool less(binary128 a, binary128 b) {
        if (is_nan(a) || is_nan(b)) return false;
        const bool a_negative = (a.hi_ & sign_bit) != 0, b_negative = (b.hi_ & sign_bit) != 0;
        if (a_negative != b_negative) return a_negative && !(is_zero_magnitude(a) && is_zero_magnitude(b));
        return a_negative ? magnitude(b) < magnitude(a) : magnitude(a) < magnitude(b);
    }

    static constexpr binary128 of_double(double x) {
        const std::uint64_t u = std::bit_cast<std::uint64_t>(x);
        const std::uint64_t sign = u & sign_bit;
        const int biased = static_cast<int>((u >> 52) & 0x7ff);
        std::uint64_t fraction = u & ((std::uint64_t{1} << 52) - 1);
        if (biased == 0x7ff) {  // infinity, or a NaN quieted with its payload
            const std::uint64_t quiet = fraction != 0 ? quiet_bit : 0;
            return binary128(bits_tag{}, sign | (std::uint64_t{0x7fff} << 48) | quiet | (fraction >> 4), fraction << 60);
        }
        int exponent = biased - 1023 + exponent_bias;
        if (biased == 0) {
            if (fraction == 0) return binary128(bits_tag{}, sign, 0);
            const int shift = std::countl_zero(fraction) - 11;  // brings the leading bit to bit 52
            fraction = (fraction << shift) & ((std::uint64_t{1} << 52) - 1);
            exponent = 1 - shift - 1023 + exponent_bias;
        }
        return binary128(bits_tag{}, sign | (static_cast<std::uint64_t>(exponent) << 48) | (fraction >> 4), fraction << 60);
    }

    template <std::integral T>
    static constexpr bool is_negative(T n) {
        if constexpr (std::is_signed_v<T>) return n < 0;
        return false;
    }
    template <std::integral T>
    static constexpr std::uint64_t magnitude_of(T n) {
        const auto u = static_cast<std::uint64_t>(n);
        return is_negative(n) ? 0 - u : u;
    }

    static constexpr binary128 of_integer(bool negative, std::uint64_t magnitude) {
        if (magnitude == 0) return binary128(bits_tag{}, 0, 0);
        const int top = 63 - std::countl_zero(magnitude);
        // (biased exponent - 1) * 2^112 plus the significand with its leading bit at bit 112
        const u128 bits = (u128(static_cast<std::uint64_t>(exponent_bias + top - 1)) << 112) +
                          (u128(magnitude) << (112 - top));
        return of_bits(bits, negative ? sign_bit : 0);
    }

    // A result of the general paths from its sign, its biased exponent e >= 1
    // and m < 2^117, the significand with four more bits below its last place
    // (the lowest one sticky); m < 2^116 only with e = 1 (a subnormal or zero
    // result).
    // Rounds to nearest, ties to even; a carry out of the significand raises
    // the exponent, up to infinity.
    [[gnu::always_inline]] static constexpr binary128 rounded(std::uint64_t sign, int e, u128 m) {
        if (e >= exponent_all_ones) [[unlikely]]
            return binary128(bits_tag{}, sign | (std::uint64_t{0x7fff} << 48), 0);
        // Adding 7 plus the last place's bit and dropping the four extra bits
        // rounds to nearest, ties to even.
        const std::uint64_t odd = (binary128_words::low(m) >> 4) & 1u;
        m = (m + u128(7u + odd)) >> 4;
        // (e - 1) * 2^112 plus a significand of up to 2^113: its leading bit
        // makes the exponent field e, a carry makes it e + 1, a subnormal leaves it 0.
        return binary128(bits_tag{}, (binary128_words::high(m) + (static_cast<std::uint64_t>(e - 1) << 48)) | sign,
                         binary128_words::low(m));
    }

    // The NaN result of an operation with a NaN operand x or y (as given);
    // between two NaN of one kind with equal fractions the left one, or the
    // right one when right_on_equal_fractions (a subtraction).
    static binary128 nan_result(binary128 x, binary128 y, bool right_on_equal_fractions);
    // a + b (a - b when flip is the sign bit) and a * b for every pair of
    // operands, out of line: the paths for zeros, subnormals, infinities, NaN
    // and subnormal products.  Taken by their words, so that the operands
    // stay in general registers on the fast paths.
    static binary128 general_sum(std::uint64_t a_hi, std::uint64_t a_lo, std::uint64_t b_hi, std::uint64_t b_lo,
                                 std::uint64_t flip);
    static binary128 general_product(std::uint64_t a_hi, std::uint64_t a_lo, std::uint64_t b_hi,
                                     std::uint64_t b_lo);
    static binary128 sum_of_non_finite(std::uint64_t a_hi, std::uint64_t a_lo, std::uint64_t b_hi,
                                       std::uint64_t b_lo, std::uint64_t flip);
    static binary128 product_of_non_finite(std::uint64_t a_hi, std::uint64_t a_lo, std::uint64_t b_hi,
                                           std::uint64_t b_lo);

    static constexpr bool non_finite(std::uint64_t hi) {
        return (hi & ~sign_bit) >= (std::uint64_t{0x7fff} << 48);
    }
    // All ones when the condition holds, else zero.
    static constexpr std::uint64_t mask_of(bool condition) { return 0 - static_cast<std::uint64_t>(condition); }

    // a + b, or a - b when flip is the sign bit.  The fast path takes two
    // normal operands (the smaller magnitude's exponent field not 0, the
    // larger's not all ones); it is written without branches on the data
    // wherever a branch would be mispredicted on random operands.
    [[gnu::always_inline]] static constexpr binary128 sum(binary128 a, binary128 b, std::uint64_t flip) {
        using namespace binary128_words;
        const std::uint64_t b_hi = b.hi_ ^ flip;
        // Order by magnitude (the encoding of a magnitude is monotonic): |x| >= |y|.
        const std::uint64_t a_mag_hi = a.hi_ & ~sign_bit, b_mag_hi = b_hi & ~sign_bit;
        const std::uint64_t swap = mask_of(make(a_mag_hi, a.lo_) < make(b_mag_hi, b.lo_));
        const std::uint64_t swap_hi = (a_mag_hi ^ b_mag_hi) & swap, swap_lo = (a.lo_ ^ b.lo_) & swap;
        const std::uint64_t x_hi = a_mag_hi ^ swap_hi, x_lo = a.lo_ ^ swap_lo;
        const std::uint64_t y_hi = b_mag_hi ^ swap_hi, y_lo = b.lo_ ^ swap_lo;
        const int ex = static_cast<int>(x_hi >> 48), ey = static_cast<int>(y_hi >> 48);
        if (ex == exponent_all_ones || ey == 0) [[unlikely]] {
            // A zero and a normal operand (a running sum from +0, a zero term): the normal one.
            if ((y_hi | y_lo) == 0 && ex != 0 && ex != exponent_all_ones)
                return binary128(bits_tag{}, (a.hi_ & ~swap) | (b_hi & swap), x_lo);
            return general_sum(a.hi_, a.lo_, b.hi_, b.lo_, flip);
        }
        const std::uint64_t sign = ((a.hi_ & ~swap) | (b_hi & swap)) & sign_bit;
        const std::uint64_t negate = mask_of(((a.hi_ ^ b_hi) & sign_bit) != 0);
        // Significands with their leading bit at 2^123: eleven extra bits, so
        // that aligning y loses nothing unless the exponents differ by more.
        const std::uint64_t leading = std::uint64_t{1} << 48;
        const u128 mx = make((x_hi & fraction_mask_hi) | leading, x_lo) << 11;
        u128 my = make((y_hi & fraction_mask_hi) | leading, y_lo) << 11;
        const int d = ex - ey;
        if (d <= 11) {
            my = my >> d;
        } else {  // the bits shifted out jammed into the lowest one
            const int s = d > 120 ? 120 : d;
            const u128 kept = my >> s;
            my = kept | u128(static_cast<std::uint64_t>(!(kept << s == my)));
        }
        // mx + my or mx - my, below 2^125.
        const u128 m = mx + ((my ^ make(negate, negate)) - make(negate, negate));
        if (!static_cast<bool>(m)) [[unlikely]]
            return binary128(bits_tag{}, 0, 0);  // an exact cancellation is +0
        // The leading bit brought to 2^124, unless the result is subnormal.
        int shift = leading_zeros(m) - 3;
        if (shift > ex) shift = ex;
        const int e = ex + 1 - shift;
        if (e >= exponent_all_ones) [[unlikely]]
            return binary128(bits_tag{}, sign | (std::uint64_t{0x7fff} << 48), 0);
        const u128 n = m << shift;
        // Rounded to nearest, ties to even, dropping the twelve bits below the last place.
        const std::uint64_t odd = (low(n) >> 12) & 1u;
        const u128 r = (n + u128(0x7ffu + odd)) >> 12;
        return binary128(bits_tag{}, (high(r) + (static_cast<std::uint64_t>(e - 1) << 48)) | sign, low(r));
    }

    // a * b.  The fast path takes two normal operands and a normal result
    // (and a zero operand times a finite one).
    [[gnu::always_inline]] static constexpr binary128 product(binary128 a, binary128 b) {
        using namespace binary128_words;
        const int ea = static_cast<int>((a.hi_ >> 48) & 0x7fff), eb = static_cast<int>((b.hi_ >> 48) & 0x7fff);
        // ea - 1 and eb - 1 below 0x7ffe: neither zero, subnormal, infinite nor NaN
        const std::uint64_t sign = (a.hi_ ^ b.hi_) & sign_bit;
        if (static_cast<unsigned>(ea - 1) >= 0x7ffeu || static_cast<unsigned>(eb - 1) >= 0x7ffeu) [[unlikely]] {
            // A zero times a finite value: a zero with the sign of the product.
            if ((is_zero_magnitude(a) && eb != exponent_all_ones) || (is_zero_magnitude(b) && ea != exponent_all_ones))
                return binary128(bits_tag{}, sign, 0);
            return general_product(a.hi_, a.lo_, b.hi_, b.lo_);
        }
        const std::uint64_t ah = (a.hi_ & fraction_mask_hi) | (std::uint64_t{1} << 48), al = a.lo_;
        const std::uint64_t bh = (b.hi_ & fraction_mask_hi) | (std::uint64_t{1} << 48), bl = b.lo_;
        // The product P in [2^224, 2^226) as top * 2^128 + p1 * 2^64 + p0.
        const u128 ll = full_product(al, bl);
        const u128 middle = full_product(al, bh) + full_product(ah, bl) + u128(high(ll));
        const u128 top = full_product(ah, bh) + u128(high(middle));
        const std::uint64_t p1 = low(middle), p0 = low(ll);
        // m = P / 2^108 with the bits below jammed into the lowest one: in [2^116, 2^118).
        const bool lost = ((p1 & ((std::uint64_t{1} << 44) - 1)) | p0) != 0;
        const u128 m = (top << 20) | u128((p1 >> 44) | static_cast<std::uint64_t>(lost));
        const int carry = static_cast<int>(high(m) >> 53);  // m >= 2^117
        const int e = ea + eb - exponent_bias + carry;
        if (e < 1 || e >= exponent_all_ones) [[unlikely]]
            return general_product(a.hi_, a.lo_, b.hi_, b.lo_);
        // Rounded to nearest, ties to even, at bit 4 + carry of m, as rounded() does.
        const int extra = 4 + carry;
        const std::uint64_t odd = (low(m) >> extra) & 1u;
        const u128 r = shift_right_within_word(m + u128((std::uint64_t{7} << carry) + carry + odd), extra);
        return binary128(bits_tag{}, (high(r) + (static_cast<std::uint64_t>(e - 1) << 48)) | sign, low(r));
    }
};

static_assert(sizeof(binary128) == 16);

// Exact conversions into binary128.
constexpr binary128 to_binary128(double x) { return x; }
constexpr binary128 to_binary128(std::int32_t n) { return n; }
constexpr binary128 to_binary128(std::int64_t n) { return n; }

// Rounds to the nearest double, ties to even; beyond the double range an
// infinity, tiny magnitudes a subnormal or a zero, the sign kept.
inline double to_double(binary128 x) { return static_cast<double>(x); }

// True only when a > b; false when either operand is NaN.
constexpr bool greater(binary128 a, binary128 b) { return a > b; }

// |x|: clears the sign bit, so |-0| = +0 and a NaN keeps its payload.
constexpr binary128 absolute(binary128 x) {
    return binary128::from_bits(x.high_bits() & ~(std::uint64_t{1} << 63), x.low_bits());
}

// Correctly rounded square root (round to nearest, ties to even).
// sqrt(-0) = -0, sqrt(+inf) = +inf, the root of a negative number or a NaN is NaN.
binary128 square_root(binary128 x);

// x raised to the integer power n by square-and-multiply from the lowest bit
// of |n|; a negative n gives 1 / x^|n|.  x^0 = 1 for every x.  The order of
// the multiplications depends only on n, so the result is the same on every host.
binary128 integer_power(binary128 x, std::int32_t n);
