// The eigenvalue step through DSYEV and the odometer over a box of orders.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "series/odometer_step.hpp"
#include "series/symmetric_eigenvalues.hpp"

TEST(SymmetricEigenvalues, AscendingAndOnlyTheUpperTriangleRead) {
    // [[2, 1, 0], [1, 2, 0], [0, 0, -4]] has eigenvalues -4, 1, 3; the
    // entries below the diagonal are garbage that must not matter.
    std::vector<double> a = {2, 99, -7, 1, 2, 5, 0, 0, -4}, w(3), work(9);
    // Storage is column-major, so a[3 * j + i] is row i of column j: 99, -7 and 5 lie below the
    // diagonal, and a[3] = 1 is the entry that couples the first two rows. The workspace carries
    // no length argument; these tests give it 3n doubles.
    symmetric_eigenvalues("N", 3, a.data(), w.data(), work.data());
    EXPECT_NEAR(w[0], -4, 1e-15);
    EXPECT_NEAR(w[1], 1, 1e-15);
    EXPECT_NEAR(w[2], 3, 1e-15);
}

TEST(SymmetricEigenvalues, VectorsAreOrthonormalAndBelongToTheirValues) {
    std::vector<double> a = {2, 1, 1, 2}, w(2), work(6);
    symmetric_eigenvalues("V", 2, a.data(), w.data(), work.data());
    EXPECT_NEAR(w[0], 1, 1e-15);
    EXPECT_NEAR(w[1], 3, 1e-15);
    // (A - w_j I) v_j = 0 for the original A.
    for (int j = 0; j < 2; ++j) {
        // With "V" the eigenvectors replace the matrix, column j starting at a[2 * j], so the
        // residual below has to spell out the original entries 2 and 1.
        const double* v = &a[2 * j];
        EXPECT_NEAR((2 - w[j]) * v[0] + v[1], 0, 1e-15);
        EXPECT_NEAR(v[0] * v[0] + v[1] * v[1], 1, 1e-15);
    }
}

TEST(SymmetricEigenvalues, OrderZeroCallsNothingAndTouchesNothing) {
    double sentinel = 42;
    // One double stands in for all three arrays, so a write through any of them would show.
    symmetric_eigenvalues("N", 0, &sentinel, &sentinel, &sentinel);
    EXPECT_EQ(sentinel, 42);
}

TEST(OdometerStep, WalksTheBoxFirstIndexFastestAndResetsZeroLimits) {
    struct walk {
        std::vector<std::int32_t> limits;
        std::vector<std::vector<std::int32_t>> visited;  // positions 2..M
        std::vector<std::int32_t> raised;
    };
    const std::vector<walk> walks = {
        {{2, 1}, {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}, {1, 1, 2, 1, 1}},
        {{0, 2}, {{0, 1}, {0, 2}}, {2, 2}},
        {{1, 0, 1}, {{1, 0, 0}, {0, 0, 1}, {1, 0, 1}}, {1, 3, 1}},
    };
    for (const walk& w : walks) {
        const auto n = static_cast<std::int32_t>(w.limits.size());
        std::vector<std::int32_t> digits(n, 0);
        std::int32_t total = 0;
        for (std::size_t s = 0; s < w.visited.size(); ++s) {
            // The return value is the 1-based index of the digit raised. With limits (1, 0, 1),
            // the step from (1, 0, 0) resets digit 1, passes digit 2, whose limit is 0, and raises
            // digit 3.
            EXPECT_EQ(odometer_step(digits.data(), w.limits.data(), n, total), w.raised[s]);
            EXPECT_EQ(digits, w.visited[s]);
            std::int32_t sum = 0;
            for (std::int32_t d : digits) sum += d;
            EXPECT_EQ(total, sum);
        }
    }
}
