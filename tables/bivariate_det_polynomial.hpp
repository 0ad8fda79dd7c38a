// The coefficients c(j,l) of s^j t^l in det(I - sA - t diag(v)) for the rows
// j = 0..kk of the table, from binary128 data.
#pragma once

#include <cstdint>

#include "numeric/binary128.hpp"
#include "numeric/work_array.hpp"

// result is the caller's (kk+1) x (m+1) table; on return result(j+1, l+1) =
// c(j,l) for j <= kk, j+l <= m, result(1,1) = 1, and every entry with j+l > m
// is +0: the whole table is written.  A is m x m column-major, v holds the m
// diagonal entries of the second matrix; neither is changed.  0 <= kk <= m.
//
// The power sums p(a,b) = tr W(a,b) of A and diag(v) for a <= kk, a+b <= m
// are built one unit vector at a time from full vectors W(a,b) e_j at every
// degree, the top degree m included (a mixed power sum of degree m receives
// p + (y(j) + v(j) u(j)) per unit vector); only the kk+1 vectors of s-degree
// at most kk are kept.  The Newton identities then give the coefficients.
void bivariate_det_polynomial(work_array<binary128>& result, const binary128* A, const binary128* v, std::int32_t m,
                              std::int32_t kk);

// The power sums of that construction alone: power_sums is the caller's
// (kk+1) x (m+1) table; on return entry (a+1, b+1) = p(a,b) for a <= kk,
// 1 <= a+b <= m, and every other entry is +0.
void bivariate_power_sums_full(work_array<binary128>& power_sums, const binary128* A, const binary128* v,
                               std::int32_t m, std::int32_t kk);
