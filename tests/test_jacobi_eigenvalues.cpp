// The Jacobi eigensolver behind the stand-in libmwlapack.dll, against known
// spectra and against Debian's LAPACK.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "gateway/lapack.hpp"
#include "hosts/jacobi_eigenvalues.hpp"

namespace {

// A symmetric matrix with entries of full 53-bit significands in [-1, 1).
std::vector<double> random_symmetric(int n, std::uint64_t seed) {
    std::vector<double> a(static_cast<std::size_t>(n) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i <= j; ++i) {
            // The unsigned product wraps modulo 2^64. The shift keeps the top 53 bits, and
            // subtracting 2^52 and dividing by 2^52 maps them to [-1, 1) without rounding.
            seed = seed * 6364136223846793005u + 1442695040888963407u;
            const double x = static_cast<double>(static_cast<std::int64_t>(seed >> 11) - (std::int64_t{1} << 52)) / 4503599627370496.0;
            a[j * n + i] = a[i * n + j] = x;
        }
    return a;
}

// The matrix is taken by value because DSYEV overwrites it, even when only eigenvalues are asked
// for.
std::vector<double> lapack_eigenvalues(std::vector<double> a, int n) {
    std::vector<double> w(n), work(3 * n);
    const lapack_int order = n, lwork = 3 * n;
    lapack_int info = 0;
    // The workspace of 3n doubles meets DSYEV's minimum of 3n - 1. The two trailing ones are the
    // lengths of the character arguments "N" and "U".
    LAPACK_DSYEV("N", "U", &order, a.data(), &order, w.data(), work.data(), &lwork, &info, 1, 1);
    EXPECT_EQ(info, 0);
    return w;
}

TEST(JacobiEigenvalues, DiagonalMatrixGivesItsEntriesSortedAndPermutedUnitVectors) {
    std::vector<double> a = {3, 0, 0, 0, -1, 0, 0, 0, 3};
    std::vector<double> w(3);
    EXPECT_EQ(jacobi_eigenvalues(true, true, 3, a.data(), 3, w.data()), 0);
    EXPECT_EQ(w, (std::vector<double>{-1, 3, 3}));
    // Column 0 is the second unit vector, because -1 came from the second diagonal entry. The
    // equal values 3 keep their original order, first unit vector before third.
    EXPECT_EQ(a, (std::vector<double>{0, 1, 0, 1, 0, 0, 0, 0, 1}));
}

TEST(JacobiEigenvalues, TwoByTwoWithExactEigenvalues) {
    std::vector<double> a = {2, 1, 1, 2}, w(2);
    EXPECT_EQ(jacobi_eigenvalues(true, true, 2, a.data(), 2, w.data()), 0);
    EXPECT_EQ(w, (std::vector<double>{1, 3}));
    const double r = std::sqrt(0.5);
    // An eigenvector's sign is arbitrary, so only magnitudes are compared; the dot product below
    // then makes sure that the signs of the two columns fit together.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(std::fabs(a[k]), r, 3e-16);
    EXPECT_NEAR(a[0] * a[2] + a[1] * a[3], 0.0, 3e-16);
}

TEST(JacobiEigenvalues, SecondDifferenceMatrixHasItsCosineSpectrum) {
    const int n = 12;
    std::vector<double> a(n * n, 0.0), w(n);
    for (int i = 0; i < n; ++i) {
        a[i * n + i] = 2;
        if (i + 1 < n) a[(i + 1) * n + i] = a[i * n + i + 1] = -1;
    }
    EXPECT_EQ(jacobi_eigenvalues(false, true, n, a.data(), n, w.data()), 0);
    const double pi = std::acos(-1.0);
    // The cosine falls as k grows, so the formula already runs in ascending order like w: for n =
    // 12 it starts at about 0.058 for k = 1.
    for (int k = 1; k <= n; ++k) EXPECT_NEAR(w[k - 1], 2 - 2 * std::cos(k * pi / (n + 1)), 1e-14) << k;
}

TEST(JacobiEigenvalues, MatchesLapackWithOrthonormalEigenvectors) {
    for (int n : {1, 2, 5, 17}) {
        // The solver replaces its matrix with the eigenvectors, so the untouched original is kept
        // for LAPACK and for the residuals.
        const std::vector<double> original = random_symmetric(n, 100 + n);
        std::vector<double> a = original, w(n);
        EXPECT_EQ(jacobi_eigenvalues(true, true, n, a.data(), n, w.data()), 0);
        const std::vector<double> expected = lapack_eigenvalues(original, n);
        EXPECT_TRUE(std::is_sorted(w.begin(), w.end()));
        for (int k = 0; k < n; ++k) EXPECT_NEAR(w[k], expected[k], 1e-13 * n) << "n " << n << " k " << k;
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {  // (A v_j - w_j v_j)_i
                // Component i of vector j is a[j * n + i], and original[l * n + i] is row i,
                // column l of the matrix, so r gathers one component of the residual.
                double r = -w[j] * a[j * n + i];
                for (int l = 0; l < n; ++l) r += original[l * n + i] * a[j * n + l];
                EXPECT_NEAR(r, 0.0, 1e-13 * n);
            }
            for (int k = 0; k < n; ++k) {  // v_j . v_k
                double d = 0;
                for (int i = 0; i < n; ++i) d += a[j * n + i] * a[k * n + i];
                EXPECT_NEAR(d, j == k ? 1.0 : 0.0, 1e-13 * n);
            }
        }
    }
}

TEST(JacobiEigenvalues, ReadsOnlyTheNamedTriangleWithinTheLeadingDimension) {
    const int n = 4, lda = 6;
    const std::vector<double> full = random_symmetric(n, 7);
    // Each column has two padding rows beyond n, and the padding and the unnamed triangle hold 99
    // or -99. The true entries lie in [-1, 1), so reading a filler would disturb the eigenvalues.
    std::vector<double> upper(lda * n, 99.0), lower(lda * n, -99.0), w_full(n), w_upper(n), w_lower(n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            if (i <= j) upper[j * lda + i] = full[j * n + i];
            if (i >= j) lower[j * lda + i] = full[j * n + i];
        }
    std::vector<double> a = full;
    jacobi_eigenvalues(false, true, n, a.data(), n, w_full.data());
    jacobi_eigenvalues(false, true, n, upper.data(), lda, w_upper.data());
    jacobi_eigenvalues(false, false, n, lower.data(), lda, w_lower.data());
    // Equality is exact, not within a tolerance: neither the choice of triangle nor the leading
    // dimension may change the rounding.
    EXPECT_EQ(w_upper, w_full);
    EXPECT_EQ(w_lower, w_full);
}

TEST(JacobiEigenvalues, NaNInputEndsAndEmptyOrderWritesNothing) {
    std::vector<double> a = {1, 2, 2, std::numeric_limits<double>::quiet_NaN()}, w(2);
    // The status is not checked here. The test requires that the iteration ends despite the NaN
    // and that at least one eigenvalue shows it.
    jacobi_eigenvalues(false, true, 2, a.data(), 2, w.data());
    EXPECT_TRUE(std::isnan(w[0]) || std::isnan(w[1]));
    double untouched = 5;
    // Order 0 must return before the matrix is touched, since its pointer is null.
    EXPECT_EQ(jacobi_eigenvalues(false, true, 0, nullptr, 1, &untouched), 0);
    EXPECT_EQ(untouched, 5);
}

}  // namespace
