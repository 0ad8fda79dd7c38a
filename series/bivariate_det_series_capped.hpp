// D = kestrindel(A, b, degree_a, degree_b): the coefficients of
// det(I - sA - t diag(b))^(-1/2) from the determinant polynomial by the
// Euler-operator recurrence, with matrix work bounded by the order m of A
// however large the orders.
#pragma once

#include <cstdint>

// The sizes of the power sums and determinant coefficients, which stop at the
// matrix order m: K1 = min(degree_a, m) + 1 rows, K2 = min(degree_b, m) + 1
// columns, top total degree T = min(degree_a + degree_b, m), and L =
// min(degree_b + 1, m) vector columns.  For orders >= 0.
struct capped_series_sizes {
    std::int32_t K1, K2, T, L;
};
capped_series_sizes capped_sizes(std::int32_t m, std::int32_t degree_a, std::int32_t degree_b);

// out(i+1, j+1) = d(i,j), the coefficient of s^i t^j, for i = 0..degree_a and
// j = 0..degree_b, column-major.  A is m x m column-major (any real matrix, not
// necessarily symmetric), b holds the m diagonal entries of the second matrix.
// The power sums and the determinant coefficients are K1 x K2 tables (see
// capped_sizes); the rest of the table comes from the recurrence.  A negative
// order gives an empty result: nothing is computed or written.
// 2(degree_a + degree_b) must fit in 32 bits.  Throws allocation_failure when
// a work array cannot be had.
void bivariate_det_series_capped(double* out, const double* A, const double* b, std::int32_t m,
                                 std::int32_t degree_a, std::int32_t degree_b);
