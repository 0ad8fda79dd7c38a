#include "series/det_series_coefficient.hpp"

#include <cstddef>

#include "gateway/lapack.hpp"
#include "numeric/arithmetic.hpp"
#include "numeric/work_array.hpp"
#include "series/polynomial_build.hpp"
#include "series/symmetric_eigenvalues.hpp"

void det_series_coefficient(binary128& result, std::int32_t N, const double* B, std::int32_t n) {
    work_array<double> eigenvalues(n);
    work_array<double> lapack_work(3 * std::int64_t{n});
    work_array<double> matrix_copy(n, n);
    work_array<binary128> det_coefficients(n);
    work_array<binary128> det_series_window(std::int64_t{n} + 1);
    work_array<binary128> roots(n);

    // The eigenvalues of B from a private copy, which DSYEV overwrites.
    for (std::ptrdiff_t e = 0; e < matrix_copy.size(); ++e) matrix_copy.data()[e] = B[e];
    symmetric_eigenvalues("N", n, matrix_copy.data(), eigenvalues.data(), lapack_work.data());

    // c_1..c_M of det(I - xB) = prod_i (1 - lambda_i x), the eigenvalues in
    // the ascending order DSYEV gives them; C(M+1-j) holds c_j.
    const std::int32_t M = N < n ? N : n;
    det_coefficients.zero_fill();
    work_array<binary128>& W = det_series_window;
    W(1) = 1;  // d_0
    for (std::int32_t i = 1; i <= n; ++i) roots(i) = to_binary128(eigenvalues(i));
    polynomial_build(roots.data(), n, M, det_coefficients);
    const work_array<binary128>& C = det_coefficients;

    // d_p for p = 1..M, W(q+1) = d_q: the terms run from d_0 (with c_p) to
    // d_(p-1) (with c_1), each weighted by p + q = 2p - b.
    for (std::int32_t p = 1; p <= M; ++p) {
        binary128 s = 0;
        for (std::int32_t q = 0; q <= p - 1; ++q) s = s + (C(M + 1 - (p - q)) * W(q + 1)) * to_binary128(p + q);
        W(p + 1) = negated_quotient(s, 2 * p);
    }

    // Beyond the degree n of the polynomial, the window W(1..n+1) holds
    // d_(p-n)..d_p: shifted down by one, then W(k) = d_(p-(n+1-k)) meets
    // C(k) = c_(n+1-k) with the weight 2p - (n+1-k).
    for (std::int32_t p = n + 1; p <= N; ++p) {
        for (std::int32_t k = 1; k <= n; ++k) W(k) = W(k + 1);
        W(std::int64_t{n} + 1) = 0;
        binary128 s = 0;
        for (std::int32_t k = 1; k <= n; ++k) s = s + (C(k) * W(k)) * to_binary128(2 * p - (n + 1 - k));
        W(std::int64_t{n} + 1) = negated_quotient(s, 2 * p);
    }

    result = W(M + 1);  // d_N on both paths
}
