#include "series/weighted_det_series.hpp"

#include <cmath>
#include <limits>

#include "numeric/arithmetic.hpp"
#include "numeric/binary128.hpp"
#include "numeric/work_array.hpp"
#include "series/polynomial_build.hpp"
#include "series/power_sum_recursion.hpp"

series_branch choose_series_branch(const double* q, std::int32_t m, std::int32_t n, std::int32_t& common_exponent) {
    // NaN weights are passed over by both scans; with m = 0 they give the
    // largest finite double and its negative, which are unequal.
    const double mn = minimum_of(q, m);
    const double mx = maximum_of(q, m);
    // A NaN first weight has no integer value: such weights are not treated
    // as equal, so the NaN reaches the series through the power sums.
    if (mn == mx && !std::isnan(q[0])) {
        const double rounded = std::round(q[0]);  // halves away from zero
        if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) throw outside_supported_range{};
        common_exponent = static_cast<std::int32_t>(rounded);
        return common_exponent == 2 ? series_branch::reciprocal_recurrence
                                    : series_branch::polynomial_power_recurrence;
    }
    return m > n ? series_branch::power_sums : series_branch::tail_recurrence;
}

namespace {

// Unequal weights, m <= n.  For j = 1..m the power sum S_j, the coefficient
// R_j = j c_j + (S_j + e_j)/2 of the tail recurrence (e_j = sum of
// c_{j-l} S_l over l < j) and d_j; then for k = m+1..n
// d_k = sum over j = m..1 of ((R_j / k) - c_j) d_{k-j}, from C D' = G D with
// C = prod_i (1 - p_i t) and G = (1/2) C sum_k S_{k+1} t^k of degree m-1.
void tail_recurrence(work_array<binary128>& d, std::int32_t n, const work_array<binary128>& factor_values_q,
                     work_array<binary128>& weight_powers_q, const work_array<binary128>& det_coefficients,
                     std::int32_t m) {
    work_array<binary128> weighted_power_sums(m);
    weighted_power_sums.zero_fill();
    work_array<binary128> tail_recurrence_coefficients(m);
    const work_array<binary128>& C = det_coefficients;  // C(m+1-j) = c_j
    work_array<binary128>& R = tail_recurrence_coefficients;  // R(m+1-j) = R_j
    const binary128 half = 0.5;

    for (std::int32_t j = 1; j <= m; ++j) {
        weighted_power_sums(j) = power_sum_step(factor_values_q.data(), weight_powers_q, m);
        binary128 e = 0;
        for (std::int32_t l = 1; l <= j - 1; ++l) e = e + (C(m + 1 - j + l) * weighted_power_sums(l));
        R(m + 1 - j) = (to_binary128(j) * C(m + 1 - j)) + (half * (weighted_power_sums(j) + e));
        series_step(d, weighted_power_sums, j);
    }

    for (std::int32_t k = m + 1; k <= n; ++k) {
        const binary128 kq = to_binary128(k);
        binary128 s = 0;
        for (std::int32_t l = 1; l <= m; ++l) s = s + (((R(l) / kq) - C(l)) * d(k - m + l));
        d(k + 1) = s;
    }
}

// Equal weights rounding to 2: the series of 1 / C(t),
// d_k = -(sum over j = max(0, k-w)..k-1 of c_{k-j} d_j).
void reciprocal_recurrence(work_array<binary128>& d, std::int32_t n, const work_array<binary128>& det_coefficients,
                           std::int32_t w) {
    const work_array<binary128>& C = det_coefficients;  // C(w+1-j) = c_j
    for (std::int32_t k = 1; k <= n; ++k) {
        binary128 s = 0;
        for (std::int32_t j = (k - w > 0 ? k - w : 0); j <= k - 1; ++j) s = s + (C(w + 1 - k + j) * d(j + 1));
        d(k + 1) = -s;
    }
}

// Equal weights I other than 2: the series of C(t)^(-I/2) by
// k d_k = -sum_j c_{k-j} d_j (I k + (2 - I) j) / 2, from C D' = -(I/2) C' D.
void polynomial_power_recurrence(work_array<binary128>& d, std::int32_t n,
                                 const work_array<binary128>& det_coefficients, std::int32_t w,
                                 std::int32_t common_exponent) {
    const work_array<binary128>& C = det_coefficients;  // C(w+1-j) = c_j
    const std::int64_t I = common_exponent;
    work_array<std::int32_t> integer_multipliers(w);  // v_j at entry j - max(0, k-w) + 1
    for (std::int32_t k = 1; k <= n; ++k) {
        const std::int32_t first = k - w > 0 ? k - w : 0;
        // The multipliers v_j = I k + (2 - I) j, formed in 64 bits so that a
        // value beyond 32 bits is seen before it is used.
        for (std::int32_t j = first; j <= k - 1; ++j) {
            const std::int64_t v = I * k + (2 - I) * j;
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                throw outside_supported_range{};
            integer_multipliers(j - first + 1) = static_cast<std::int32_t>(v);
        }
        const binary128 twice_k = to_binary128(2 * k);
        binary128 s = 0;
        for (std::int32_t j = first; j <= k - 1; ++j)
            s = s + ((C(w + 1 - k + j) * d(j + 1)) * (to_binary128(integer_multipliers(j - first + 1)) / twice_k));
        d(k + 1) = -s;
    }
}

}  // namespace

void weighted_det_series(double* out, std::int32_t n, const double* p, const double* q, std::int32_t m) {
    if (n < 0) return;
    const std::int32_t w = n < m ? n : m;

    work_array<binary128> det_series_values(std::int64_t{n} + 1);
    work_array<binary128> factor_values_q(m);
    work_array<binary128> weight_powers_q(m);
    work_array<binary128> det_coefficients(w);  // det_coefficients(w+1-j) = c_j

    convert_input(factor_values_q, p);
    convert_input(weight_powers_q, q);
    det_coefficients.zero_fill();
    work_array<binary128>& d = det_series_values;  // d(k+1) = d_k
    d(1) = 1;

    polynomial_build(factor_values_q.data(), m, w, det_coefficients);

    std::int32_t common_exponent = 0;
    switch (choose_series_branch(q, m, n, common_exponent)) {
        case series_branch::power_sums: {
            work_array<binary128> weighted_power_sums(m);
            weighted_power_sums.zero_fill();
            power_sum_recursion(factor_values_q.data(), weight_powers_q, m, n, weighted_power_sums, d);
            break;
        }
        case series_branch::tail_recurrence:
            tail_recurrence(d, n, factor_values_q, weight_powers_q, det_coefficients, m);
            break;
        case series_branch::reciprocal_recurrence:
            reciprocal_recurrence(d, n, det_coefficients, w);
            break;
        case series_branch::polynomial_power_recurrence:
            polynomial_power_recurrence(d, n, det_coefficients, w, common_exponent);
            break;
    }

    coefficient_output_loop(out, det_series_values, n + 1, 1);
}
