// One mixed coefficient of det(I - sum_k t_k A_k)^(-1/2) for K symmetric
// n x n matrices, by polarization over one-matrix coefficients.
#pragma once

#include <cstdint>

#include "numeric/binary128.hpp"

// Thrown when a lattice weight would leave the 64-bit range.
struct lattice_weight_overflow {};

// True when the degrees m_1..m_K lie where the routine counts exactly: every
// m_k >= 0, their total N and 2N within 32 bits, and for K >= 2 with N >= 1
// the lattice size T = prod_k (m_k + 1) within 32 bits and every lattice
// weight, with each product (m_P - j_P + 1) w formed on the way, within 64
// bits over the points the polarization visits.  Throws allocation_failure
// when the digits of that walk cannot be had.
bool mixed_degrees_supported(const std::int32_t* degrees, std::int32_t K);

// The polarization sum for K >= 2 and total degree N >= 1: with
// B(j) = sum_k (m_k/2 - j_k) A_k and w(j) = 2 prod_k (-1)^(j_k) C(m_k, j_k),
// the sum of w(j) d_N(B(j)) over the first floor(T/2) lattice points j in
// box order (first digit fastest), divided by m_1! ... m_K!.  The mirrored
// point m - j carries the same term, and for odd T the middle point has
// B = 0, so half the lattice with weight 2 is the whole centred difference.
// A holds the K matrices one after another, column-major.  B is formed in
// double and kept by in-place updates as the digits move.  The degrees must
// pass mixed_degrees_supported.  Throws allocation_failure when a work array
// cannot be had.
binary128 polarization_sum(const double* A, const std::int32_t* degrees, std::int32_t n, std::int32_t K,
                           std::int32_t N);

// y = the coefficient of t_1^m_1 ... t_K^m_K in det(I - sum_k t_k A_k)^(-1/2)
// rounded to double: 1 for total degree 0; half the trace of A_1 for K = 1,
// N = 1 (from the diagonal, no eigenvalues); d_N(A_1) for K = 1; the
// polarization sum for K >= 2.  The degrees must pass
// mixed_degrees_supported.  Throws allocation_failure when a work array cannot
// be had; y is then not written.
void mixed_det_series_coefficient(double* y, const double* A, const std::int32_t* degrees, std::int32_t n,
                                  std::int32_t K);
