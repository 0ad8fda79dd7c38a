// The binary128 layer checked against MPFR at 113 bits: our own square root
// on a million random operands and on the hard cases, once the compiler's
// arithmetic and conversions, the integer power and the absolute value.
//
// MPFR emulates binary128 (and binary64) exactly when its exponent range is
// set to the format's range and every result goes through mpfr_subnormalize:
// then each operation is rounded once, to nearest even, at the format's
// precision, subnormals and overflow included.  Every random sweep uses a
// fixed seed, so a failure is reproducible.
#include <gtest/gtest.h>

#include "tests/mpfr_binary128.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <gmpxx.h>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "numeric/binary128.hpp"
#include "tests/binary128_operands.hpp"
#include "tests/exact.hpp"

namespace {

using namespace binary128_operands;

// ---- MPFR in a binary format's exponent range ------------------------------

// Sets MPFR's exponent range to a binary format's for the life of the object.
// MPFR numbers lie in [1/2, 1) * 2^e: for binary128 e runs from -16493 (the
// smallest subnormal 2^-16494) to 16384; for binary64 from -1073 to 1024.
struct exponent_range {
    mpfr_exp_t saved_min, saved_max;
    exponent_range(mpfr_exp_t low, mpfr_exp_t high) : saved_min(mpfr_get_emin()), saved_max(mpfr_get_emax()) {
        mpfr_set_emin(low);
        mpfr_set_emax(high);
    }
    ~exponent_range() {
        mpfr_set_emin(saved_min);
        mpfr_set_emax(saved_max);
    }
};
exponent_range binary128_range() { return {-16493, 16384}; }

struct number {
    mpfr_t v;
    explicit number(mpfr_prec_t precision = 113) { mpfr_init2(v, precision); }
    ~number() { mpfr_clear(v); }
    number(const number&) = delete;
    number& operator=(const number&) = delete;
    operator mpfr_ptr() { return v; }
};

// The binary128 value MPFR gives for an operation whose ternary value is t,
// in the binary128 range.
binary128 rounded(number& r, int t) {
    mpfr_subnormalize(r, t, MPFR_RNDN);
    return mpfr_get_float128(r, MPFR_RNDN);
}

binary128 mpfr_square_root(binary128 x) {
    static number a, r;
    mpfr_set_float128(a, x, MPFR_RNDN);  // exact
    return rounded(r, mpfr_sqrt(r, a, MPFR_RNDN));
}

enum class operation { add, subtract, multiply, divide };
const char* name_of(operation op) {
    switch (op) {
        case operation::add: return "+";
        case operation::subtract: return "-";
        case operation::multiply: return "*";
        case operation::divide: return "/";
    }
    return "?";
}

binary128 ours(operation op, binary128 a, binary128 b) {
    switch (op) {
        case operation::add: return a + b;
        case operation::subtract: return a - b;
        case operation::multiply: return a * b;
        case operation::divide: return a / b;
    }
    return 0;
}

binary128 mpfr_result(operation op, binary128 x, binary128 y) {
    static number a, b, r;
    mpfr_set_float128(a, x, MPFR_RNDN);
    mpfr_set_float128(b, y, MPFR_RNDN);
    int t = 0;
    switch (op) {
        case operation::add: t = mpfr_add(r, a, b, MPFR_RNDN); break;
        case operation::subtract: t = mpfr_sub(r, a, b, MPFR_RNDN); break;
        case operation::multiply: t = mpfr_mul(r, a, b, MPFR_RNDN); break;
        case operation::divide: t = mpfr_div(r, a, b, MPFR_RNDN); break;
    }
    return rounded(r, t);
}

// x rounded to the nearest double, ties to even, by MPFR: rounded to 53 bits
// with an unbounded exponent, then brought into the binary64 range (overflow
// to infinity, underflow to a subnormal or zero) without a second rounding.
double mpfr_to_double(binary128 x) {
    static number wide(113), narrow(53);
    mpfr_set_float128(wide, x, MPFR_RNDN);
    int t = mpfr_set(narrow, wide, MPFR_RNDN);
    exponent_range range(-1073, 1024);
    t = mpfr_check_range(narrow, t, MPFR_RNDN);
    mpfr_subnormalize(narrow, t, MPFR_RNDN);
    return mpfr_get_d(narrow, MPFR_RNDN);
}

// ---- the square root -------------------------------------------------------

// Compares square_root with mpfr_sqrt on each value; returns the number of differences.
int root_differences(const std::vector<binary128>& values, const char* what) {
    auto range = binary128_range();
    int differences = 0;
    for (const binary128 x : values) {
        const binary128 got = square_root(x), want = mpfr_square_root(x);
        if (!same(got, want) && ++differences <= 10)
            ADD_FAILURE() << what << ": sqrt(" << text(x) << ") = " << text(got) << ", MPFR " << text(want);
    }
    return differences;
}

TEST(SquareRoot, AgreesWithMpfrOnAMillionRandomBitPatterns) {
    operands random(20261227);
    std::vector<binary128> values(1000000);
    for (binary128& x : values) x = random.finite(false);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(root_differences(values, "random"), 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("sqrt sweep of %zu operands against MPFR: %.3f s\n", values.size(), seconds);
    RecordProperty("sqrt_sweep_seconds", std::to_string(seconds));
}

TEST(SquareRoot, AgreesWithMpfrOnSubnormals) {
    operands random(7);
    std::vector<binary128> values(100000);
    for (binary128& x : values) x = random.subnormal(false);
    for (int e = -16494; e <= -16382; ++e) {  // every power of two at and below the smallest normal, and neighbours
        values.push_back(power_of_two(e));
        values.push_back(next_up(power_of_two(e)));
        if (e > -16494) values.push_back(next_down(power_of_two(e)));
    }
    EXPECT_EQ(root_differences(values, "subnormal"), 0);
}

TEST(SquareRoot, AgreesWithMpfrOnExtremeValues) {
    std::vector<binary128> values = {smallest_subnormal, largest_subnormal, smallest_normal, largest_finite,
                                     next_down(largest_finite), 1, next_up(1), next_down(1), 2, 4, 0.25};
    // Just below, at and just above every power of two of the normal range,
    // and the largest significand of each binade.
    for (int biased = 1; biased < exponent_field_max; ++biased) {
        const binary128 p = from_bits(high_of(biased, 0), 0);
        values.push_back(p);
        values.push_back(next_up(p));
        values.push_back(from_bits(high_of(biased, ~std::uint64_t{0}), ~std::uint64_t{0}));
        if (biased > 1) values.push_back(next_down(p));
    }
    EXPECT_EQ(root_differences(values, "extreme"), 0);

    EXPECT_TRUE(same(square_root(1), 1));
    EXPECT_TRUE(same(square_root(4), 2));
    EXPECT_TRUE(same(square_root(smallest_subnormal), power_of_two(-8247)));
    EXPECT_TRUE(same(square_root(0.25), 0.5));
}

TEST(SquareRoot, ExactSquaresHaveExactRoots) {
    // m^2 * 2^(2k) for random m < 2^56 is exact in binary128 (at most 112
    // significant bits), subnormal for the smallest k; its root m * 2^k must
    // come back exactly.
    operands random(56);
    std::vector<binary128> squares;
    int wrong = 0;
    for (int i = 0; i < 100000; ++i) {
        const int length = random.uniform(1, 56);
        std::uint64_t m = random.word() >> (64 - length);
        if (m == 0) m = 1;
        const int k = random.uniform(-8247, 8136);
        const binary128 root = static_cast<binary128>(m) * power_of_two(k);
        const binary128 square = static_cast<binary128>(m) * static_cast<binary128>(m) * power_of_two(2 * k);
        squares.push_back(square);
        // square is m^2 * 2^(2k) exactly unless it fell below the subnormal grid
        if (square / power_of_two(2 * k) != static_cast<binary128>(m) * static_cast<binary128>(m)) continue;
        if (!same(square_root(square), root) && ++wrong <= 10)
            ADD_FAILURE() << "sqrt(" << text(square) << ") = " << text(square_root(square)) << ", want "
                          << text(root);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(root_differences(squares, "exact square"), 0);
}

TEST(SquareRoot, SpecialValues) {
    EXPECT_EQ(bits128(square_root(0)).hi, 0u);
    EXPECT_EQ(bits128(square_root(0)).lo, 0u);
    EXPECT_EQ(bits128(square_root(-static_cast<binary128>(0))).hi, sign_bit);  // sqrt(-0) = -0
    EXPECT_EQ(bits128(square_root(-static_cast<binary128>(0))).lo, 0u);
    EXPECT_TRUE(same(square_root(infinity), infinity));
    const binary128 not_real[] = {-infinity, -1, -smallest_subnormal, -largest_finite, -largest_subnormal,
                                  -smallest_normal, quiet_nan, -quiet_nan, signalling_nan};
    for (const binary128 x : not_real) EXPECT_TRUE(is_nan(square_root(x))) << text(x);
    operands random(3);
    for (int i = 0; i < 1000; ++i) {
        const binary128 x = -random.finite(false);
        if (x != 0) {
            EXPECT_TRUE(is_nan(square_root(x))) << text(x);
        }
    }
}

// ---- the compiler's arithmetic ---------------------------------------------

TEST(Arithmetic, AgreesWithMpfrOnRandomOperands) {
    const auto pairs = operand_pairs(128, 100000);
    auto range = binary128_range();
    for (const operation op : {operation::add, operation::subtract, operation::multiply, operation::divide}) {
        int differences = 0;
        for (const auto& [a, b] : pairs) {
            const binary128 got = ours(op, a, b), want = mpfr_result(op, a, b);
            if (!same(got, want) && ++differences <= 10)
                ADD_FAILURE() << text(a) << " " << name_of(op) << " " << text(b) << " = " << text(got) << ", MPFR "
                              << text(want);
        }
        EXPECT_EQ(differences, 0) << name_of(op);
    }
}

TEST(Arithmetic, AgreesWithMpfrOnSpecialOperands) {
    const binary128 values[] = {0,        -static_cast<binary128>(0), infinity,       -infinity,
                                quiet_nan, 1,                          -1,             smallest_subnormal,
                                -smallest_subnormal, largest_subnormal, smallest_normal, largest_finite,
                                -largest_finite,     next_up(1),        next_down(1)};
    auto range = binary128_range();
    for (const operation op : {operation::add, operation::subtract, operation::multiply, operation::divide})
        for (const binary128 a : values)
            for (const binary128 b : values)
                EXPECT_TRUE(same(ours(op, a, b), mpfr_result(op, a, b)))
                    << text(a) << " " << name_of(op) << " " << text(b) << " = " << text(ours(op, a, b))
                    << ", MPFR " << text(mpfr_result(op, a, b));
}

// ---- our + - * on a million pairs per operation ----------------------------

// Our result of a op b against MPFR's, bit for bit; a NaN result (MPFR's NaN
// carries no sign or payload) against libgcc's, bit for bit.  Returns the
// number of differences.
int differences_from_references(const std::vector<std::pair<binary128, binary128>>& pairs, char op) {
    auto range = binary128_range();
    const operation mpfr_op = op == '+' ? operation::add : op == '-' ? operation::subtract : operation::multiply;
    int differences = 0;
    for (const auto& [a, b] : pairs) {
        const binary128 got = our_result(op, a, b), value = mpfr_result(mpfr_op, a, b);
        const binary128 want = is_nan(value) ? libgcc_result(op, a, b) : value;
        const pattern g = bits128(got), w = bits128(want);
        if ((g.hi != w.hi || g.lo != w.lo || is_nan(want) != is_nan(value)) && ++differences <= 10)
            ADD_FAILURE() << text(a) << " " << op << " " << text(b) << " = " << text(got) << ", want " << text(want);
    }
    return differences;
}

TEST(OurArithmetic, AgreesWithMpfrOnAMillionPairsPerOperation) {
    const auto pairs = sweep_pairs(20261227, 1000000);
    const auto start = std::chrono::steady_clock::now();
    for (const char op : {'+', '-', '*'}) EXPECT_EQ(differences_from_references(pairs, op), 0) << op;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("+ - * on %zu pairs each against MPFR: %.3f s\n", pairs.size(), seconds);
}

TEST(OurArithmetic, AgreesWithMpfrOnEveryPairOfSpecialValues) {
    const std::vector<binary128> values = special_values();
    std::vector<std::pair<binary128, binary128>> pairs;
    for (const binary128 a : values)
        for (const binary128 b : values) pairs.emplace_back(a, b);
    for (const char op : {'+', '-', '*'}) EXPECT_EQ(differences_from_references(pairs, op), 0) << op;
}

TEST(OurArithmetic, NaNResultsFollowOneRule) {
    const binary128 one = 1;
    const binary128 quiet = from_bits(high_of(exponent_field_max, (std::uint64_t{1} << 47) | 0x1234), 5);
    const binary128 signalling = -from_bits(high_of(exponent_field_max, 0x777), 9);
    const binary128 quieted = from_bits(sign_bit | high_of(exponent_field_max, (std::uint64_t{1} << 47) | 0x777), 9);
    const binary128 other_signalling = from_bits(high_of(exponent_field_max, 0x55), 1);
    const binary128 default_nan = from_bits(sign_bit | high_of(exponent_field_max, std::uint64_t{1} << 47), 0);
    const struct {
        binary128 got, want;
        const char* what;
    } cases[] = {
        {quiet + one, quiet, "NaN + 1"},
        {one - quiet, quiet, "1 - NaN keeps the NaN's sign"},
        {-one * quiet, quiet, "-1 * NaN keeps the NaN's sign"},
        {one + signalling, quieted, "a signalling NaN is quieted"},
        {quiet + signalling, quiet, "a quiet NaN wins over a signalling one"},
        {signalling - quiet, quiet, "... on either side"},
        {other_signalling * signalling, quieted, "of two signalling NaN the larger fraction wins"},
        {quiet_nan + quiet, quiet, "of two quiet NaN the larger fraction wins"},
        {quiet * -quiet, quiet, "equal fractions: the left one of a product"},
        {quiet + -quiet, quiet, "... and of a sum"},
        {quiet - -quiet, -quiet, "... the right one of a difference"},
        {infinity - infinity, default_nan, "inf - inf"},
        {-infinity + infinity, default_nan, "-inf + inf"},
        {binary128(0) * -infinity, default_nan, "0 * -inf"},
        {-quiet, from_bits(sign_bit | bits128(quiet).hi, bits128(quiet).lo), "negation flips the sign of a NaN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bits128(c.got).hi, bits128(c.want).hi) << c.what << ": " << text(c.got);
        EXPECT_EQ(bits128(c.got).lo, bits128(c.want).lo) << c.what << ": " << text(c.got);
    }
}

TEST(OurArithmetic, ComparisonsAgreeWithLibgcc) {
    std::vector<std::pair<binary128, binary128>> pairs = sweep_pairs(9, 200000);
    const std::vector<binary128> values = special_values();
    for (const binary128 a : values)
        for (const binary128 b : values) pairs.emplace_back(a, b);
    for (const binary128 a : values) pairs.emplace_back(a, a);
    int differences = 0;
    for (const auto& [a, b] : pairs) {
        const __float128 x = static_cast<__float128>(a), y = static_cast<__float128>(b);
        const bool ours[] = {a == b, a != b, a < b, a <= b, a > b, a >= b, greater(a, b)};
        const bool theirs[] = {x == y, x != y, x < y, x <= y, x > y, x >= y, x > y};
        for (int k = 0; k < 7; ++k)
            if (ours[k] != theirs[k] && ++differences <= 10)
                ADD_FAILURE() << text(a) << " vs " << text(b) << ": comparison " << k;
    }
    EXPECT_EQ(differences, 0);
}

TEST(OurArithmetic, CompoundAssignmentsAreTheOperations) {
    const auto pairs = sweep_pairs(11, 12000);
    for (const auto& [a, b] : pairs) {
        binary128 s = a, d = a, p = a, q = a;
        s += b;
        d -= b;
        p *= b;
        q /= b;
        EXPECT_TRUE(same(s, a + b) && same(d, a - b) && same(p, a * b) && same(q, a / b)) << text(a) << " " << text(b);
    }
}

// ---- conversions -----------------------------------------------------------

TEST(Conversion, DoubleToBinary128IsExact) {
    std::mt19937_64 engine(64);
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0x1p-1074, -0x1p-1074, 0x1p-1022, 0x0.fffffffffffffp-1022,
                                  std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (int i = 0; i < 300000; ++i) {
        std::uint64_t b = engine();
        if (i % 3 == 0) b &= ~(std::uint64_t{0x7ff} << 52);  // subnormal doubles too
        double d;
        std::memcpy(&d, &b, sizeof d);
        if (!std::isnan(d)) values.push_back(d);
    }
    auto range = binary128_range();
    int differences = 0;
    for (const double d : values) {
        number r;
        EXPECT_EQ(mpfr_set_d(r, d, MPFR_RNDN), 0);
        const binary128 got = to_binary128(d), want = mpfr_get_float128(r, MPFR_RNDN);
        if (!same(got, want) && ++differences <= 10) ADD_FAILURE() << bits_text(d) << " -> " << text(got);
        if (bits(to_double(got)) != bits(d) && ++differences <= 10) ADD_FAILURE() << bits_text(d) << " round trip";
    }
    EXPECT_EQ(differences, 0);
    EXPECT_TRUE(is_nan(to_binary128(std::numeric_limits<double>::quiet_NaN())));
}

TEST(Conversion, IntegersToBinary128AreExact) {
    std::mt19937_64 engine(32);
    std::vector<std::int64_t> values = {0, 1, -1, INT32_MAX, INT32_MIN, std::int64_t{INT32_MAX} + 1,
                                        INT64_MAX, INT64_MIN, INT64_MAX - 1, INT64_MIN + 1};
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t w = engine();
        std::uint64_t v = w >> (w & 63);  // every magnitude, then either sign
        if (w & 64) v = 0 - v;
        values.push_back(static_cast<std::int64_t>(v));
    }
    auto range = binary128_range();
    int differences = 0;
    for (const std::int64_t n : values) {
        number r;
        EXPECT_EQ(mpfr_set_sj(r, n, MPFR_RNDN), 0);
        const binary128 want = mpfr_get_float128(r, MPFR_RNDN);
        if (!same(to_binary128(n), want) && ++differences <= 10) ADD_FAILURE() << "int64 " << n;
        if (n >= INT32_MIN && n <= INT32_MAX && !same(to_binary128(static_cast<std::int32_t>(n)), want) &&
            ++differences <= 10)
            ADD_FAILURE() << "int32 " << n;
    }
    EXPECT_EQ(differences, 0);
}

TEST(Conversion, NaNDoublesAndUnsignedIntegers) {
    // A NaN double becomes the quieted NaN with its payload, as libgcc converts it.
    std::mt19937_64 engine(7);
    for (int i = 0; i < 10000; ++i) {
        std::uint64_t b = (engine() | (std::uint64_t{0x7ff} << 52)) & ~(i % 2 ? sign_bit : 0);
        if ((b & ((std::uint64_t{1} << 52) - 1)) == 0) b |= 1;
        double d;
        std::memcpy(&d, &b, sizeof d);
        const binary128 got = to_binary128(d), want = binary128(static_cast<__float128>(d));
        EXPECT_TRUE(bits128(got).hi == bits128(want).hi && bits128(got).lo == bits128(want).lo) << bits_text(d);
    }
    // Unsigned and narrow integers convert exactly, as binary128(n) does for every integer type.
    auto range = binary128_range();
    std::vector<std::uint64_t> values = {0, 1, UINT32_MAX, std::uint64_t{UINT32_MAX} + 1, UINT64_MAX, UINT64_MAX - 1,
                                         std::uint64_t{1} << 63};
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t w = engine();
        values.push_back(w >> (w & 63));
    }
    for (const std::uint64_t n : values) {
        number r;
        EXPECT_EQ(mpfr_set_uj(r, n, MPFR_RNDN), 0);
        EXPECT_TRUE(same(binary128(n), mpfr_get_float128(r, MPFR_RNDN))) << n;
    }
    EXPECT_TRUE(same(binary128(static_cast<unsigned char>(200)), 200));
    EXPECT_TRUE(same(binary128(static_cast<short>(-300)), -300));
    EXPECT_EQ(bits128(binary128(0)).hi, 0u);  // +0, not -0
}

TEST(Conversion, Binary128ToDoubleRoundsToNearestEven) {
    operands random(53);
    std::vector<binary128> values;
    for (int i = 0; i < 100000; ++i) values.push_back(random.finite(true));
    // Exponents around the double range: overflow, normal, subnormal and zero results.
    for (int i = 0; i < 100000; ++i) values.push_back(random.with_exponent(random.uniform(bias - 1130, bias + 1030), true));
    // At and next to the halfway points between doubles: the fraction bit of
    // weight half a double's last place set and every bit below it clear, for
    // normal, subnormal and overflowing doubles.  The double's last place is
    // fraction bit 60 of a binary128 of a normal double, and weighs 2^-1074
    // for a subnormal one.
    for (int i = 0; i < 150000; ++i) {
        const int e = random.uniform(-1074, 1024);  // unbiased exponent
        const int cut = e <= -1022 ? -963 - e : 59;  // the fraction bit of the halfway point
        pattern p = bits128(random.with_exponent(e + bias, true));
        if (cut >= 64) {
            const std::uint64_t half = std::uint64_t{1} << (cut - 64);
            p.hi = (p.hi & ~(half | (half - 1))) | half;
            p.lo = 0;
        } else {
            const std::uint64_t half = std::uint64_t{1} << cut;
            p.lo = (p.lo & ~(half | (half - 1))) | half;
        }
        const binary128 tie = from_bits(p.hi, p.lo);
        values.push_back(i % 3 == 0 ? tie : i % 3 == 1 ? next_up(absolute(tie)) : next_down(absolute(tie)));
    }
    const double max = std::numeric_limits<double>::max();
    const binary128 overflow_tie = to_binary128(max) + to_binary128(0x1p970);  // halfway to 2^1024
    values.insert(values.end(), {overflow_tie, next_down(overflow_tie), next_up(overflow_tie),
                                 power_of_two(-1075), next_up(power_of_two(-1075)),
                                 next_down(power_of_two(-1075)), power_of_two(-1075) * 3,
                                 power_of_two(-1022) - power_of_two(-1075), infinity, -infinity, 0,
                                 -static_cast<binary128>(0), smallest_subnormal, -smallest_subnormal,
                                 largest_finite, -largest_finite});
    int differences = 0;
    for (const binary128 x : values) {
        const double got = to_double(x), want = mpfr_to_double(x);
        if (bits(got) != bits(want) && ++differences <= 10)
            ADD_FAILURE() << text(x) << " -> " << bits_text(got) << ", MPFR " << bits_text(want);
    }
    EXPECT_EQ(differences, 0);

    // The boundaries, by hand.
    EXPECT_EQ(bits(to_double(overflow_tie)), bits(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(bits(to_double(next_down(overflow_tie))), bits(max));
    EXPECT_EQ(bits(to_double(-overflow_tie)), bits(-std::numeric_limits<double>::infinity()));
    EXPECT_EQ(bits(to_double(power_of_two(-1075))), bits(0.0));  // half the smallest subnormal: tie to 0
    EXPECT_EQ(bits(to_double(-power_of_two(-1075))), bits(-0.0));
    EXPECT_EQ(bits(to_double(next_up(power_of_two(-1075)))), bits(0x1p-1074));
    EXPECT_EQ(bits(to_double(power_of_two(-1075) * 3)), bits(0x1p-1073));  // 1.5 ulp: tie to even 2 ulp
    EXPECT_EQ(bits(to_double(smallest_subnormal)), bits(0.0));
    EXPECT_TRUE(std::isnan(to_double(quiet_nan)));
}

// ---- the integer power -----------------------------------------------------

binary128 exact_integer(const mpz_class& z) {
    auto range = binary128_range();
    number r;
    EXPECT_EQ(mpfr_set_z(r, z.get_mpz_t(), MPFR_RNDN), 0) << z.get_str() << " is not exact in binary128";
    return mpfr_get_float128(r, MPFR_RNDN);
}

TEST(IntegerPower, ExactCases) {
    // Powers of small integers while they fit in 113 bits: every partial
    // product is at most the result, so each is exact.
    for (const int base : {-3, 3, 5, 7, -10, 10}) {
        for (int n = 0;; ++n) {
            mpz_class z;
            mpz_pow_ui(z.get_mpz_t(), mpz_class(base).get_mpz_t(), n);
            mpz_class odd = abs(z);
            while (odd != 0 && mpz_even_p(odd.get_mpz_t())) odd /= 2;
            if (mpz_sizeinbase(odd.get_mpz_t(), 2) > 113) break;
            EXPECT_TRUE(same(integer_power(base, n), exact_integer(z))) << base << "^" << n;
        }
    }
    for (int n = 1; n <= 16383; ++n) {  // 2^-n and (1/2)^-n, subnormal results included
        EXPECT_TRUE(same(integer_power(2, -n), power_of_two(-n))) << "2^-" << n;
        EXPECT_TRUE(same(integer_power(0.5, -n), power_of_two(n))) << "0.5^-" << n;
        EXPECT_TRUE(same(integer_power(0.5, n), power_of_two(-n))) << "0.5^" << n;
    }
    for (int n = 16384; n <= 16494; ++n) EXPECT_TRUE(same(integer_power(0.5, n), power_of_two(-n))) << "0.5^" << n;
    EXPECT_TRUE(same(integer_power(-2, -3), -0.125));
    EXPECT_TRUE(same(integer_power(0.75, 2), 0.5625));

    // x^0 = 1 for every x.
    for (const binary128 x : {binary128(0), -binary128(0), infinity, -infinity, quiet_nan, signalling_nan,
                              smallest_subnormal, largest_finite, binary128(-7)})
        EXPECT_TRUE(same(integer_power(x, 0), 1)) << text(x);

    // The extreme exponents: |INT32_MIN| is formed without overflow.
    EXPECT_TRUE(same(integer_power(1, INT32_MIN), 1));
    EXPECT_TRUE(same(integer_power(-1, INT32_MIN), 1));
    EXPECT_TRUE(same(integer_power(-1, INT32_MAX), -1));
    EXPECT_TRUE(same(integer_power(2, INT32_MIN), 0));         // 1 / inf
    EXPECT_TRUE(same(integer_power(0.5, INT32_MIN), infinity));  // 1 / 0
    EXPECT_TRUE(same(integer_power(2, INT32_MAX), infinity));
    EXPECT_TRUE(is_nan(integer_power(quiet_nan, INT32_MIN)));
}

TEST(IntegerPower, WithinItsErrorBoundOfTheTruePower) {
    // Square-and-multiply forms x^|n| as a product tree of |n| exact leaves,
    // |n| - 1 roundings, and a negative n adds one for the reciprocal: the
    // relative error stays below |n| u, that is below |n| ulps of the result
    // (to first order).  Results are kept in the normal range.
    operands random(1);
    auto range = binary128_range();
    number exact(400), error(400);
    int worst = 0;
    double worst_ratio = 0;
    for (int i = 0; i < 100000; ++i) {
        int n = random.uniform(-64, 64);
        if (n == 0) n = 1;
        const int limit = 16000 / std::abs(n);
        const binary128 x = random.with_exponent(bias + random.uniform(-limit, limit), true);
        const binary128 got = integer_power(x, n);
        ASSERT_TRUE(is_finite(got)) << text(x) << "^" << n;
        ASSERT_TRUE(absolute(got) >= smallest_normal) << text(x) << "^" << n;
        {
            exponent_range wide(mpfr_get_emin_min(), mpfr_get_emax_max());
            number base;
            mpfr_set_float128(base, x, MPFR_RNDN);
            mpfr_pow_si(exact, base, n, MPFR_RNDN);
            mpfr_set_float128(error, got, MPFR_RNDN);
            mpfr_sub(error, error, exact, MPFR_RNDN);
            // in ulps of the true power: in [2^(E-1), 2^E) the ulp is 2^(E-113)
            mpfr_mul_2si(error, error, 113 - mpfr_get_exp(exact), MPFR_RNDN);
        }
        const double ulps = std::fabs(mpfr_get_d(error, MPFR_RNDN));
        EXPECT_LT(ulps, std::abs(n) + 0.01) << text(x) << "^" << n;
        worst = std::max(worst, static_cast<int>(std::ceil(ulps)));
        worst_ratio = std::max(worst_ratio, ulps / std::abs(n));
    }
    std::printf("integer_power: largest error %d ulps, largest error / |n| %.3f\n", worst, worst_ratio);
}

// ---- the absolute value ----------------------------------------------------

TEST(Absolute, ClearsTheSignBitOnly) {
    const binary128 negative_zero = -static_cast<binary128>(0);
    EXPECT_EQ(bits128(absolute(negative_zero)).hi, 0u);
    EXPECT_EQ(bits128(absolute(negative_zero)).lo, 0u);
    EXPECT_TRUE(same(absolute(-infinity), infinity));
    EXPECT_TRUE(same(absolute(-largest_finite), largest_finite));
    EXPECT_TRUE(same(absolute(-smallest_subnormal), smallest_subnormal));
    EXPECT_TRUE(same(absolute(binary128(-3)), 3));
    EXPECT_TRUE(same(absolute(binary128(3)), 3));
    // A NaN stays a NaN, its payload kept, its sign cleared.
    const binary128 nan = from_bits(high_of(exponent_field_max, 0x123456789abULL) | sign_bit, 0xfedcba9876543210ULL);
    const pattern p = bits128(absolute(nan));
    EXPECT_TRUE(is_nan(absolute(nan)));
    EXPECT_EQ(p.hi, high_of(exponent_field_max, 0x123456789abULL));
    EXPECT_EQ(p.lo, 0xfedcba9876543210ULL);
}

}  // namespace
