#include "moments/word_sum_engine.hpp"

#include <algorithm>
#include <cstddef>

#include "numeric/arithmetic.hpp"
#include "series/trace_convolution.hpp"

namespace {

// Slice s of the m x m x (p+1) word sums as a column-major m x m matrix.
binary128* slice(work_array<binary128>& W, std::int32_t s) { return &W(1, 1, s); }

// product = X x Y, entry (i,j) = sum over l ascending, from +0, of
// X(i,l) x Y(l,j): each column of Y through the column-oriented matrix times
// vector, whose every component accumulates in that order.
void matrix_product(work_array<binary128>& product, const binary128* X, const binary128* Y, std::int32_t m) {
    for (std::int32_t j = 1; j <= m; ++j)
        matrix_vector(product.column(j), X, Y + static_cast<std::ptrdiff_t>(j - 1) * m, m);
}

}  // namespace

word_sum_engine::word_sum_engine(std::int32_t m, std::int32_t p, std::int32_t max_order, moment_mode mode)
    : row_scale_matrix(m, m),
      word_sums(m, m, std::int64_t{p} + 1),
      power_sums(zero_filled, std::int64_t{p} + 1, std::int64_t{max_order} + p + 1),
      double_series_table(zero_filled, std::int64_t{p} + 1, std::int64_t{max_order} + 1),
      word_sums_abs(mode == moment_mode::absolute_bound ? m : 0, m, std::int64_t{p} + 1),
      power_sums_abs(zero_filled, mode == moment_mode::absolute_bound ? std::int64_t{p} + 1 : 0,
                     std::int64_t{max_order} + p + 1),
      double_series_table_abs(zero_filled, mode == moment_mode::absolute_bound ? std::int64_t{p} + 1 : 0,
                              std::int64_t{max_order} + 1),
      product_(m, m),
      m_(m),
      p_(p),
      abs_(mode == moment_mode::absolute_bound) {}

void word_sum_engine::set_up(const work_array<binary128>& a_scaled, const work_array<binary128>& a_abs,
                             const work_array<binary128>& c) {
    a_scaled_ = a_scaled.data();
    a_abs_ = a_abs.data();
    // power_sums is zero from its allocation; slice 1 of the word sums is I.
    word_sums.zero_fill();
    for (std::int32_t i = 1; i <= m_; ++i) word_sums(i, i, 1) = 1;
    for (std::int32_t j = 1; j <= m_; ++j)
        for (std::int32_t i = 1; i <= m_; ++i) row_scale_matrix(i, j) = c(i);
    if (abs_) std::copy(word_sums.data(), word_sums.data() + word_sums.size(), word_sums_abs.data());
    initial_sweep(a_scaled_, word_sums, power_sums);
    if (abs_) initial_sweep(a_abs_, word_sums_abs, power_sums_abs);
}

// For r = 1..p: the words of total degree r from those of degree r - 1, s
// descending so that every new slice reads slices of degree r - 1 only; then
// their traces, p(r+1-s, s-1) for s = 1..r+1.
void word_sum_engine::initial_sweep(const binary128* X, work_array<binary128>& W, work_array<binary128>& traces) {
    const std::ptrdiff_t mm = static_cast<std::ptrdiff_t>(m_) * m_;
    const binary128* scale = row_scale_matrix.data();
    for (std::int32_t r = 1; r <= p_; ++r) {
        // W(0,r) = C W(0,r-1).
        binary128* top = slice(W, r + 1);
        const binary128* below = slice(W, r);
        for (std::ptrdiff_t e = 0; e < mm; ++e) top[e] = scale[e] * below[e];
        // W(r+1-s, s-1) = A1 W(r-s, s-1) + C W(r+1-s, s-2).
        for (std::int32_t s = r; s >= 2; --s) {
            matrix_product(product_, X, slice(W, s), m_);
            binary128* word = slice(W, s);
            const binary128* previous = slice(W, s - 1);
            for (std::ptrdiff_t e = 0; e < mm; ++e) word[e] = product_.data()[e] + (scale[e] * previous[e]);
        }
        // W(r,0) = A1 W(r-1,0).
        matrix_product(product_, X, slice(W, 1), m_);
        std::copy(product_.data(), product_.data() + mm, slice(W, 1));
        // p(r+1-s, s-1) into entry (r+2-s, s).
        for (std::int32_t s = 1; s <= r + 1; ++s) {
            const binary128* word = slice(W, s);
            binary128& p = traces(r + 2 - s, s);
            for (std::int32_t i = 1; i <= m_; ++i) p = p + word[static_cast<std::ptrdiff_t>(i - 1) * m_ + (i - 1)];
        }
    }
}

// One total degree up, r - 1 -> r: slice s = A1 x slice s+1 + C .* slice s
// for s ascending (slice s+1 is read before it is rewritten), then slice
// p+1 = C .* slice p+1.  The word with p + 1 factors A1 is never formed.
void word_sum_engine::word_sum_step(const binary128* X, work_array<binary128>& W) {
    const std::ptrdiff_t mm = static_cast<std::ptrdiff_t>(m_) * m_;
    const binary128* scale = row_scale_matrix.data();
    for (std::int32_t s = 1; s <= p_; ++s) {
        matrix_product(product_, X, slice(W, s + 1), m_);
        binary128* word = slice(W, s);
        for (std::ptrdiff_t e = 0; e < mm; ++e) word[e] = product_.data()[e] + (scale[e] * word[e]);
    }
    binary128* top = slice(W, p_ + 1);
    for (std::ptrdiff_t e = 0; e < mm; ++e) top[e] = scale[e] * top[e];
}

// The traces of the p + 1 slices of total degree p + k: slice s into entry
// (p+2-s, k+s), the diagonal added in ascending order to the zero entry.
void word_sum_engine::trace_step(const work_array<binary128>& W, work_array<binary128>& traces,
                                 std::int32_t first_column, std::int32_t slices) {
    for (std::int32_t s = 1; s <= slices; ++s) {
        binary128& p = traces(p_ + 2 - s, first_column + s);
        for (std::int32_t i = 1; i <= m_; ++i) p = p + W(i, i, s);
    }
}

void word_sum_engine::column_zero(binary128& prefactor, binary128 spectral_radius) {
    // double_series_table is zero from its allocation.
    double_series_table(1, 1) = 1;
    if (abs_) double_series_table_abs(1, 1) = 1;
    for (std::int32_t i = 1; i <= p_; ++i) {
        trace_convolution_entry(double_series_table, power_sums, i, 0);
        if (abs_) trace_convolution_entry(double_series_table_abs, power_sums_abs, i, 0);
        prefactor_step(prefactor, i, spectral_radius);
    }
}

void word_sum_engine::column(std::int32_t k) {
    word_sum_step(a_scaled_, word_sums);
    trace_step(word_sums, power_sums, k, p_ + 1);
    if (abs_) {
        word_sum_step(a_abs_, word_sums_abs);
        trace_step(word_sums_abs, power_sums_abs, k, p_ + 1);
    }
    for (std::int32_t i = 0; i <= p_; ++i) {
        trace_convolution_entry(double_series_table, power_sums, i, k);
        if (abs_) trace_convolution_entry(double_series_table_abs, power_sums_abs, i, k);
    }
}
