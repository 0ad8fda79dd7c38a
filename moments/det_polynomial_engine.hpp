// The coefficient engine of orvenna: the columns d(0..p, k) of
// det(I - s A1 - t C)^(-1/2) from the coefficients c(j,l) of the determinant
// polynomial det(I - s A1 - t C), by the Euler-operator recurrence
//
//     d(i,k) = sum over (j,s) != (0,0), j <= i, s <= k, j + s <= m of
//              ((j + s) / (2(i + k)) - 1) c(j,s) d(i - j, k - s).
//
// c vanishes beyond total degree m, so column k reads only itself and the m
// columns before it: the engine keeps a window of m + 1 columns, whatever the
// number of terms, and its tables of c have min(p, m) + 1 rows.
#pragma once

#include <cstdint>

#include "moments/ratio_moment_frame.hpp"
#include "numeric/binary128.hpp"
#include "numeric/work_array.hpp"

class det_polynomial_engine {
public:
    det_polynomial_engine(std::int32_t m, std::int32_t p, std::int32_t max_order, moment_mode mode);

    // c(j,l) of det(I - s a_scaled - t diag(c)) (and, in
    // moment_mode::absolute_bound, of a_abs), and the windows holding d(0,0) = 1.
    void set_up(const work_array<binary128>& a_scaled, const work_array<binary128>& a_abs,
                const work_array<binary128>& c);

    // det_inverse_sqrt_column_zero: d(1..p, 0), the series of det(I - s A1)^(-1/2),
    // each row followed by the prefactor step for it.
    void column_zero(binary128& prefactor, binary128 spectral_radius);

    // det_inverse_sqrt_column: d(0..p, k), shifting the windows first when k > m.
    void column(std::int32_t k);

    // d(p,k) and d_abs(p,k) of the column computed last (order k).
    binary128 coefficient(std::int32_t k) const { return double_series_window(p_ + 1, window_column(k)); }
    binary128 coefficient_abs(std::int32_t k) const {
        return double_series_window_abs(p_ + 1, window_column(k));
    }

    // The window column that holds order k once column k is computed.
    std::int32_t window_column(std::int32_t k) const { return (k < m_ ? k : m_) + 1; }

    // The tables, for inspection.
    work_array<binary128> bivariate_det_coefficients;
    work_array<binary128> double_series_window;
    work_array<binary128> bivariate_det_coefficients_abs;
    work_array<binary128> double_series_window_abs;

private:
    std::int32_t m_, p_, kk_;
    bool abs_;
};
