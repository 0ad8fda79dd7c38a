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

binary128 binary128::nan_result(binary128 x, binary128 y, bool right_on_equal_fractions) {
    binary128 pick = is_nan(x) ? x : y;
    if (is_nan(x) && is_nan(y)) {
        const bool x_quiet = (x.hi_ & quiet_bit) != 0, y_quiet = (y.hi_ & quiet_bit) != 0;
        const u128 x_fraction = binary128_words::make(x.hi_ & fraction_mask_hi, x.lo_);
        const u128 y_fraction = binary128_words::make(y.hi_ & fraction_mask_hi, y.lo_);
        const bool right = x_quiet != y_quiet          ? y_quiet
                           : x_fraction == y_fraction ? right_on_equal_fractions
                                                      : x_fraction < y_fraction;
        if (right) pick = y;
    }
    pick.hi_ |= quiet_bit;
    return pick;
}

// a + b (a - b when flip is the sign bit) where a or b is an infinity or a NaN.
binary128 binary128::sum_of_non_finite(std::uint64_t a_hi, std::uint64_t a_lo, std::uint64_t b_hi,
                                       std::uint64_t b_lo, std::uint64_t flip) {
    const binary128 a(bits_tag{}, a_hi, a_lo), b(bits_tag{}, b_hi, b_lo);
    if (is_nan(a) || is_nan(b)) return nan_result(a, b, flip != 0);
    const binary128 addend(bits_tag{}, b.hi_ ^ flip, b.lo_);
    const bool a_infinite = magnitude(a) == infinity_magnitude();
    if (a_infinite && magnitude(b) == infinity_magnitude())
        return ((a.hi_ ^ addend.hi_) & sign_bit) != 0 ? binary128(bits_tag{}, default_nan_hi, 0) : a;  // inf - inf
    return a_infinite ? a : addend;
}

// a * b where a or b is an infinity or a NaN.
binary128 binary128::product_of_non_finite(std::uint64_t a_hi, std::uint64_t a_lo, std::uint64_t b_hi,
                                           std::uint64_t b_lo) {
    const binary128 a(bits_tag{}, a_hi, a_lo), b(bits_tag{}, b_hi, b_lo);
    if (is_nan(a) || is_nan(b)) return nan_result(a, b, false);
    if (is_zero_magnitude(a) || is_zero_magnitude(b)) return binary128(bits_tag{}, default_nan_hi, 0);  // 0 * inf
    return binary128(bits_tag{}, ((a.hi_ ^ b.hi_) & sign_bit) | (std::uint64_t{0x7fff} << 48), 0);
}

// a + b (a - b when flip is the sign bit) for every pair of operands.
binary128 binary128::general_sum(std::uint64_t a_hi, std::uint64_t a_lo, std::uint64_t b_hi_given,
                                 std::uint64_t b_lo, std::uint64_t flip) {
    using namespace binary128_words;
    const binary128 a(bits_tag{}, a_hi, a_lo), b(bits_tag{}, b_hi_given, b_lo);
    const std::uint64_t b_hi = b.hi_ ^ flip;
    if (non_finite(a.hi_) || non_finite(b.hi_)) [[unlikely]]
        return sum_of_non_finite(a.hi_, a.lo_, b.hi_, b.lo_, flip);
    // Order by magnitude (the encoding of a magnitude is monotonic): |x| >= |y|.
    const std::uint64_t a_mag_hi = a.hi_ & ~sign_bit, b_mag_hi = b_hi & ~sign_bit;
    const std::uint64_t swap = mask_of(make(a_mag_hi, a.lo_) < make(b_mag_hi, b.lo_));
    const std::uint64_t swap_hi = (a_mag_hi ^ b_mag_hi) & swap, swap_lo = (a.lo_ ^ b.lo_) & swap;
    const std::uint64_t x_hi = a_mag_hi ^ swap_hi, x_lo = a.lo_ ^ swap_lo;
    const std::uint64_t y_hi = b_mag_hi ^ swap_hi, y_lo = b.lo_ ^ swap_lo;
    const std::uint64_t sign = ((a.hi_ & ~swap) | (b_hi & swap)) & sign_bit;
    const bool subtract = ((a.hi_ ^ b_hi) & sign_bit) != 0;
    // Significands with their leading bit at 2^115 (three extra bits); a
    // subnormal has exponent 1 and no leading bit.
    int ex = static_cast<int>(x_hi >> 48), ey = static_cast<int>(y_hi >> 48);
    const u128 mx = make((x_hi & fraction_mask_hi) | (static_cast<std::uint64_t>(ex != 0) << 48), x_lo) << 3;
    u128 my = make((y_hi & fraction_mask_hi) | (static_cast<std::uint64_t>(ey != 0) << 48), y_lo) << 3;
    ex += ex == 0;
    ey += ey == 0;
    // my / 2^d, the bits shifted out jammed into the lowest one.
    const int d = ex - ey > 120 ? 120 : ex - ey;
    const u128 kept = my >> d;
    my = kept | u128(static_cast<std::uint64_t>(!(kept << d == my)));
    // mx + my or mx - my, below 2^117.
    const std::uint64_t negate = mask_of(subtract);
    const u128 m = mx + ((my ^ make(negate, negate)) + u128(negate & 1u));
    if (!static_cast<bool>(m)) [[unlikely]]
        return binary128(bits_tag{}, subtract ? 0 : sign, 0);  // an exact cancellation is +0
    // The leading bit brought to 2^116, unless the result is subnormal.
    int shift = leading_zeros(m) - 11;
    if (shift > ex) shift = ex;
    return rounded(sign, ex + 1 - shift, m << shift);
}

