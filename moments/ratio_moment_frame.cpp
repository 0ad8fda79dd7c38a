#include "moments/ratio_moment_frame.hpp"

#include <algorithm>
#include <cmath>

bool ratio_moment_supported(std::int64_t m, std::int32_t p, std::int32_t q, std::int32_t max_order) {
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    return m >= 1 && m <= limit && p >= 0 && 2 * std::int64_t{p} <= limit && q >= 0 && max_order >= 0;
}

std::int32_t last_supported_order(std::int32_t p, std::int32_t q) {
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    const std::int64_t by_degree = limit / 2 - p, by_ratio = limit - std::max<std::int64_t>(q, 0);
    return static_cast<std::int32_t>(std::min({by_degree, by_ratio, limit - 1}));
}

double spectral_radius_of(const double* eigenvalues, std::int32_t m) {
    double running = -std::numeric_limits<double>::infinity();
    for (std::int32_t i = 0; i < m; ++i)
        if (std::fabs(eigenvalues[i]) > running) running = std::fabs(eigenvalues[i]);
    return running;
}

moment_mode select_mode(const double* eigenvalues, std::int32_t m, std::int32_t p) {
    bool none_positive = true;
    for (std::int32_t i = 0; i < m; ++i)
        if (!(eigenvalues[i] <= 0)) none_positive = false;
    if (none_positive) return moment_mode::negated;
    if (p % 2 == 1 && maximum_of(eigenvalues, m) * minimum_of(eigenvalues, m) < 0) return moment_mode::absolute_bound;
    return moment_mode::direct;
}

void matrix_abs(work_array<binary128>& a_abs, const work_array<binary128>& a_scaled, work_array<double>& matrix_copy,
                work_array<double>& eigenvalues, work_array<binary128>& eigenvalues_q, work_array<double>& lapack_work,
                std::int32_t m) {
    for (std::ptrdiff_t e = 0; e < matrix_copy.size(); ++e) matrix_copy.data()[e] = to_double(a_scaled.data()[e]);
    symmetric_eigenvalues("V", m, matrix_copy.data(), eigenvalues.data(), lapack_work.data());
    const work_array<double>& V = matrix_copy;
    for (std::int32_t j = 1; j <= m; ++j) eigenvalues_q(j) = to_binary128(eigenvalues(j));
    // |W_j| V(i,j), the product with |W_j| first.
    for (std::int32_t j = 1; j <= m; ++j) {
        const binary128 a = absolute(eigenvalues_q(j));
        for (std::int32_t i = 1; i <= m; ++i) a_abs(i, j) = a * to_binary128(V(i, j));
    }
    // T(i,l) = sum over j of (|W_j| V(i,j)) V(l,j): j outer, l middle, i inner.
    work_array<binary128> T(m, m);
    T.zero_fill();
    for (std::int32_t j = 1; j <= m; ++j)
        for (std::int32_t l = 1; l <= m; ++l) {
            const binary128 v = to_binary128(V(l, j));
            for (std::int32_t i = 1; i <= m; ++i) T(i, l) = T(i, l) + (a_abs(i, j) * v);
        }
    for (std::ptrdiff_t e = 0; e < T.size(); ++e) a_abs.data()[e] = T.data()[e];
}

void congruence_scale(work_array<double>& matrix_copy, const work_array<binary128>& X,
                      const work_array<binary128>& b_ratio, std::int32_t m) {
    for (std::int32_t r = 1; r <= m; ++r)
        for (std::int32_t c = 1; c <= m; ++c)
            matrix_copy(r, c) = to_double(X(r, c) / square_root(b_ratio(r) * b_ratio(c)));
}

binary128 full_sum(binary128 d_p, const work_array<binary128>& b_ratio, std::int32_t m) {
    binary128 g = 1;
    for (std::int32_t i = 1; i <= m; ++i) g = g * b_ratio(i);
    return d_p / square_root(g);
}

namespace {

const binary128 infinity = to_binary128(std::numeric_limits<double>::infinity());

// True for +-0, +-infinity and NaN: the values that a division by a finite
// nonzero number leaves where they are, up to the sign.
bool fixed_by_division(binary128 x) { return x == 0 || !(absolute(x) < infinity); }

}  // namespace

binary128 prefactor_denominator(binary128 prefactor, std::int64_t m, std::int32_t p, std::int32_t q, binary128 beta) {
    std::int64_t n = std::int64_t{2 * p - 2} + m;  // m + 2p - 2j for j = 1
    for (std::int32_t j = 1; j <= q; ++j, n -= 2) {
        // A NaN divided by a number stays the same NaN, sign included; only a
        // NaN divisor (0 x infinity at n = 0 when beta is infinite) may take
        // its place, so past that point the rest of q changes nothing.
        if (prefactor != prefactor && beta == beta && (absolute(beta) < infinity || n < 0)) return prefactor;
        // Past q = m/2 + p the moment does not exist and every further factor
        // n beta has n < 0.  Once P is 0 or infinite, such a factor can only
        // flip its sign, and does when beta has a clear sign bit, unless it is
        // the kind that makes a NaN (0 / 0 from beta = 0, inf / inf from an
        // infinite beta): the rest of a large q is counted instead of divided,
        // to the same bits.
        if (n < 0 && fixed_by_division(prefactor) && beta == beta &&
            (prefactor == 0 ? !(absolute(beta) == 0) : absolute(beta) < infinity)) {
            const bool beta_positive = beta > 0 || (beta == 0 && to_binary128(1.0) / beta > 0);
            if (beta_positive && (q - j + 1) % 2 == 1) prefactor = -prefactor;
            return prefactor;
        }
        prefactor = prefactor / (to_binary128(n) * beta);
    }
    return prefactor;
}
