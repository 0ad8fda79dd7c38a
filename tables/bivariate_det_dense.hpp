#pragma once

#include <cstdint>

// The coefficient table of det(I - sP - tQ) for two full m x m matrices:
// out(a+1, b+1) = coefficient of s^a t^b for 0 <= a, b <= m, (m+1) x (m+1),
// column-major; entries with a+b > m are +0.  P and Q hold m*m doubles each,
// read column by column.
void bivariate_det_dense(double* out, const double* P, const double* Q, std::int32_t m);
