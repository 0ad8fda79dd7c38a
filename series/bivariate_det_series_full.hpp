// D = kesmoraldel(A, b, degree_a, degree_b): the coefficients of
// det(I - sA - t diag(b))^(-1/2) from the power sums of A and diag(b) by the
// convolution recurrence.
#pragma once

#include <cstdint>

// out(i+1, j+1) = d(i,j), the coefficient of s^i t^j, for i = 0..degree_a and
// j = 0..degree_b, column-major.  A is m x m column-major (any real matrix, not
// necessarily symmetric), b holds the m diagonal entries of the second matrix.
// A negative order gives an empty result: nothing is computed or written.
// 2(degree_a + degree_b) must fit in 32 bits.  Throws allocation_failure when
// a work array cannot be had.
void bivariate_det_series_full(double* out, const double* A, const double* b, std::int32_t m, std::int32_t degree_a,
                               std::int32_t degree_b);
