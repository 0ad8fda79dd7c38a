// out = kesmoral(A, k): every coefficient d(c), 0 <= c <= k, of
// det(I - t_1 A_1 - ... - t_n A_n)^(-1/2), in box order, from the power sums
// tr W(b) of the whole box by the convolution recurrence
//
//     d(0) = 1,  d(c) = (tr W(c) + sum over 0 < b < c of d(b) tr W(c - b)) / (2|c|).
#pragma once

#include <cstdint>

#include "numeric/binary128.hpp"
#include "numeric/work_array.hpp"

// out(box_position(c)) = d(c) for the M positions of the box of orders k_1..k_n.
// A is p x p x n (A_m(i, j) at (i - 1) + (j - 1) p + (m - 1) p^2), p =
// input_dims[0], any real matrices.  Orders >= 0, M their box size, fitting in
// 31 bits, with 2(k_1 + ... + k_n) within 32 bits.  Throws allocation_failure
// when a work array cannot be had.
void multivariate_det_series_full(double* out, const double* A, const std::int32_t* orders,
                                  const std::int32_t* input_dims, std::int32_t n, std::int32_t M);

// The same coefficients before they are rounded: box_coefficients(P) = d(c) in
// binary128 for the M = box_coefficients.size() positions of the box.
void full_box_coefficients(work_array<binary128>& box_coefficients, const double* A, const std::int32_t* orders,
                           const std::int32_t* input_dims, std::int32_t n);
