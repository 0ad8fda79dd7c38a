#include "tables/trace_build.hpp"

#include <algorithm>
#include <cstddef>

#include "numeric/arithmetic.hpp"

namespace {

// Diagonal entry i of S in either form.
binary128 diagonal_entry(const binary128* S, std::int32_t m, second_matrix_form form, std::int32_t i) {
    return form == second_matrix_form::full ? S[static_cast<std::ptrdiff_t>(i - 1) * m + (i - 1)] : S[i - 1];
}

// The S-term of row k for the vector u: the dot product of row k of S with u
// (full form), or the single product d(k) * u(k) (diagonal form).
binary128 second_matrix_term(const binary128* S, std::int32_t m, second_matrix_form form, std::int32_t k,
                             const binary128* u) {
    return form == second_matrix_form::full ? row_dot(S, k, u, m) : S[k - 1] * u[k - 1];
}

// The top degree D, k-th components only (the dot form): for each entry
// p(a,b) with a+b = D, x = p(a,b), then x + (row k of A . W(a-1,b) e_k) when
// a >= 1, then x + (S-term of row k for W(a,b-1) e_k) when b >= 1.
void last_degree_dot(work_array<binary128>& p, work_array<binary128>& vectors, const binary128* A, const binary128* S,
                     std::int32_t m, second_matrix_form form, std::int32_t first_cap, std::int32_t second_cap,
                     std::int32_t D, std::int32_t k) {
    auto entry = [&](std::int32_t b) {
        const std::int32_t a = D - b;
        binary128 x = p(a + 1, b + 1);
        if (a >= 1) x = x + row_dot(A, k, vectors.column(b + 1), m);
        if (b >= 1) x = x + second_matrix_term(S, m, form, k, vectors.column(b));
        p(a + 1, b + 1) = x;
    };
    if (D <= first_cap) entry(0);
    if (D <= second_cap) entry(D);
    for (std::int32_t b = std::max(1, D - first_cap); b <= std::min(D - 1, second_cap); ++b) entry(b);
}

}  // namespace

void degree_one_traces(work_array<binary128>& power_sums, const binary128* A, const binary128* S, std::int32_t m,
                       second_matrix_form form, std::int32_t first_cap, std::int32_t second_cap) {
    for (std::int32_t i = 1; i <= m; ++i) {
        if (first_cap >= 1) power_sums(2, 1) = power_sums(2, 1) + A[static_cast<std::ptrdiff_t>(i - 1) * m + (i - 1)];
        if (second_cap >= 1) power_sums(1, 2) = power_sums(1, 2) + diagonal_entry(S, m, form, i);
    }
}

void trace_build(work_array<binary128>& power_sums, work_array<binary128>& degree_vectors, const binary128* A,
                 const binary128* S, std::int32_t m, second_matrix_form form, std::int32_t first_cap,
                 std::int32_t second_cap, std::int32_t top_degree, std::int32_t /*vector_columns*/) {
    if (m <= 0) return;
    degree_one_traces(power_sums, A, S, m, form, first_cap, second_cap);
    const std::int32_t D = top_degree;
    if (D <= 1) return;

    const bool full = form == second_matrix_form::full;
    work_array<binary128> y(m);             // products with A
    work_array<binary128> z(full ? m : 0);  // products with a full S
    auto& p = power_sums;
    auto& w = degree_vectors;

    for (std::int32_t k = 1; k <= m; ++k) {
        // Degree 1: W(1,0) e_k = A e_k and W(0,1) e_k = S e_k.
        std::copy(A + static_cast<std::ptrdiff_t>(k - 1) * m, A + static_cast<std::ptrdiff_t>(k) * m, w.column(1));
        if (second_cap >= 1) {
            binary128* column = w.column(2);
            if (full) {
                std::copy(S + static_cast<std::ptrdiff_t>(k - 1) * m, S + static_cast<std::ptrdiff_t>(k) * m, column);
            } else {
                std::fill(column, column + m, binary128(0));
                column[k - 1] = S[k - 1];
            }
        }

        for (std::int32_t r = 2; r <= D - 1; ++r) {
            // Pure second-matrix vector W(0,r) e_k = S W(0,r-1) e_k.
            if (r <= second_cap) {
                const binary128* u = w.column(r);
                binary128* target = w.column(r + 1);
                if (full) {
                    matrix_vector(z.data(), S, u, m);
                    std::copy(z.data(), z.data() + m, target);
                } else {
                    for (std::int32_t i = 0; i < m; ++i) target[i] = S[i] * u[i];
                }
            }
            // Mixed vectors W(r-b,b) e_k = A W(r-b-1,b) e_k + S W(r-b,b-1) e_k,
            // b descending so that column b still holds degree r-1 when read.
            for (std::int32_t b = std::min(r - 1, second_cap); b >= std::max(1, r - first_cap); --b) {
                binary128* target = w.column(b + 1);
                const binary128* u = w.column(b);
                matrix_vector(y.data(), A, target, m);
                if (full) {
                    matrix_vector(z.data(), S, u, m);
                    for (std::int32_t i = 0; i < m; ++i) target[i] = y(i + 1) + z(i + 1);
                } else {
                    for (std::int32_t i = 0; i < m; ++i) target[i] = y(i + 1) + S[i] * u[i];
                }
            }
            // Pure first-matrix vector W(r,0) e_k = A W(r-1,0) e_k.
            if (r <= first_cap) {
                matrix_vector(y.data(), A, w.column(1), m);
                std::copy(y.data(), y.data() + m, w.column(1));
            }
            for (std::int32_t b = std::max(0, r - first_cap); b <= std::min(r, second_cap); ++b)
                p(r - b + 1, b + 1) = p(r - b + 1, b + 1) + w(k, b + 1);
        }

        last_degree_dot(p, w, A, S, m, form, first_cap, second_cap, D, k);
    }
}
