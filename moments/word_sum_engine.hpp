// The coefficient engine of orvalis: the columns d(0..p, k) of
// det(I - s A1 - t C)^(-1/2) from the power sums p(j,l) = tr W(j,l) of the
// word sums W(0,0) = I, W(j,l) = A1 W(j-1,l) + C W(j,l-1), by the
// convolution recurrence
//
//     2(i + k) d(i,k) = sum over l <= k, j <= i of d(j,l) p(i - j, k - l).
//
// Row p of column k needs p(j,l) for j <= p and j + l <= p + k only, so the
// engine keeps the p + 1 word sums of one total degree with at most p factors
// A1, as whole m x m matrices, p degrees ahead of the column: a sweep raises
// them to degree p, and each column raises them by one degree.  Every power
// sum and coefficient up to max_order is kept: the tables are sized by
// max_order when the engine is made.
#pragma once

#include <cstdint>

#include "moments/ratio_moment_frame.hpp"
#include "numeric/binary128.hpp"
#include "numeric/work_array.hpp"

class word_sum_engine {
public:
    word_sum_engine(std::int32_t m, std::int32_t p, std::int32_t max_order, moment_mode mode);

    // row_scale_matrix from c, word_sums from I, and initial_sweep up to total
    // degree p (for a_scaled, and in moment_mode::absolute_bound for a_abs).
    void set_up(const work_array<binary128>& a_scaled, const work_array<binary128>& a_abs,
                const work_array<binary128>& c);

    // trace_convolution_column_zero: d(1..p, 0), each row followed by the
    // prefactor step for it.
    void column_zero(binary128& prefactor, binary128 spectral_radius);

    // word_sum_step and trace_step to total degree p + k, then
    // trace_convolution_column: d(0..p, k).
    void column(std::int32_t k);

    binary128 coefficient(std::int32_t k) const { return double_series_table(p_ + 1, k + 1); }
    binary128 coefficient_abs(std::int32_t k) const { return double_series_table_abs(p_ + 1, k + 1); }

    // The tables, for inspection.
    work_array<binary128> row_scale_matrix;
    work_array<binary128> word_sums;
    work_array<binary128> power_sums;
    work_array<binary128> double_series_table;
    work_array<binary128> word_sums_abs;
    work_array<binary128> power_sums_abs;
    work_array<binary128> double_series_table_abs;

private:
    void initial_sweep(const binary128* X, work_array<binary128>& W, work_array<binary128>& traces);
    void word_sum_step(const binary128* X, work_array<binary128>& W);
    void trace_step(const work_array<binary128>& W, work_array<binary128>& traces, std::int32_t first_column,
                    std::int32_t slices);

    work_array<binary128> product_;  // X x W of one slice
    const binary128* a_scaled_ = nullptr;
    const binary128* a_abs_ = nullptr;
    std::int32_t m_, p_;
    bool abs_;
};
