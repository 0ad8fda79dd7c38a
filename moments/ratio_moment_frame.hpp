// The frame shared by the two ratio-moment routines: the truncated series for
// E[(x'Ax)^p / (x'Bx)^q], x standard normal in m dimensions, B = diag(b),
// with its truncation-error bound and the order of its last term.
//
// With S the largest absolute eigenvalue of A, beta the largest b_i,
// A1 = A/S, C = diag(1 - b_i/beta) and d(i,k) the coefficient of s^i t^k in
// det(I - s A1 - t C)^(-1/2),
//
//     E = P sum_{k>=0} R'_k d(p,k),
//     P = prod_{i=1..p} (2i S) / prod_{j=1..q} ((m + 2p - 2j) beta),
//     R'_0 = 1,  R'_{k+1} = R'_k (q + k) / (m/2 + p + k).
//
// Every term is positive when A is positive semidefinite (the d(p,k) are
// then >= 0, and R'_k decreases), and the whole column sum is known in
// closed form: sum_k d(p,k) = d_p(M) / sqrt(prod_i b_i/beta), d_p(M) the s^p
// coefficient of det(I - sM)^(-1/2) for M = D^(-1/2) A1 D^(-1/2),
// D = diag(b/beta).  So after K terms the tail is at most
// P R'_{K+1} (F - sum_{k<=K} d(p,k)), the bound the loop stops on.  A
// negative semidefinite A is handled as -A (the moment changes by (-1)^p);
// for an indefinite A and odd p the bound comes from the series of the
// matrix absolute value |A1|, which dominates the series of A1 term by term.
//
// A coefficient engine delivers the columns d(0..p, k) one k at a time.  The
// frame is a template over it; an engine provides
//
//     engine(m, p, max_order, mode)      allocates its tables (throws allocation_failure)
//     set_up(a_scaled, a_abs, c)         once, c the diagonal of C; a_abs is read in
//                                        moment_mode::absolute_bound only
//     column_zero(prefactor, S)          d(0..p, 0); after each row i >= 1 it calls
//                                        prefactor_step(prefactor, i, S)
//     column(k)                          d(0..p, k), k = 1, 2, ... in order
//     coefficient(k), coefficient_abs(k) d(p,k) of the series of A1, and of |A1|, for
//                                        the column computed last
#pragma once

#include <cstdint>
#include <limits>

#include "numeric/arithmetic.hpp"
#include "numeric/binary128.hpp"
#include "numeric/work_array.hpp"
#include "series/power_sum_recursion.hpp"
#include "series/symmetric_eigenvalues.hpp"

// How the series is taken, from the first eigenvalues W of A.
enum class moment_mode : std::int32_t {
    direct = 1,          // the series of A1 = A/S, bounded by itself
    negated = 2,         // every W_i <= 0: the series of -A1; the moment is (-1)^p times its value
    absolute_bound = 3,  // p odd and max W x min W < 0: the value from A1, the bound from |A1|
};

// True when the routine supports the parameters: m >= 1, p >= 0 with 2p in
// 32 bits, q >= 0 and max_order >= 0.  The routine returns NaN in all three
// outputs otherwise.  (A negative q would run the series into a number that is
// not the moment: no factor would divide the prefactor, and the first bound
// would be negative.)
bool ratio_moment_supported(std::int64_t m, std::int32_t p, std::int32_t q, std::int32_t max_order);

// The highest order k whose term the frame and its engines can form in 32-bit
// integers: 2(p + k), q + k and k + 1 must fit.  A loop that would go past it
// (after about 2^30 terms) ends with NaN in all three outputs; max_order
// itself may be anything up to 2^31 - 1.
std::int32_t last_supported_order(std::int32_t p, std::int32_t q);

// The largest |W_i| of the eigenvalues, the running maximum from -infinity
// passing over NaN entries.
double spectral_radius_of(const double* eigenvalues, std::int32_t m);

// The mode from the first eigenvalues W and p.
moment_mode select_mode(const double* eigenvalues, std::int32_t m, std::int32_t p);

