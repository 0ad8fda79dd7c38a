#include "series/mixed_det_series_coefficient.hpp"

#include <cstddef>
#include <limits>

#include "numeric/work_array.hpp"
#include "series/det_series_coefficient.hpp"
#include "series/odometer_step.hpp"

namespace {

constexpr std::int32_t int32_max = std::numeric_limits<std::int32_t>::max();

// The weight of a raised digit: w = -(((m - j + 1) w) / j) for its new value
// j, the division exact.  False, w unchanged, when the product or the
// negation would leave the 64-bit range.
bool raise_weight(std::int64_t& w, std::int32_t m, std::int32_t j) {
    std::int64_t product;
    if (__builtin_mul_overflow(std::int64_t{m} - j + 1, w, &product)) return false;
    const std::int64_t quotient = product / j;
    if (quotient == std::numeric_limits<std::int64_t>::min()) return false;
    w = -quotient;
    return true;
}

// The weight of a digit reset from m to 0: w = -w when m is odd.
bool reset_weight(std::int64_t& w, std::int32_t m) {
    if (m % 2 == 0) return true;
    if (w == std::numeric_limits<std::int64_t>::min()) return false;
    w = -w;
    return true;
}

// prod_k (m_k + 1), or -1 when it leaves the 32-bit range.
std::int32_t lattice_size(const std::int32_t* degrees, std::int32_t K) {
    std::int64_t T = 1;
    for (std::int32_t k = 0; k < K; ++k) {
        T = T * (std::int64_t{degrees[k]} + 1);
        if (T > int32_max) return -1;
    }
    return static_cast<std::int32_t>(T);
}

// The total degree, or -1 when it or twice it leaves the 32-bit range.
std::int32_t total_degree(const std::int32_t* degrees, std::int32_t K) {
    std::int64_t N = 0;
    for (std::int32_t k = 0; k < K; ++k) {
        N = N + degrees[k];
        if (2 * N > int32_max) return -1;
    }
    return static_cast<std::int32_t>(N);
}

}  // namespace

bool mixed_degrees_supported(const std::int32_t* degrees, std::int32_t K) {
    for (std::int32_t k = 0; k < K; ++k)
        if (degrees[k] < 0) return false;
    const std::int32_t N = total_degree(degrees, K);
    if (N < 0) return false;
    if (K < 2 || N == 0) return true;
    const std::int32_t T = lattice_size(degrees, K);
    if (T < 0) return false;

    // The weights of the walk that polarization_sum makes, without its matrices.
    const std::int32_t H = T / 2;
    work_array<std::int32_t> digits(K);
    digits.zero_fill();
    std::int32_t total = 0;
    std::int64_t w = 2;
    for (std::int32_t point = 2; point <= H; ++point) {
        const std::int32_t raised = odometer_step(digits.data(), degrees, K, total);
        for (std::int32_t P = 1; P < raised; ++P)
            if (!reset_weight(w, degrees[P - 1])) return false;
        if (!raise_weight(w, degrees[raised - 1], digits(raised))) return false;
    }
    return true;
}

binary128 polarization_sum(const double* A, const std::int32_t* degrees, std::int32_t n, std::int32_t K,
                           std::int32_t N) {
    const std::ptrdiff_t entries = static_cast<std::ptrdiff_t>(n) * n;
    auto slice = [&](std::int32_t k) { return A + static_cast<std::ptrdiff_t>(k - 1) * entries; };
    const std::int32_t T = lattice_size(degrees, K);
    const std::int32_t H = T / 2;

    // B = sum_k (m_k/2) A_k in double: f_1 A_1, then (f_k A_k) + B for
    // k = 2..K, each product rounded before the sum.
    work_array<double> weighted_matrix(n, n);
    double* B = weighted_matrix.data();
    {
        const double f = static_cast<double>(degrees[0]) * 0.5;
        const double* A1 = slice(1);
        for (std::ptrdiff_t e = 0; e < entries; ++e) B[e] = f * A1[e];
    }
    for (std::int32_t k = 2; k <= K; ++k) {
        const double f = static_cast<double>(degrees[k - 1]) * 0.5;
        const double* Ak = slice(k);
        for (std::ptrdiff_t e = 0; e < entries; ++e) B[e] = (f * Ak[e]) + B[e];
    }

    work_array<std::int32_t> lattice_counters(K);
    lattice_counters.zero_fill();
    std::int32_t total = 0;
    std::int64_t w = 2;
    binary128 acc = 0;
    for (std::int32_t point = 1; point <= H; ++point) {
        binary128 v;
        det_series_coefficient(v, N, B, n);
        acc = acc + (to_binary128(w) * v);
        if (point == H) break;  // the walk ends here; a further step would move nothing that is used

        // The next point: the digits reset on the way (1..raised-1, ascending)
        // add m_P A_P back and flip the sign for odd m_P; the raised digit
        // takes A_P off and moves its binomial factor.
        const std::int32_t raised = odometer_step(lattice_counters.data(), degrees, K, total);
        for (std::int32_t P = 1; P < raised; ++P) {
            const std::int32_t m = degrees[P - 1];
            if (!reset_weight(w, m)) throw lattice_weight_overflow{};
            const double f = static_cast<double>(m);
            const double* AP = slice(P);
            for (std::ptrdiff_t e = 0; e < entries; ++e) B[e] = (f * AP[e]) + B[e];
        }
        if (!raise_weight(w, degrees[raised - 1], lattice_counters(raised))) throw lattice_weight_overflow{};
        const double* AP = slice(raised);
        for (std::ptrdiff_t e = 0; e < entries; ++e) B[e] = B[e] - AP[e];
    }

    // Division by m_1! ... m_K!, one rounded division by each factor.
    for (std::int32_t k = 1; k <= K; ++k)
        for (std::int32_t i = 2; i <= degrees[k - 1]; ++i) acc = acc / to_binary128(i);
    return acc;
}

void mixed_det_series_coefficient(double* y, const double* A, const std::int32_t* degrees, std::int32_t n,
                                  std::int32_t K) {
    std::int32_t N = 0;
    for (std::int32_t k = 0; k < K; ++k) N = N + degrees[k];

    if (N == 0) {
        *y = 1.0;
    } else if (K == 1 && N == 1) {
        // Half the trace, from the diagonal.
        binary128 s = 0;
        for (std::int32_t i = 1; i <= n; ++i)
            s = s + to_binary128(A[static_cast<std::ptrdiff_t>(i - 1) * n + (i - 1)]);
        *y = to_double(to_binary128(0.5) * s);
    } else if (K == 1) {
        binary128 v;
        det_series_coefficient(v, N, A, n);
        *y = to_double(v);
    } else {
        *y = to_double(polarization_sum(A, degrees, n, K, N));
    }
}
