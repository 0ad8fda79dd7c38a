#pragma once

#include <cstdint>

// The power-sum table of A and diag(b) for an n x n matrix A:
// out(j+1, l+1) = coefficient of t^l in tr((A + t diag(b))^(j+l)) for
// 1 <= j+l <= n, every other entry 0; (n+1) x (n+1), column-major.
// A holds n*n doubles (column by column), b holds n.
void bivariate_power_sums_diag(double* out, const double* A, const double* b, std::int32_t n);
