// vantolum against the corner of kesmoral's box: the same coefficient of
// t_1^m_1 ... t_K^m_K in det(I - sum_k t_k A_k)^(-1/2), the one by
// polarization over eigenvalue-based one-matrix coefficients, the other by
// the convolution recurrence from power sums.  They agree up to the rounding
// that the eigenvalues bring.
//     host_test(test_vantolum_kesmoral vantolum kesmoral)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "hosts/test_host.hpp"
#include "tests/host_checks.hpp"

using namespace test_host;

TEST(VantolumKesmoral, TheCornerCoefficientOfRandomSymmetricMatrices) {
    const mex_entry vantolum = load_module("vantolum");
    const mex_entry kesmoral = load_module("kesmoral");
    std::mt19937 generator(2027);
    std::uniform_int_distribution<int> order(1, 4), count(1, 3), degree(0, 3);
    for (int r = 0; r < 60; ++r) {
        const int n = order(generator), K = count(generator);
        std::uniform_real_distribution<double> entry(-1.0 / n, 1.0 / n);
        std::vector<double> A(static_cast<std::size_t>(n) * n * K);
        for (int k = 0; k < K; ++k)
            for (int j = 0; j < n; ++j)
                for (int i = 0; i <= j; ++i)
                    A[(static_cast<std::size_t>(k) * n + j) * n + i] = A[(static_cast<std::size_t>(k) * n + i) * n + j] =
                        entry(generator);
        std::vector<double> m(K);
        for (double& x : m) x = degree(generator);
        const input matrices = array({n, n, K}, A);

        const output y = first_output(vantolum, {matrices, row(m)});
        const output box = first_output(kesmoral, {matrices, row(m)});
        ASSERT_EQ(y.values.size(), 1u);
        ASSERT_FALSE(box.values.empty());
        const double want = box.values.back();  // the corner c = m
        EXPECT_NEAR(y.values[0], want, 1e-13 * std::fmax(1, std::fabs(want)))
            << "case " << r << ": n = " << n << ", K = " << K;
    }
}
