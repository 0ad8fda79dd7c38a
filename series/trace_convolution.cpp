/*
 * Fills the table in place, each coefficient being a weighted sum over the rectangle of entries up
 * to its own indices.
 */
#include "series/trace_convolution.hpp"

#include "numeric/arithmetic.hpp"

void trace_convolution_entry(work_array<binary128>& d, const work_array<binary128>& p, std::int32_t i,
                             std::int32_t j) {
    binary128 s = 0;
    // For d(1,1) the nonzero terms are p(1,1) + d(1,0) p(0,1) + d(0,1) p(1,0), divided by 4.
    for (std::int32_t b = 0; b <= j; ++b)
        for (std::int32_t a = 0; a <= i; ++a) s = s + d(a + 1, b + 1) * p(i - a + 1, j - b + 1);
    d(i + 1, j + 1) = divide_by_integer(s, 2 * (i + j));
}

void trace_convolution(work_array<binary128>& d, const work_array<binary128>& p, std::int32_t degree_a,
                       std::int32_t degree_b) {
    for (std::int32_t i = 0; i <= degree_a; ++i)
        for (std::int32_t j = 0; j <= degree_b; ++j)
            if (i != 0 || j != 0) trace_convolution_entry(d, p, i, j);
}