// a_abs = the matrix absolute value of a_scaled from the eigenvectors V and
// eigenvalues W_j of a_scaled rounded to double (DSYEV "V" on matrix_copy):
// a_abs(i,l) = sum over j ascending, from +0, of (|W_j| V(i,j)) V(l,j).
// eigenvalues_q receives the W_j converted.
void matrix_abs(work_array<binary128>& a_abs, const work_array<binary128>& a_scaled, work_array<double>& matrix_copy,
                work_array<double>& eigenvalues, work_array<binary128>& eigenvalues_q, work_array<double>& lapack_work,
                std::int32_t m);

// matrix_copy(r,c) = X(r,c) / sqrt(b_ratio(r) x b_ratio(c)) rounded to
// double, r outer and c inner: M = D^(-1/2) X D^(-1/2).
void congruence_scale(work_array<double>& matrix_copy, const work_array<binary128>& X,
                      const work_array<binary128>& b_ratio, std::int32_t m);

// F = d_p / sqrt(g), g = (((1 x b_ratio(1)) x b_ratio(2)) x ...) x b_ratio(m).
binary128 full_sum(binary128 d_p, const work_array<binary128>& b_ratio, std::int32_t m);

// One factor of the numerator of the prefactor, once d(i,0) is in place:
// P = ((2i) x S) x P, the product 2i x S formed first.
inline void prefactor_step(binary128& prefactor, std::int32_t i, binary128 spectral_radius) {
    prefactor = (to_binary128(2 * i) * spectral_radius) * prefactor;
}

// The denominator of the prefactor: for j = 1..q, P = P / ((m + 2p - 2j) x beta),
// the integer formed in 64 bits (2p - 2, then m added, then 2 less per j).
binary128 prefactor_denominator(binary128 prefactor, std::int64_t m, std::int32_t p, std::int32_t q, binary128 beta);

