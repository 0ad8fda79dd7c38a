// d_N(B), the coefficient of x^N in det(I - xB)^(-1/2) for one symmetric
// double matrix B, from its eigenvalues.
#pragma once

#include <cstdint>

#include "numeric/binary128.hpp"

// Writes d_N(B) into result.  B is n x n, column-major, read only; its
// eigenvalues come from DSYEV (only the upper triangle with the diagonal is
// read) in ascending order, and prod_i (1 - lambda_i x) is built from them in
// that order, truncated at degree M = min(N, n).  Then, for p = 1..N,
//   d_p = -(1/(2p)) sum over b = min(p, n)..1 of (c_b d_(p-b)) (2p - b),
// the one-variable Euler-operator recurrence; beyond p = n only the last n+1
// values are kept.  For n = 0 no eigenvalue is computed and d_N = -0 for
// every N >= 1 (each sum is empty).  N >= 0 with 2N within 32 bits.  Throws
// allocation_failure when a work array cannot be had.
void det_series_coefficient(binary128& result, std::int32_t N, const double* B, std::int32_t n);
