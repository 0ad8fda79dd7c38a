/*
 * Diagonalizes a symmetric matrix in a private full copy by plane rotations, sweeping over the
 * pairs p < q until a sweep needs no rotation or max_sweeps is reached. Each rotation acts on both
 * sides of the copy and, when vectors are wanted, on V. The diagonal is then sorted through an
 * index list, and only after that are w and, for vectors, a written.
 */
#include "hosts/jacobi_eigenvalues.hpp"

#include <cmath>
#include <vector>

namespace {

constexpr int max_sweeps = 60;

}  // namespace

std::int64_t jacobi_eigenvalues(bool vectors, bool upper, std::int64_t n, double* a, std::int64_t lda, double* w) {
    // An empty matrix counts as converged, and a and w stay untouched.
    if (n <= 0) return 0;
    const auto N = static_cast<std::size_t>(n);
    // The full symmetric matrix from the given triangle, and V = I.
    std::vector<double> m(N * N), v(vectors ? N * N : 0);
    auto at = [&](std::size_t i, std::size_t j) -> double& { return m[j * N + i]; };
    for (std::size_t j = 0; j < N; ++j)
        for (std::size_t i = 0; i <= j; ++i) {
            // Only the chosen triangle is read: with lda = 3, entry (0, 2) comes from a[6] for
            // upper and from a[2] for lower.
            const double x = upper ? a[j * static_cast<std::size_t>(lda) + i] : a[i * static_cast<std::size_t>(lda) + j];
            at(i, j) = x;
            at(j, i) = x;
        }
    for (std::size_t j = 0; vectors && j < N; ++j) v[j * N + j] = 1.0;

    std::int64_t remaining = 0;
    for (int sweep = 1; sweep <= max_sweeps; ++sweep) {
        remaining = 0;
        for (std::size_t p = 0; p + 1 < N; ++p)
            for (std::size_t q = p + 1; q < N; ++q) {
                const double apq = at(p, q);
                if (apq == 0.0) continue;
                const double app = at(p, p), aqq = at(q, q);
                // An entry too small to change either diagonal entry is dropped.
                if (std::fabs(app) + 100.0 * std::fabs(apq) == std::fabs(app) &&
                    std::fabs(aqq) + 100.0 * std::fabs(apq) == std::fabs(aqq)) {
                    at(p, q) = at(q, p) = 0.0;
                    continue;
                }
                // Counts this sweep's rotations, so 0 at its end means converged. A NaN apq passes
                // neither test above, so it is rotated and spreads to the diagonal.
                ++remaining;
                // The rotation that zeroes (p, q): t = tan(angle), the smaller root of
                // t^2 + 2 theta t - 1 = 0.
                const double theta = (aqq - app) / (2.0 * apq);
                double t;
                if (std::fabs(theta) > 1e150) {
                    // Avoids squaring theta, which would overflow beyond about 1.3e154; the sign
                    // of theta carries over to t.
                    t = 0.5 / theta;
                } else {
                    // With app = aqq = 2 and apq = 1, theta is 0 and t is 1, giving the new
                    // diagonal entries 1 and 3.
                    t = 1.0 / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                    if (theta < 0.0) t = -t;
                }
                const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
                for (std::size_t k = 0; k < N; ++k) {  // columns p and q
                    const double xp = at(k, p), xq = at(k, q);
                    at(k, p) = c * xp - s * xq;
                    at(k, q) = s * xp + c * xq;
                }
                // Must read the columns just rotated, so that both loops together form the
                // two-sided product; app, aqq and apq were saved earlier because these loops
                // overwrite them.
                for (std::size_t k = 0; k < N; ++k) {  // rows p and q
                    const double xp = at(p, k), xq = at(q, k);
                    at(p, k) = c * xp - s * xq;
                    at(q, k) = s * xp + c * xq;
                }
                // The new diagonal entries in the form that loses least.
                at(p, p) = app - t * apq;
                at(q, q) = aqq + t * apq;
                at(p, q) = at(q, p) = 0.0;
                for (std::size_t k = 0; vectors && k < N; ++k) {
                    const double xp = v[p * N + k], xq = v[q * N + k];
                    v[p * N + k] = c * xp - s * xq;
                    v[q * N + k] = s * xp + c * xq;
                }
            }
        if (remaining == 0) break;
    }

    // Ascending order (a NaN sorts last), eigenvectors following their values.
    std::vector<std::size_t> order(N);
    for (std::size_t i = 0; i < N; ++i) order[i] = i;
    for (std::size_t i = 0; i < N; ++i) {
        std::size_t smallest = i;
        for (std::size_t k = i + 1; k < N; ++k)
            if (at(order[k], order[k]) < at(order[smallest], order[smallest]) || std::isnan(at(order[smallest], order[smallest])))
                smallest = k;
        std::swap(order[i], order[smallest]);
    }
    for (std::size_t i = 0; i < N; ++i) w[i] = at(order[i], order[i]);
    // The sort moved only indices, so the vector for w[j] is still column order[j] of V.
    for (std::size_t j = 0; vectors && j < N; ++j)
        for (std::size_t i = 0; i < N; ++i) a[j * static_cast<std::size_t>(lda) + i] = v[order[j] * N + i];
    return remaining;
}
