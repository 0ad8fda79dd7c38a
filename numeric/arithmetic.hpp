// The arithmetic habits that fix the last bits of every result wherever a
// routine states no other order.  Each is written once here.
#pragma once

#include <cstdint>

#include "numeric/binary128.hpp"
#include "numeric/work_array.hpp"

// Sum of x(1..n): s = +0, then s = s + x(i) for i ascending.  A sum from +0
// is never -0 under round to nearest.
binary128 ascending_sum(const binary128* x, std::int32_t n);

// Row k of the m x m column-major matrix M times v: s = +0, then
// s = s + (M(k,l) * v(l)) for l ascending, each product rounded first.
binary128 row_dot(const binary128* matrix, std::int32_t k, const binary128* v, std::int32_t m);

// y = M v, column-oriented: y is set to +0, then for l (outer) and i (inner)
// y(i) = y(i) + (M(i,l) * v(l)).  y must not be v; a caller that wants the
// result in place copies y over v once it is complete.
void matrix_vector(binary128* y, const binary128* matrix, const binary128* v, std::int32_t m);

// s / n with n converted exactly: one rounded division.
inline binary128 divide_by_integer(binary128 s, std::int32_t n) { return s / to_binary128(n); }

// -(s / n): the quotient is rounded, then negated, so a zero sum gives -0.
inline binary128 negated_quotient(binary128 s, std::int32_t n) { return -(s / to_binary128(n)); }

// Largest of x(1..n): the running value starts at -inf and an element replaces
// it only when greater, so NaN elements are passed over.  An empty list gives
// the most negative finite double.
double maximum_of(const double* x, std::int64_t n);

// Smallest of x(1..n), from +inf, replaced only by a smaller element; an
// empty list gives the largest finite double.
double minimum_of(const double* x, std::int64_t n);

// Converts the first target.size() doubles of source, each exactly, into
// target in storage order (for a matrix: column j outer, row i inner).
void convert_input(work_array<binary128>& target, const double* source);

// Rounds table(1..rows, 1..columns) into out column by column:
// out((j-1) rows + i) = table(i,j) converted to double, j outer, i inner.
void coefficient_output_loop(double* out, const work_array<binary128>& table, std::int32_t rows,
                             std::int32_t columns);
