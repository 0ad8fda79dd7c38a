/*
 * Computes the series coefficients d(i,k) column by column from the coefficients of one
 * determinant polynomial, in a window whose size does not depend on the number of terms. set_up
 * fills the polynomial tables and seeds d(0,0), column_zero then fills order 0, and column must
 * follow for k = 1, 2, ... without gaps, since it reads the columns earlier calls left in the
 * window. In absolute_bound mode a second table and window go through the same steps for the
 * bound.
 */
#include "moments/det_polynomial_engine.hpp"

#include <algorithm>

#include "tables/bivariate_det_polynomial.hpp"

namespace {

std::int32_t max_row_degree(std::int32_t m, std::int32_t p) { return std::min(p, m); }

// Row i of column 0: d(i,0) = (sum over j = 1..min(i, m) of ((j - 2i) d(i-j, 0)) c(j,0)) / 2i.
void column_zero_row(work_array<binary128>& d, const work_array<binary128>& c, std::int32_t m, std::int32_t i) {
    const std::int32_t n = std::min(i, m);
    binary128 acc = 0;
    for (std::int32_t j = 1; j <= n; ++j) {
        // The recurrence factor j/(2i) - 1 with its denominator held back until the row's sum is
        // complete: i = 2, j = 1 gives -3 here, and -3/4 after the division.
        const std::int32_t w = j - 2 * i;
        acc = acc + ((to_binary128(w) * d(i - j + 1, 1)) * c(j + 1, 1));
    }
    d(i + 1, 1) = acc / to_binary128(2 * i);
}

// Row i of the window column col (order k): the terms of lags s = 0..L, the
// running value stored after each term.
void column_row(work_array<binary128>& d, const work_array<binary128>& c, std::int32_t m, std::int32_t i,
                std::int32_t col, std::int32_t L, binary128 x) {
    for (std::int32_t s = 0; s <= L; ++s) {
        // The pair (0,0) is skipped because it would read the entry being summed; j + s stops at
        // m, so m = 3, s = 2, i = 5 leaves j = 0..1.
        const std::int32_t j0 = s == 0 ? 1 : 0, j1 = std::min(i, m - s);
        for (std::int32_t j = j0; j <= j1; ++j) {
            const binary128 t = (((to_binary128(j + s) / x) - to_binary128(1.0)) * c(j + 1, s + 1)) *
                                d(i - j + 1, col - s);
            d(i + 1, col) = d(i + 1, col) + t;
        }
    }
}

// window_shift: columns 2..m+1 move one place to the left through the
// temporary, and column m+1 starts again from +0.
void window_shift(work_array<binary128>& d, std::int32_t m) {
    const std::ptrdiff_t rows = d.rows();
    work_array<binary128> moved(rows, m);
    std::copy(d.column(2), d.column(2) + rows * m, moved.data());
    std::copy(moved.data(), moved.data() + rows * m, d.column(1));
    // column_row adds onto what the entry already holds, so the reused column has to be cleared.
    std::fill(d.column(m + 1), d.column(m + 1) + rows, binary128(0));
}

// The window filled with +0 and d(0,0) = 1.
void start_window(work_array<binary128>& d) {
    d.zero_fill();
    d(1, 1) = 1;
}

}  // namespace

// The tables are initialised before kk_ and abs_, so their sizes come from the parameters; outside
// absolute_bound the second pair has zero rows.
det_polynomial_engine::det_polynomial_engine(std::int32_t m, std::int32_t p, std::int32_t, moment_mode mode)
    : bivariate_det_coefficients(std::int64_t{max_row_degree(m, p)} + 1, std::int64_t{m} + 1),
      double_series_window(std::int64_t{p} + 1, std::int64_t{m} + 1),
      bivariate_det_coefficients_abs(mode == moment_mode::absolute_bound ? std::int64_t{max_row_degree(m, p)} + 1 : 0,
                                     std::int64_t{m} + 1),
      double_series_window_abs(mode == moment_mode::absolute_bound ? std::int64_t{p} + 1 : 0, std::int64_t{m} + 1),
      m_(m),
      p_(p),
      kk_(max_row_degree(m, p)),
      abs_(mode == moment_mode::absolute_bound) {}

void det_polynomial_engine::set_up(const work_array<binary128>& a_scaled, const work_array<binary128>& a_abs,
                                   const work_array<binary128>& c) {
    bivariate_det_polynomial(bivariate_det_coefficients, a_scaled.data(), c.data(), m_, kk_);
    if (abs_) bivariate_det_polynomial(bivariate_det_coefficients_abs, a_abs.data(), c.data(), m_, kk_);
    start_window(double_series_window);
    if (abs_) start_window(double_series_window_abs);
}

void det_polynomial_engine::column_zero(binary128& prefactor, binary128 spectral_radius) {
    for (std::int32_t i = 1; i <= p_; ++i) {
        column_zero_row(double_series_window, bivariate_det_coefficients, m_, i);
        if (abs_) column_zero_row(double_series_window_abs, bivariate_det_coefficients_abs, m_, i);
        prefactor_step(prefactor, i, spectral_radius);
    }
}

void det_polynomial_engine::column(std::int32_t k) {
    if (k > m_) {
        window_shift(double_series_window, m_);
        if (abs_) window_shift(double_series_window_abs, m_);
    }
    // Lag m is left out: its one term carries c(0,m), the signed product of C's diagonal, which
    // the frame makes zero where b_i = beta.
    const std::int32_t col = window_column(k), L = std::min(k, m_ - 1);
    // Rows ascend because lag 0 reads earlier rows of this same column.
    for (std::int32_t i = 0; i <= p_; ++i) {
        const binary128 x = to_binary128(2 * (i + k));
        column_row(double_series_window, bivariate_det_coefficients, m_, i, col, L, x);
        if (abs_) column_row(double_series_window_abs, bivariate_det_coefficients_abs, m_, i, col, L, x);
    }
}
