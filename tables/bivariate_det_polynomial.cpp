#include "tables/bivariate_det_polynomial.hpp"

#include <algorithm>
#include <cstddef>

#include "numeric/arithmetic.hpp"
#include "tables/det_polynomial_recursion.hpp"
#include "tables/trace_build.hpp"

namespace {

// Raises the live columns 1..n of degree n-1 to degree n (2 <= n <= kk),
// so that column c holds W(n+1-c, c-1) e_j, and adds their j-th components
// into the power sums.  c descends, so every new column reads only vectors
// of degree n-1.
void degree_grow_step(work_array<binary128>& power_sums, work_array<binary128>& degree_vectors,
                      work_array<binary128>& y, const binary128* A, const binary128* v, std::int32_t m,
                      std::int32_t j, std::int32_t n) {
    auto& w = degree_vectors;
    // W(0,n) e_j = diag(v) W(0,n-1) e_j.
    for (std::int32_t i = 1; i <= m; ++i) w(i, n + 1) = v[i - 1] * w(i, n);
    // W(n+1-c, c-1) e_j = A W(n-c, c-1) e_j + diag(v) W(n+1-c, c-2) e_j.
    for (std::int32_t c = n; c >= 2; --c) {
        matrix_vector(y.data(), A, w.column(c), m);
        for (std::int32_t i = 1; i <= m; ++i) w(i, c) = y(i) + (v[i - 1] * w(i, c - 1));
    }
    // W(n,0) e_j = A W(n-1,0) e_j.
    matrix_vector(y.data(), A, w.column(1), m);
    std::copy(y.data(), y.data() + m, w.column(1));
    for (std::int32_t c = 1; c <= n + 1; ++c) power_sums(n + 2 - c, c) = power_sums(n + 2 - c, c) + w(j, c);
}

// Raises the kk+1 columns of degree n-1 to degree n (kk+1 <= n <= m), so
// that column c holds W(kk+1-c, n-kk-1+c) e_j, and adds their j-th
// components into the power sums.  The word of s-degree kk+1 is dropped; c
// ascends, so every new column reads only vectors of degree n-1.
void degree_slide_step(work_array<binary128>& power_sums, work_array<binary128>& degree_vectors,
                       work_array<binary128>& y, const binary128* A, const binary128* v, std::int32_t m,
                       std::int32_t kk, std::int32_t j, std::int32_t n) {
    auto& w = degree_vectors;
    // W(kk+1-c, n-kk-1+c) e_j = A W(kk-c, n-kk-1+c) e_j + diag(v) W(kk+1-c, n-kk-2+c) e_j.
    for (std::int32_t c = 1; c <= kk; ++c) {
        matrix_vector(y.data(), A, w.column(c + 1), m);
        for (std::int32_t i = 1; i <= m; ++i) w(i, c) = y(i) + (v[i - 1] * w(i, c));
    }
    // W(0,n) e_j = diag(v) W(0,n-1) e_j.
    for (std::int32_t i = 1; i <= m; ++i) w(i, kk + 1) = v[i - 1] * w(i, kk + 1);
    for (std::int32_t c = 1; c <= kk + 1; ++c)
        power_sums(kk + 2 - c, n - kk + c) = power_sums(kk + 2 - c, n - kk + c) + w(j, c);
}

}  // namespace

void bivariate_power_sums_full(work_array<binary128>& power_sums, const binary128* A, const binary128* v,
                               std::int32_t m, std::int32_t kk) {
    power_sums.zero_fill();

    if (kk == 0) {
        // The first row alone: p(0,l) = sum of v_i^l, each power formed by
        // repeated multiplication with the running power on the left.
        work_array<binary128> v_powers(m);
        std::copy(v, v + m, v_powers.data());
        for (std::int32_t l = 1; l <= m; ++l) {
            power_sums(1, l + 1) = ascending_sum(v_powers.data(), m);
            if (l < m)
                for (std::int32_t i = 1; i <= m; ++i) v_powers(i) = v_powers(i) * v[i - 1];
        }
    } else {
        work_array<binary128> degree_vectors(m, std::int64_t{kk} + 1);
        work_array<binary128> y(m);  // the product vector
        degree_one_traces(power_sums, A, v, m, second_matrix_form::diagonal, kk, m);
        for (std::int32_t j = 1; j <= m; ++j) {
            // Degree 1: W(1,0) e_j = A e_j and W(0,1) e_j = diag(v) e_j; their
            // components are already in the degree-one traces.
            std::copy(A + static_cast<std::ptrdiff_t>(j - 1) * m, A + static_cast<std::ptrdiff_t>(j) * m,
                      degree_vectors.column(1));
            std::fill(degree_vectors.column(2), degree_vectors.column(2) + m, binary128(0));
            degree_vectors(j, 2) = v[j - 1];
            for (std::int32_t n = 2; n <= kk; ++n) degree_grow_step(power_sums, degree_vectors, y, A, v, m, j, n);
            for (std::int32_t n = kk + 1; n <= m; ++n)
                degree_slide_step(power_sums, degree_vectors, y, A, v, m, kk, j, n);
        }
    }
}

void bivariate_det_polynomial(work_array<binary128>& result, const binary128* A, const binary128* v, std::int32_t m,
                              std::int32_t kk) {
    work_array<binary128> power_sums(std::int64_t{kk} + 1, std::int64_t{m} + 1);
    bivariate_power_sums_full(power_sums, A, v, m, kk);
    result.zero_fill();
    result(1, 1) = 1;
    det_polynomial_recursion(result, power_sums, kk, m, m);
}