// a * b for every pair of operands.
binary128 binary128::general_product(std::uint64_t a_hi, std::uint64_t a_lo, std::uint64_t b_hi,
                                     std::uint64_t b_lo) {
    using namespace binary128_words;
    const binary128 a(bits_tag{}, a_hi, a_lo), b(bits_tag{}, b_hi, b_lo);
    const std::uint64_t sign = (a.hi_ ^ b.hi_) & sign_bit;
    int ea = static_cast<int>((a.hi_ >> 48) & 0x7fff), eb = static_cast<int>((b.hi_ >> 48) & 0x7fff);
    if (ea == exponent_all_ones || eb == exponent_all_ones) [[unlikely]]
        return product_of_non_finite(a.hi_, a.lo_, b.hi_, b.lo_);
    u128 ma = make(a.hi_ & fraction_mask_hi, a.lo_), mb = make(b.hi_ & fraction_mask_hi, b.lo_);
    if (ea == 0 || eb == 0) [[unlikely]] {
        if (!static_cast<bool>(ma) && ea == 0) return binary128(bits_tag{}, sign, 0);
        if (!static_cast<bool>(mb) && eb == 0) return binary128(bits_tag{}, sign, 0);
        if (ea == 0) {  // a subnormal: its leading bit brought to 2^112
            const int shift = leading_zeros(ma) - 15;
            ma = ma << shift;
            ea = 1 - shift;
        }
        if (eb == 0) {
            const int shift = leading_zeros(mb) - 15;
            mb = mb << shift;
            eb = 1 - shift;
        }
    }
    const std::uint64_t ah = high(ma) | (std::uint64_t{1} << 48), al = low(ma);
    const std::uint64_t bh = high(mb) | (std::uint64_t{1} << 48), bl = low(mb);
    // The product P in [2^224, 2^226) as top * 2^128 + p1 * 2^64 + p0.
    const u128 ll = full_product(al, bl);
    const u128 middle = full_product(al, bh) + full_product(ah, bl) + u128(high(ll));
    const u128 top = full_product(ah, bh) + u128(high(middle));
    const std::uint64_t p1 = low(middle), p0 = low(ll);
    // m = P / 2^108 with the bits below jammed into the lowest one: in [2^116, 2^118),
    // then halved (jamming) when it reached 2^117.
    const bool lost = ((p1 & ((std::uint64_t{1} << 44) - 1)) | p0) != 0;
    u128 m = (top << 20) | u128((p1 >> 44) | static_cast<std::uint64_t>(lost));
    const int carry = static_cast<int>(high(m) >> 53);
    m = (m >> carry) | (m & u128(static_cast<std::uint64_t>(carry)));
    int e = ea + eb - exponent_bias + carry;
    if (e < 1) [[unlikely]] {  // subnormal or zero result
        const int d = 1 - e > 120 ? 120 : 1 - e;
        const bool below = static_cast<bool>(m & ((u128(1u) << d) - u128(1u)));
        m = (m >> d) | u128(static_cast<std::uint64_t>(below));
        e = 1;
    }
    return rounded(sign, e, m);
}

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
