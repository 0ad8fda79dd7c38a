// The binary128 layer and the arithmetic habits.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "numeric/arithmetic.hpp"
#include "tests/exact.hpp"

TEST(Arithmetic, NegatedQuotientOfAZeroSumIsNegativeZero) {
    const binary128 zeros[3] = {0, 0, 0};
    const binary128 s = ascending_sum(zeros, 3);
    EXPECT_EQ(bits(to_double(s)), bits(0.0));
    EXPECT_EQ(bits(to_double(negated_quotient(s, 3))), bits(-0.0));
    const binary128 cancelling[2] = {to_binary128(-0.5), to_binary128(0.5)};
    EXPECT_EQ(bits(to_double(ascending_sum(cancelling, 2))), bits(0.0));
}

TEST(Arithmetic, MaximumAndMinimumPassOverNaN) {
    const double nan = std::nan("");
    const double list[3] = {nan, 2, nan};
    EXPECT_EQ(maximum_of(list, 3), 2);
    EXPECT_EQ(minimum_of(list, 3), 2);
    EXPECT_EQ(maximum_of(list, 0), -DBL_MAX);
    EXPECT_EQ(minimum_of(list, 0), DBL_MAX);
}

TEST(Arithmetic, GreaterThanIsFalseWithNaN) {
    const binary128 nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(greater(nan, 1));
    EXPECT_FALSE(greater(1, nan));
    EXPECT_TRUE(greater(2, 1));
    EXPECT_FALSE(greater(1, 1));
}

TEST(Conversion, HalfwayValuesRoundToEven) {
    // 1 + 2^-53 lies halfway between 1 and the next double: it rounds to 1 (even).
    const binary128 half_ulp = to_binary128(std::ldexp(1.0, -53));
    EXPECT_EQ(to_double(1 + half_ulp), 1.0);
    // 1 + 3 * 2^-53 lies halfway between 1 + 2^-52 and 1 + 2^-51: it rounds to 1 + 2^-51.
    EXPECT_EQ(to_double(1 + 3 * half_ulp), 1.0 + std::ldexp(1.0, -51));
    // Just above halfway rounds up.
    EXPECT_EQ(to_double(1 + half_ulp + to_binary128(std::ldexp(1.0, -100))), 1.0 + std::ldexp(1.0, -52));
}

TEST(ExactOracle, RoundsRationalsOnceIntoTheDoubleRange) {
    // 3 * 2^-1075 lies halfway between the subnormals 2^-1074 and 2^-1073 and
    // rounds to the even one; 2^-1075 is halfway between 0 and 2^-1074.
    mpq_class three_halves_smallest = mpq_class(3) / (mpz_class(1) << 1075);
    EXPECT_EQ(exact::to_double(three_halves_smallest), std::ldexp(1.0, -1073));
    EXPECT_EQ(exact::to_double(mpq_class(1) / (mpz_class(1) << 1075)), 0.0);
    EXPECT_EQ(exact::to_double(mpq_class(mpz_class(1) << 1024)), HUGE_VAL);
    EXPECT_EQ(exact::to_double(mpq_class(1, 3)), 1.0 / 3.0);
}
