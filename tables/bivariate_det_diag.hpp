#pragma once

#include <cstdint>

// Rows 0..k of the coefficient table of det(I - sP - t diag(q)) for an m x m
// matrix P: out(a+1, b+1) = coefficient of s^a t^b for a <= k, b <= m,
// (k+1) x (m+1), column-major; entries with a+b > m are +0.  P holds m*m
// doubles (column by column), q holds m; 0 <= k <= m.
void bivariate_det_diag(double* out, const double* P, const double* q, std::int32_t m, std::int32_t k);
