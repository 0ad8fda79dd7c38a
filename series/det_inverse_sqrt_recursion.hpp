// The Euler-operator recurrence that turns the coefficients of a determinant
// polynomial into the coefficients of its inverse square root.
//
// With C(t) = det(I - sum_i t_i A_i) = sum_b c(b) t^b and D = C^(-1/2) =
// sum_n d(n) t^n, the Euler operator E = sum_i t_i d/dt_i satisfies
// C E(D) = -(1/2) D E(C); comparing coefficients and using c(0) = 1,
//
//     d(n) = sum over 0 < b <= n of (|b| / (2|n|) - 1) c(b) d(n - b),   d(0) = 1,
//
// where only the b with |b| <= m contribute (c vanishes beyond the matrix
// order m), so each coefficient takes a bounded number of terms however far
// the table extends.
#pragma once

#include <cstdint>

#include "numeric/binary128.hpp"
#include "numeric/work_array.hpp"

// The two-variable form.  d is the (degree_a+1) x (degree_b+1) series table,
// holding d(0,0) = 1 and zeros elsewhere; c is the table of the coefficients
// c(a,b) of det(I - sA - tB) with at least min(degree_a, m) + 1 rows and
// min(degree_b, m) + 1 columns, c(0,0) = 1.  For i = 0..degree_a (outer) and
// j = 0..degree_b (inner), (i,j) != (0,0):
//
//     r = 1 / N,   N = 2(i+j) converted exactly: one division per entry
//     for b = 0..min(j, m) (outer), a = 0..min(i, m - b) (inner), (a,b) != (0,0):
//         w = (r * M) - 1,   M = a + b converted exactly
//         d(i,j) = d(i,j) + ((w * c(a,b)) * d(i-a, j-b))
//
// every operation rounded, the table entry itself the running sum from +0.
// 2(degree_a + degree_b) must fit in 32 bits.
void det_inverse_sqrt_recursion(work_array<binary128>& d, const work_array<binary128>& c, std::int32_t m,
                                std::int32_t degree_a, std::int32_t degree_b);
