// det_series_coefficient and polarization_sum, compared in binary128 bits:
// against exact rational coefficients where every step is exact (diagonal
// matrices of dyadic values, whose eigenvalues DSYEV returns exactly), and
// against the recurrence written over the whole series, the window left out,
// where rounding shows the order of the operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "numeric/work_array.hpp"
#include "series/det_series_coefficient.hpp"
#include "series/mixed_det_series_coefficient.hpp"
#include "series/polynomial_build.hpp"
#include "tests/exact.hpp"

namespace {

bool same_bits(binary128 a, binary128 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string text(binary128 x) {
    return bits_text(to_double(x)) + (x == 0 && std::signbit(to_double(x)) ? " (-0)" : "");
}

binary128 coefficient(std::int32_t N, const std::vector<double>& B, std::int32_t n) {
    binary128 v;
    det_series_coefficient(v, N, B.data(), n);
    return v;
}

std::vector<double> diagonal_matrix(const std::vector<double>& d) {
    const std::size_t n = d.size();
    std::vector<double> B(n * n, 0.0);
    for (std::size_t i = 0; i < n; ++i) B[i * n + i] = d[i];
    return B;
}

// The exact d_N of det(I - x diag(d))^(-1/2).
mpq_class exact_diagonal_coefficient(std::int32_t N, const std::vector<double>& d) {
    return exact::det_series(N, exact::of(d), std::vector<mpq_class>(d.size(), 1))[N];
}

// d_p = -(sum over b = min(p, n) down to 1 of (c_b d_(p-b)) (2p - b)) / (2p)
// over the whole series d_0..d_N, from the eigenvalues in ascending order.
binary128 whole_series_coefficient(std::int32_t N, std::vector<double> eigenvalues) {
    std::sort(eigenvalues.begin(), eigenvalues.end());
    const auto n = static_cast<std::int32_t>(eigenvalues.size());
    const std::int32_t M = std::min(N, n);
    std::vector<binary128> roots(eigenvalues.begin(), eigenvalues.end());
    work_array<binary128> reversed(M);
    reversed.zero_fill();
    polynomial_build(roots.data(), n, M, reversed);
    std::vector<binary128> c(M + 1), d(N + 1);
    for (std::int32_t j = 1; j <= M; ++j) c[j] = reversed(M + 1 - j);
    d[0] = 1;
    for (std::int32_t p = 1; p <= N; ++p) {
        binary128 s = 0;
        for (std::int32_t b = std::min(p, n); b >= 1; --b) s = s + (c[b] * d[p - b]) * binary128(2 * p - b);
        d[p] = -(s / binary128(2 * p));
    }
    return d[N];
}

}  // namespace

TEST(DetSeriesCoefficient, ExactCasesBitForBit) {
    const struct {
        std::int32_t N;
        std::vector<double> diagonal;
    } cases[] = {
        {0, {3, -7}},         {2, {1}},          {3, {1}},         {9, {1}},  // C(2N, N)/4^N, the window from N = 2
        {2, {0.5, 0.5}},      {2, {-0.5, 0.5}},  {2, {0, 1}},      {1, {0.25, -2, 3}},
        {3, {0.25, -2, 3}},   {7, {0.25, -2, 3}}, {5, {1.5, -0.75}}, {12, {0.5, 0.25, -0.125, 1}},
        {4, {0, 0, 0}},       {4, {2, -2}},  // d_odd of a mirrored spectrum is 0
        {5, {2, -2}},
    };
    for (const auto& c : cases) {
        const auto n = static_cast<std::int32_t>(c.diagonal.size());
        const binary128 got = coefficient(c.N, diagonal_matrix(c.diagonal), n);
        const binary128 want = exact::to_binary128(exact_diagonal_coefficient(c.N, c.diagonal));
        EXPECT_TRUE(same_bits(got, want) || (got == 0 && want == 0))
            << "N = " << c.N << " n = " << n << ": " << text(got) << " want " << text(want);
    }
}

TEST(DetSeriesCoefficient, SignedZeros) {
    // n = 0: no eigenvalue step; d_0 = 1 and every later d_N is the negated
    // quotient of an empty sum, -0.  A zero matrix gives -0 too, and so does
    // an exactly cancelling odd coefficient of a mirrored spectrum.
    const binary128 minus_zero = -binary128(0), one = 1;
    const std::vector<double> none;
    EXPECT_TRUE(same_bits(coefficient(0, none, 0), one));
    for (std::int32_t N : {1, 2, 7})
        EXPECT_TRUE(same_bits(coefficient(N, none, 0), minus_zero)) << N;
    for (std::int32_t N : {1, 2, 5}) EXPECT_TRUE(same_bits(coefficient(N, diagonal_matrix({0, 0}), 2), minus_zero));
    EXPECT_TRUE(same_bits(coefficient(3, diagonal_matrix({2, -2}), 2), minus_zero));
}

TEST(DetSeriesCoefficient, OrderOfOperationsAndWindow) {
    // Values that are not dyadic make every step round; the diagonals are
    // given out of order, so the polynomial must follow the ascending order of
    // the eigenvalues.  N runs past n, through the window.
    const std::vector<std::vector<double>> diagonals = {
        {0.1, -0.7, 0.3}, {0.9, 0.2}, {1.0 / 3, -2.0 / 7, 0.6, 0.45, -0.15}, {0.3}};
    for (const auto& d : diagonals) {
        const auto n = static_cast<std::int32_t>(d.size());
        for (std::int32_t N = 0; N <= n + 6; ++N) {
            const binary128 got = coefficient(N, diagonal_matrix(d), n);
            EXPECT_TRUE(same_bits(got, whole_series_coefficient(N, d)))
                << "n = " << n << " N = " << N << ": " << text(got) << " want " << text(whole_series_coefficient(N, d));
            const mpq_class error = exact::of(got) - exact_diagonal_coefficient(N, d);
            EXPECT_LT(std::abs(error.get_d()), 1e-30) << "n = " << n << " N = " << N;
        }
    }
}

TEST(DetSeriesCoefficient, ReadsTheUpperTriangleOnly) {
    // [[0.7, 0.2, -0.4], [., -0.1, 0.35], [., ., 0.5]]: garbage below the diagonal.
    const std::vector<double> symmetric = {0.7, 0.2, -0.4, 0.2, -0.1, 0.35, -0.4, 0.35, 0.5};
    const std::vector<double> upper = {0.7, 99, -1e300, 0.2, -0.1, 7, -0.4, 0.35, 0.5};
    for (std::int32_t N : {1, 2, 3, 6}) {
        const binary128 a = coefficient(N, symmetric, 3), b = coefficient(N, upper, 3);
        EXPECT_TRUE(same_bits(a, b)) << N;
        // Near the exact coefficient (the eigenvalues are rounded).
        const exact::matrix B = exact::from_doubles(3, symmetric);
        const mpq_class want = exact::box_det_series({B}, {N})[N];
        EXPECT_NEAR(to_double(a), want.get_d(), 1e-14) << N;
    }
}

namespace {

struct lattice_case {
    std::int32_t n;
    std::vector<std::vector<double>> diagonals;  // one per matrix
    std::vector<std::int32_t> degrees;
};

std::vector<double> stacked_diagonals(const lattice_case& c) {
    std::vector<double> A;
    for (const auto& d : c.diagonals) {
        const auto B = diagonal_matrix(d);
        A.insert(A.end(), B.begin(), B.end());
    }
    return A;
}

mpq_class exact_mixed_coefficient(const std::vector<exact::matrix>& A, const std::vector<std::int32_t>& degrees) {
    const std::vector<int> orders(degrees.begin(), degrees.end());
    return exact::box_det_series(A, orders).back();
}

std::int32_t total(const std::vector<std::int32_t>& degrees) {
    std::int32_t N = 0;
    for (std::int32_t m : degrees) N += m;
    return N;
}

}  // namespace

TEST(PolarizationSum, ExactCasesBitForBit) {
    std::vector<lattice_case> cases = {
        {2, {{1, 0}, {0, 1}}, {1, 1}},          // 0.25, two points
        {2, {{1, 0}, {0, 1}}, {2, 0}},          // 0.375, a single point
        {2, {{1, 0}, {0, 1}}, {2, 2}},          // 0.140625, four of nine points
        {3, {{1, 2, 3}, {-1, 0.5, 2}}, {2, 1}}, // 24.5
        {2, {{1, -1}, {1, 1}}, {1, 1}},         // exactly 0 from terms that are not
        {3, {{0.5, -0.25, 1}, {0, 0.75, -0.5}, {1, 1, -0.25}}, {1, 2, 1}},
        {2, {{0.5, -1}, {0.25, 0.5}, {-0.75, 0}}, {0, 3, 2}},  // a degree 0 among the others
    };
    // Random dyadic diagonals, K = 2 and 3.
    std::mt19937 generator(7);
    std::uniform_int_distribution<int> quarter(-6, 6), degree(0, 3);
    for (int r = 0; r < 12; ++r) {
        lattice_case c{3, {}, {}};
        const int K = 2 + r % 2;
        for (int k = 0; k < K; ++k) {
            c.diagonals.push_back({quarter(generator) / 4.0, quarter(generator) / 4.0, quarter(generator) / 4.0});
            c.degrees.push_back(degree(generator));
        }
        if (total(c.degrees) == 0) c.degrees[0] = 1;
        cases.push_back(c);
    }
    for (const auto& c : cases) {
        std::vector<exact::matrix> A;
        for (const auto& d : c.diagonals) A.push_back(exact::diagonal(d));
        const auto K = static_cast<std::int32_t>(c.degrees.size());
        ASSERT_TRUE(mixed_degrees_supported(c.degrees.data(), K));
        const binary128 got = polarization_sum(stacked_diagonals(c).data(), c.degrees.data(), c.n, K, total(c.degrees));
        const binary128 want = exact::to_binary128(exact_mixed_coefficient(A, c.degrees));
        EXPECT_TRUE(same_bits(got, want)) << "case with degrees " << ::testing::PrintToString(c.degrees) << ": "
                                          << text(got) << " want " << text(want);
    }
}

namespace {

// The polarization over two matrices written as two nested loops, j_2
// outer: the weight 2 (-1)^(j_1 + j_2) C(m_1, j_1) C(m_2, j_2) from the
// binomials, the point counted by its box position, B kept in double by the
// moves that the digits make (j_1 back to 0 puts m_1 A_1 back, a raised
// digit takes its matrix off), and the division by m_1! m_2! at the end.
binary128 nested_polarization(const std::vector<double>& A, std::int32_t n, std::int32_t m1, std::int32_t m2) {
    const std::size_t e = static_cast<std::size_t>(n) * n;
    const double* A1 = A.data();
    const double* A2 = A.data() + e;
    auto binomial = [](std::int64_t m, std::int64_t j) {
        std::int64_t c = 1;
        for (std::int64_t i = 1; i <= j; ++i) c = c * (m - j + i) / i;
        return c;
    };
    std::vector<double> B(e);
    for (std::size_t i = 0; i < e; ++i) B[i] = (m2 * 0.5 * A2[i]) + (m1 * 0.5 * A1[i]);
    const std::int32_t half = (m1 + 1) * (m2 + 1) / 2;
    const std::int32_t N = m1 + m2;
    binary128 acc = 0;
    for (std::int32_t j2 = 0; j2 <= m2; ++j2) {
        if (j2 > 0) {
            for (std::size_t i = 0; i < e; ++i) B[i] = (static_cast<double>(m1) * A1[i]) + B[i];
            for (std::size_t i = 0; i < e; ++i) B[i] = B[i] - A2[i];
        }
        for (std::int32_t j1 = 0; j1 <= m1; ++j1) {
            if (j1 > 0)
                for (std::size_t i = 0; i < e; ++i) B[i] = B[i] - A1[i];
            if (j2 * (m1 + 1) + j1 >= half) continue;
            const std::int64_t w = ((j1 + j2) % 2 ? -2 : 2) * binomial(m1, j1) * binomial(m2, j2);
            binary128 v;
            det_series_coefficient(v, N, B.data(), n);
            acc = acc + (binary128(w) * v);
        }
    }
    for (std::int32_t i = 2; i <= m1; ++i) acc = acc / binary128(i);
    for (std::int32_t i = 2; i <= m2; ++i) acc = acc / binary128(i);
    return acc;
}

}  // namespace

TEST(PolarizationSum, OrderOfOperationsOverTwoMatrices) {
    // Symmetric matrices of values that are not dyadic: the weighted matrix
    // rounds at every move, and each term rounds.  The exact coefficient is
    // near.
    const std::vector<double> A = {0.3, -0.1, 0.7, -0.1, 0.45, 0.2, 0.7, 0.2, -0.6,
                                   -0.35, 0.15, 0.05, 0.15, 0.8, -0.25, 0.05, -0.25, 0.1};
    const std::vector<exact::matrix> exact_A = {exact::from_doubles(3, {A.begin(), A.begin() + 9}),
                                                exact::from_doubles(3, {A.begin() + 9, A.end()})};
    const std::int32_t degrees[][2] = {{1, 1}, {2, 1}, {3, 2}, {1, 4}, {4, 3}, {0, 3}, {3, 0}};
    for (const auto& m : degrees) {
        const binary128 got = polarization_sum(A.data(), m, 3, 2, m[0] + m[1]);
        EXPECT_TRUE(same_bits(got, nested_polarization(A, 3, m[0], m[1])))
            << m[0] << ", " << m[1] << ": " << text(got) << " want " << text(nested_polarization(A, 3, m[0], m[1]));
        const mpq_class want = exact_mixed_coefficient(exact_A, {m[0], m[1]});
        EXPECT_NEAR(to_double(got), want.get_d(), 1e-13) << m[0] << ", " << m[1];
    }
}

namespace {

// Whether the weights of the half-lattice walk, and each product
// (m_P - j_P + 1) w formed when digit P rises to j_P, stay within 64 bits:
// exact integers over the points in box order.
bool exact_weights_fit(const std::vector<std::int32_t>& degrees) {
    const mpz_class limit = (mpz_class(1) << 63) - 1;
    std::size_t T = 1;
    for (std::int32_t m : degrees) T *= static_cast<std::size_t>(m) + 1;
    auto weight = [&](const std::vector<std::int32_t>& j) {
        mpz_class w = 2;
        for (std::size_t k = 0; k < degrees.size(); ++k) {
            mpz_class c;
            mpz_bin_uiui(c.get_mpz_t(), degrees[k], j[k]);
            w *= c;
        }
        return w;
    };
    std::vector<std::int32_t> j(degrees.size(), 0);
    for (std::size_t point = 2; point <= T / 2; ++point) {
        std::size_t P = 0;
        while (j[P] == degrees[P]) j[P++] = 0;
        if (weight(j) > limit) return false;  // w before the raise (the resets do not change |w|)
        if (mpz_class(degrees[P] - j[P]) * weight(j) > limit) return false;
        ++j[P];
        if (weight(j) > limit) return false;
    }
    return true;
}

}  // namespace

TEST(MixedDegreesSupported, RangesOfTheIntegers) {
    const struct {
        std::vector<std::int32_t> degrees;
        bool supported;
    } cases[] = {
        {{}, true},
        {{0, 0, 0}, true},
        {{1000}, true},                        // one matrix: no lattice, no weights
        {{-1, 2}, false},
        {{2, -2147483647 - 1}, false},
        {{1073741823}, true},                  // 2N = 2^31 - 2
        {{1073741824}, false},                 // 2N = 2^31
        {{536870912, 536870912}, false},
        {std::vector<std::int32_t>(20, 1), true},  // T = 2^20, every weight 2 or -2
        {std::vector<std::int32_t>(31, 1), false}, // T = 2^31
        {{46340, 46340}, false},               // T = 46341^2 > 2^31 - 1
    };
    for (const auto& c : cases)
        EXPECT_EQ(mixed_degrees_supported(c.degrees.data(), static_cast<std::int32_t>(c.degrees.size())), c.supported)
            << ::testing::PrintToString(c.degrees);
    // Near the edge of the 64-bit weights, the exact walk decides.
    int fitting = 0, failing = 0;
    for (std::int32_t m = 56; m <= 72; ++m)
        for (std::int32_t r : {0, 1, 2, 3}) {
            const std::vector<std::int32_t> degrees = {m, r};
            const bool want = exact_weights_fit(degrees);
            EXPECT_EQ(mixed_degrees_supported(degrees.data(), 2), want) << m << ", " << r;
            (want ? fitting : failing)++;
        }
    EXPECT_GT(fitting, 0);
    EXPECT_GT(failing, 0);
}
