// Work arrays: indexing, clamped extents, and the failures the gateway turns
// into NaN outputs.
#include <gtest/gtest.h>

#include <cstdint>

#include "numeric/binary128.hpp"
#include "numeric/work_array.hpp"
#include "tests/exact.hpp"

TEST(WorkArray, OneBasedColumnMajorInEveryRank) {
    work_array<double> a(2, 3, 4);
    for (std::ptrdiff_t e = 0; e < a.size(); ++e) a.data()[e] = static_cast<double>(e);
    EXPECT_EQ(a(1), 0);
    EXPECT_EQ(a(2, 1), 1);
    EXPECT_EQ(a(1, 2), 2);
    // Zero-based this is (1, 2, 3), so the offset is 1 + 2*2 + 3*(2*3) = 23, the last of the 24
    // elements.
    EXPECT_EQ(a(2, 3, 4), 23);
    // The column number counts from 1 but the pointer it gives is indexed from 0: column 3 starts
    // at offset 4, and [1] reaches 5.
    EXPECT_EQ(a.column(3)[1], 5);
}

TEST(WorkArray, NegativeExtentsGiveAnEmptyArray) {
    // The extent -5 counts as 0, so the size is 0*3 = 0 rather than -15.
    work_array<binary128> a(-5, 3);
    EXPECT_EQ(a.size(), 0);
    a.zero_fill();
}

TEST(WorkArray, ZeroFillGivesPositiveZeros) {
    work_array<binary128> a(3, 2);
    // Nonzero values first, so that the zeros found below can only come from zero_fill.
    for (std::ptrdiff_t e = 0; e < a.size(); ++e) a.data()[e] = -1;
    a.zero_fill();
    // Compared as bits because -0.0 == 0.0 would let a negative zero pass.
    for (std::ptrdiff_t e = 0; e < a.size(); ++e) EXPECT_EQ(bits(to_double(a.data()[e])), bits(0.0));
}

TEST(WorkArray, OverflowingOrUnobtainableSizesThrow) {
    const std::int64_t big = std::int64_t{1} << 40;
    // 2^40 * 2^40 = 2^80 elements, which would wrap to 0 in 64 bits and pass for an empty array.
    EXPECT_THROW(work_array<binary128>(big, big), allocation_failure);              // byte size overflows
    EXPECT_THROW(work_array<binary128>(big, big, big), allocation_failure);
    // The element count itself fits in 64 bits; only the multiplication by 4 bytes overflows.
    EXPECT_THROW(work_array<std::int32_t>(INT64_MAX), allocation_failure);
    EXPECT_THROW(work_array<binary128>(big * 16), allocation_failure);             // 2^48 bytes cannot be had
}

TEST(WorkArray, ZeroFilledArraysHoldPositiveZerosAndFailAlike) {
    work_array<binary128> a(zero_filled, 3, 2, 2);
    EXPECT_EQ(a.size(), 12);
    for (std::ptrdiff_t e = 0; e < a.size(); ++e) EXPECT_EQ(bits(to_double(a.data()[e])), bits(0.0));
    EXPECT_EQ(work_array<binary128>(zero_filled, -1, 4).size(), 0);
    const std::int64_t big = std::int64_t{1} << 40;
    EXPECT_THROW(work_array<binary128>(zero_filled, big, big), allocation_failure);
    EXPECT_THROW(work_array<binary128>(zero_filled, big * 16), allocation_failure);
}