// The whole routine: value, err_bound and n_terms for the m x m matrix A
// (column-major; the binary128 steps read every entry, DSYEV the upper
// triangle) and the m entries of b.  Unsupported parameters
// (ratio_moment_supported) give NaN in all three outputs.  With A = 0
// (S = 0) and p >= 1 the moment is exactly 0: value 0, err_bound 0, n_terms 0.
// Throws allocation_failure when a work array cannot be had.
template <class engine>
void ratio_moment(double* value_out, double* err_bound_out, double* n_terms_out, const double* A, const double* b,
                  std::int32_t p, std::int32_t q, double tol, std::int32_t max_order, std::int64_t m_size) {
    if (!ratio_moment_supported(m_size, p, q, max_order)) {
        *value_out = *err_bound_out = *n_terms_out = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    const auto m = static_cast<std::int32_t>(m_size);

    // 1. The tolerance and h = m/2 + p.
    const binary128 tol_q = to_binary128(tol);
    const binary128 half_m_plus_p = (to_binary128(m_size) / to_binary128(2.0)) + to_binary128(p);

    // 2. The frame's arrays.
    work_array<binary128> a_scaled(m, m);
    work_array<binary128> b_ratio(m);
    work_array<double> matrix_copy(m, m);
    work_array<double> eigenvalues(m);
    work_array<binary128> eigenvalues_q(m);
    work_array<double> lapack_work(3 * std::int64_t{m});
    work_array<binary128> det_series_values(std::int64_t{p} + 1);

    // 3. spectral_normalize: S from the eigenvalues of A itself.
    for (std::ptrdiff_t e = 0; e < matrix_copy.size(); ++e) matrix_copy.data()[e] = A[e];
    symmetric_eigenvalues("N", m, matrix_copy.data(), eigenvalues.data(), lapack_work.data());
    const double spectral_radius = spectral_radius_of(eigenvalues.data(), m);
    if (spectral_radius == 0 && p >= 1) {
        // A = 0: (x'Ax)^p vanishes, and so does the moment; A/S has no value.
        *value_out = 0;
        *err_bound_out = 0;
        *n_terms_out = 0;
        return;
    }
    const binary128 S = to_binary128(spectral_radius);
    for (std::ptrdiff_t e = 0; e < a_scaled.size(); ++e) a_scaled.data()[e] = to_binary128(A[e]) / S;

    // 4. select_mode.
    const moment_mode mode = select_mode(eigenvalues.data(), m, p);
    if (mode == moment_mode::negated)
        for (std::ptrdiff_t e = 0; e < a_scaled.size(); ++e) a_scaled.data()[e] = -a_scaled.data()[e];
    work_array<binary128> a_abs(mode == moment_mode::absolute_bound ? m : 0, m);
    engine coefficients(m, p, max_order, mode);

    // 5. beta and b/beta.
    const binary128 beta = to_binary128(maximum_of(b, m));
    for (std::int32_t i = 1; i <= m; ++i) b_ratio(i) = to_binary128(b[i - 1]) / beta;

    // 6. d_1(M)..d_p(M) from the eigenvalues of M = D^(-1/2) X D^(-1/2).
    det_series_values(1) = 1;
    if (p >= 1) {
        if (mode == moment_mode::absolute_bound)
            matrix_abs(a_abs, a_scaled, matrix_copy, eigenvalues, eigenvalues_q, lapack_work, m);
        congruence_scale(matrix_copy, mode == moment_mode::absolute_bound ? a_abs : a_scaled, b_ratio, m);
        symmetric_eigenvalues("N", m, matrix_copy.data(), eigenvalues.data(), lapack_work.data());
        for (std::int32_t i = 1; i <= m; ++i) eigenvalues_q(i) = to_binary128(eigenvalues(i));
        work_array<binary128> eigen_powers(m);
        work_array<binary128> power_traces(p);
        for (std::int32_t i = 1; i <= m; ++i) eigen_powers(i) = 1;
        power_sum_recursion(eigenvalues_q.data(), eigen_powers, m, p, power_traces, det_series_values);
    }

    // 7. The closed-form total of the column sums.
    const binary128 F = full_sum(det_series_values(std::int64_t{p} + 1), b_ratio, m);

    // 8. b_ratio becomes the diagonal of C; an entry with b_i = beta is exactly 0.
    for (std::int32_t i = 1; i <= m; ++i) b_ratio(i) = to_binary128(1.0) - b_ratio(i);

    // 9. and 10. The engine's set-up and column 0, with the prefactor.
    coefficients.set_up(a_scaled, a_abs, b_ratio);
    binary128 P = 1;
    coefficients.column_zero(P, S);
    P = prefactor_denominator(P, m_size, p, q, beta);

    // 11. The first term and the first bound.
    const bool abs_bound = mode == moment_mode::absolute_bound;
    binary128 v = P * coefficients.coefficient(0);
    binary128 R = (P * to_binary128(q)) / half_m_plus_p;
    binary128 remainder = F - (abs_bound ? coefficients.coefficient_abs(0) : coefficients.coefficient(0));
    binary128 e = remainder * R;

    // 12. tolerance_loop.
    const std::int32_t last_order = last_supported_order(p, q);
    std::int32_t k = 1;
    while (greater(e, tol_q) && k <= max_order) {
        if (k > last_order) {
            *value_out = *err_bound_out = *n_terms_out = std::numeric_limits<double>::quiet_NaN();
            return;
        }
        coefficients.column(k);
        v = v + (R * coefficients.coefficient(k));
        R = (R * to_binary128(q + k)) / (half_m_plus_p + to_binary128(k));
        remainder = remainder - (abs_bound ? coefficients.coefficient_abs(k) : coefficients.coefficient(k));
        e = remainder * R;
        k = k + 1;
    }

    // 13. The outputs; the moment of -A is (-1)^p times that of A.
    *n_terms_out = static_cast<double>(k - 1);
    *err_bound_out = to_double(e);
    const double value = to_double(v);
    *value_out = mode == moment_mode::negated && p % 2 == 1 ? -value : value;
}
