// The two-variable Newton identities: from the power sums p(a,b) of two
// matrices A and S to the coefficients c(a,b) of s^a t^b in det(I - sA - tS).
//
// With G(s,t) = sum of p(a,b) s^a t^b over (a,b) != (0,0), the Euler operator
// s d/ds + t d/dt applied to det(I - sA - tS) = exp(-sum_k tr((sA + tS)^k) / k)
// gives (s d/ds + t d/dt) det = -det G, that is
//
//     (a+b) c(a,b) = -(sum over c' <= a, d <= b of c(c',d) p(a-c', b-d)),
//
// where the term (c',d) = (a,b) vanishes because p(0,0) = 0.
#pragma once

#include <cstdint>

#include "numeric/binary128.hpp"
#include "numeric/work_array.hpp"

// c and p are (Amax+1) x (Bmax+1) tables, entry (a+1, b+1) for s^a t^b.  The
// caller has zero-filled c and set c(1,1) = 1; p holds the power sums with
// p(1,1) = 0 for a <= Amax, b <= Bmax, a+b <= D.  Fills every c(a,b) with
// (a,b) != (0,0) and a+b <= D, row a ascending and, within a row, b
// ascending, as c(a,b) = -(s / (a+b)) with s the sum above taken from +0
// (d outer, c' inner); an all-zero sum gives -0.  Entries with a+b > D keep
// their 0.  D <= Amax + Bmax.
void det_polynomial_recursion(work_array<binary128>& c, const work_array<binary128>& p, std::int32_t Amax,
                              std::int32_t Bmax, std::int32_t D);
