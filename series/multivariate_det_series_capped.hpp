// out = kestrin(A, k): the coefficients d(c), 0 <= c <= k, of
// det(I - t_1 A_1 - ... - t_n A_n)^(-1/2) in box order, with the matrix work
// bounded by the matrix order p however large the orders.
//
// The power sums tr W(b) are built only for the graded list of the capped
// bounds K_i = min(k_i, p) up to total degree L = min(K_1 + ... + K_n, p).
// Up to degree p each entry takes, side by side, the coefficient U(c) of
// det(I - t_1 A_1 - ... - t_n A_n) by the Newton identity and d(c) by the
// trace convolution; beyond degree p, where U vanishes, d(c) comes from the
// Euler-operator recurrence d(c) = sum over 0 < b <= c of
// (|b| / (2|c|) - 1) U(b) d(c - b), whose terms are the list elements b <= c.
#pragma once

#include <cstdint>
#include <vector>

#include "numeric/binary128.hpp"
#include "numeric/work_array.hpp"

// What one call did, for tests that look into the walk: the sizes it
// allocated for the power sums and, for every box position P = 2..M in order,
// how its entry was formed and which b gave its terms, in the order in which
// they were added.
struct capped_series_record {
    enum class path { convolution, list, sub_box };  // |c| <= p; |c| > p by the list; |c| > p by the sub-box
    struct entry {
        std::int32_t position;
        path taken;
        std::vector<std::int32_t> terms;  // box positions of the b, 0 < b < c or 0 < b <= c
    };
    std::int32_t max_list_degree = 0;  // L
    std::int32_t list_size = 0;        // Nb, the entries of generalized_traces
    std::int32_t count_rows = 0;       // rows of bounded_count_table, L + 1
    std::int32_t vector_columns = 0;   // columns of each p-row array of word vectors
    std::vector<binary128> det_coefficients;  // U at every box position
    std::vector<entry> entries;
};

// out(box_position(c)) = d(c) for the M positions of the box of orders k_1..k_n.
// A is p x p x n (A_m(i, j) at (i - 1) + (j - 1) p + (m - 1) p^2), p =
// input_dims[0], any real matrices.  Orders >= 0, M their box size, fitting in
// 31 bits, with 2(k_1 + ... + k_n) within 32 bits.  Throws allocation_failure
// when a work array cannot be had.
void multivariate_det_series_capped(double* out, const double* A, const std::int32_t* orders,
                                    const std::int32_t* input_dims, std::int32_t n, std::int32_t M);

// The same coefficients before they are rounded: box_coefficients(P) = d(c)
// in binary128 for the M = box_coefficients.size() positions of the box; and
// `record`, when not null, receives what the call did.
void capped_box_coefficients(work_array<binary128>& box_coefficients, const double* A, const std::int32_t* orders,
                             const std::int32_t* input_dims, std::int32_t n, capped_series_record* record);
