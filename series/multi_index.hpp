// The multi-index machinery of the n-matrix series: the box of orders
// 0 <= c <= k laid out as one column (the first index fastest), the closed
// form of the series when the matrices are 1 x 1, and the graded list of
// bounded multi-indices on which the power sums of n matrices are built.
//
// Box layout: c sits at box_position(c) = 1 + c_1 S_1 + ... + c_n S_n with
// the output_strides S_1 = 1, S_(i+1) = S_i (k_i + 1); odometer_step
// (series/odometer_step.hpp) walks the positions in order.
//
// The graded list of bounds K_1..K_n and top degree L holds every b with
// 0 <= b_i <= K_i and |b| <= L, total degree ascending, and within one degree
// in descending lexicographic order of (b_n, .., b_1).  Its element g = 1 is
// b = 0; the elements of degree d have list indices T(d, n) + 1 .. T(d+1, n),
// T the bounded_count_table.
#pragma once

#include <cstdint>

#include "numeric/binary128.hpp"
#include "numeric/work_array.hpp"

// M = (k_1 + 1)(k_2 + 1)...(k_n + 1), formed left to right in 32-bit
// arithmetic that wraps (1 when n = 0).  Returns false when the true product
// does not stay within 2^31 - 1 (or an order is negative), so that the box
// and every position in it cannot be counted in 32 bits; M is still the
// wrapped product then.
bool output_length(const std::int32_t* orders, std::int32_t n, std::int32_t& M);

// output_strides(1..n): S_1 = 1, S_(i+1) = S_i (k_i + 1).  Orders >= 0 whose box
// fits in 31 bits.
void set_output_strides(work_array<std::int32_t>& output_strides, const std::int32_t* orders, std::int32_t n);

// The coefficients of (1 - a_1 t_1 - ... - a_n t_n)^(-1/2), the series of n
// matrices of order 1:
// d(c) = (1/2)_|c| a_1^c_1 ... a_n^c_n / (c_1! ... c_n!), into
// box_coefficients(1..M), through one running product over the box walk.
// a holds a_1..a_n; orders >= 0 with M their box (fitting in 31 bits).
//
// At each step the digits reset from k_i to 0 first take their factor out
// again, ascending: coef = (coef x k_i!) / a_i^k_i; then the raised digit
// brings its factor in: coef = (coef x a_i) / c_i.  The entry is h(|c|) x coef
// with h(j) = (1/2)(3/2)...(j - 1/2).
//
// Where that reset cannot take the factor out (a_i^k_i is 0, as for a_i = 0,
// or k_i! is beyond 64 bits, k_i > 20), the running product goes back to the
// value it held when digit i was last raised from 0: the product of the other
// factors, which is what the closed form gives wherever c_i = 0.  Entries with
// c_i >= 1 of a digit with a_i = 0 are then the zero that (coef x 0) / c_i
// gives.  An infinite or NaN a_i^k_i (k_i <= 20) is divided by like any other
// value, so with a NaN or infinite a_i every entry from the first reset of
// digit i on is NaN.
void scalar_case(const binary128* a, const std::int32_t* orders, std::int32_t n, std::int32_t M,
                 work_array<binary128>& box_coefficients);

// T(r, j), r = 1..R, j = 1..n: the number of multi-indices over variables
// 1..j with b_i <= K_i and total degree at most r - 1.  T is R x n (R >= 1
// when n >= 1); bounds >= 0, every count within 32 bits.
void bounded_count_table(work_array<std::int32_t>& T, const std::int32_t* K, std::int32_t n, std::int32_t R);

// sizes(d) = T(d + 1, n) - T(d, n), the number of list elements of degree d,
// d = 1..L-1 (sizes holds at least L - 1 entries; T at least L rows).
void degree_sizes(work_array<std::int32_t>& sizes, const work_array<std::int32_t>& T, std::int32_t n,
                  std::int32_t L);

// The walk over the graded list of bounds K, bound sums B (B_j = K_1 + .. +
// K_j) and top degree L, Nb elements (Nb = T(L+1, n), or the box size when the
// list is a whole box).  For every element g:
//   list_positions(g) = box_position(b_g) with the strides of the box of the
//     orders (not of the bounds);
//   when |b_g| < L, row g of successor_rank_table: entry (g, j) is the rank
//     of b_g + e_j within degree |b_g| + 1 when b_g,j < K_j, else 0 (the
//     table, at least T(L, n) x n, must be zero-filled);
//   when position_degree is not null, position_degree(list_positions(g)) = |b_g|.
// prefix_sums (n entries) holds the walk's state b_1 + .. + b_j.  T needs at
// least L rows.
void graded_enumeration(work_array<std::int32_t>& list_positions, work_array<std::int32_t>& successor_rank_table,
                        work_array<std::int32_t>& prefix_sums, const work_array<std::int32_t>& T,
                        const std::int32_t* K, const std::int32_t* B, std::int32_t n, std::int32_t L,
                        std::int32_t Nb, const work_array<std::int32_t>& strides,
                        work_array<std::int32_t>* position_degree);
