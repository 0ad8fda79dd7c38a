// The convolution recurrence that turns power sums into the coefficients of
// det(I - sA - tB)^(-1/2).
//
// With P(s,t) the sum of p(a,b) s^a t^b over (a,b) != (0,0), log D =
// (1/2) sum_k tr((sA + tB)^k) / k, so the Euler operator s d/ds + t d/dt gives
// (1/2) D P, and comparing coefficients
//
//     2(i+j) d(i,j) = sum over 0 <= a <= i, 0 <= b <= j of d(a,b) p(i-a, j-b),
//
// where the term (a,b) = (i,j) vanishes because p(0,0) = 0.  Each coefficient
// needs only coefficients below it and power sums of its own degrees and below.
#pragma once

#include <cstdint>

#include "numeric/binary128.hpp"
#include "numeric/work_array.hpp"

// One coefficient d(i,j), (i,j) != (0,0), of the series table d (entry
// (i+1, j+1)) from the power sums p (entry (a+1, b+1), p(0,0) = 0; its table
// may be larger than d's).  Every d(a,b) with a <= i, b <= j other than
// d(i,j) itself must be final, and d(i,j) must still be +0.  In this order:
//
//     s = +0
//     for b = 0..j (outer), a = 0..i (inner):  s = s + (d(a,b) * p(i-a, j-b))
//     d(i,j) = s / N,   N = 2(i+j) converted exactly from a 32-bit integer
//
// each product rounded before it is added, d the left operand.  The first term
// is d(0,0) * p(i,j) = p(i,j); the last, d(i,j) * p(0,0), is +0 and leaves s
// (never -0) unchanged.  2(i+j) must fit in 32 bits.
void trace_convolution_entry(work_array<binary128>& d, const work_array<binary128>& p, std::int32_t i,
                             std::int32_t j);

// Every coefficient of the (degree_a+1) x (degree_b+1) table d, which holds
// d(0,0) = 1 and zeros elsewhere: trace_convolution_entry for i = 0..degree_a
// (outer) and j = 0..degree_b (inner), (i,j) != (0,0), so that every entry
// comes after all entries below it.
void trace_convolution(work_array<binary128>& d, const work_array<binary128>& p, std::int32_t degree_a,
                       std::int32_t degree_b);
