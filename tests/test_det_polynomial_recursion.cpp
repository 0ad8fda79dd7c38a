// det_polynomial_recursion on exact power sums: for small integer and dyadic
// matrices every step is exact, so the coefficients must be the exact
// coefficients of det(I - sA - tS), found here by interpolation of exact
// determinants (no power sums involved).
#include <gtest/gtest.h>

#include <random>

#include "tables/det_polynomial_recursion.hpp"
#include "tests/exact.hpp"

namespace {

// A random n x n matrix with entries k / denominator, k in -3..3.
std::vector<double> random_matrix(std::mt19937& generator, int n, double denominator) {
    std::uniform_int_distribution<int> entry(-3, 3);
    std::vector<double> x(static_cast<std::size_t>(n) * n);
    for (double& value : x) value = entry(generator) / denominator;
    return x;
}

// Runs the recursion with bounds (Amax, Bmax, D) on the exact power sums of A
// and S and checks every entry: the exact coefficient where a+b <= D (a zero
// coefficient comes out as -0, a negated zero quotient), +0 elsewhere.
void check_bounds(const exact::matrix& A, const exact::matrix& S, int Amax, int Bmax, int D, const std::string& what) {
    const int n = A.n;
    const std::vector<mpq_class> power = exact::power_sums(A, S, Amax, Bmax);
    const std::vector<mpq_class> want = exact::det_coefficients(A, S);
    work_array<binary128> p(Amax + 1, Bmax + 1), c(Amax + 1, Bmax + 1);
    for (int b = 0; b <= Bmax; ++b)
        for (int a = 0; a <= Amax; ++a) {
            p(a + 1, b + 1) = exact::to_binary128(power[static_cast<std::size_t>(b) * (Amax + 1) + a]);
            ASSERT_TRUE(exact::of(p(a + 1, b + 1)) == power[static_cast<std::size_t>(b) * (Amax + 1) + a]);
        }
    c.zero_fill();
    c(1, 1) = 1;
    det_polynomial_recursion(c, p, Amax, Bmax, D);
    for (int b = 0; b <= Bmax; ++b)
        for (int a = 0; a <= Amax; ++a) {
            double expected = 0.0;
            if (a + b == 0) {
                expected = 1.0;
            } else if (a + b <= D) {
                const mpq_class& value = want[static_cast<std::size_t>(b) * (n + 1) + a];
                expected = value == 0 ? -0.0 : exact::to_double(value);
                if (a + b <= n) {
                    EXPECT_TRUE(exact::of(c(a + 1, b + 1)) == value) << what << " c(" << a << "," << b << ") not exact";
                }
            }
            EXPECT_EQ(bits(to_double(c(a + 1, b + 1))), bits(expected))
                << what << " c(" << a << "," << b << ") = " << bits_text(to_double(c(a + 1, b + 1))) << ", want "
                << bits_text(expected);
        }
}

}  // namespace

TEST(DetPolynomialRecursion, ExactCoefficientsOfRandomMatrices) {
    std::mt19937 generator(20261227);
    for (int n = 0; n <= 5; ++n)
        for (double denominator : {1.0, 4.0}) {
            const auto A = exact::from_doubles(n, random_matrix(generator, n, denominator));
            const auto S = exact::from_doubles(n, random_matrix(generator, n, denominator));
            check_bounds(A, S, n, n, n, "n=" + std::to_string(n) + " den=" + std::to_string(denominator));
        }
}

TEST(DetPolynomialRecursion, RowsOnlyUpToAmax) {
    // The bounds of a caller that keeps the rows a <= kk of the full table.
    std::mt19937 generator(7);
    const int n = 4;
    const auto A = exact::from_doubles(n, random_matrix(generator, n, 2.0));
    const auto S = exact::from_doubles(n, random_matrix(generator, n, 2.0));
    for (int kk = 0; kk <= n; ++kk) check_bounds(A, S, kk, n, n, "kk=" + std::to_string(kk));
}

TEST(DetPolynomialRecursion, CapsAndTopDegreeBelowTheOrder) {
    // Caps on both variables and a top degree below the matrix order, as a
    // series of det(...)^(-1/2) to low orders uses them.
    std::mt19937 generator(11);
    const int n = 5;
    const auto A = exact::from_doubles(n, random_matrix(generator, n, 1.0));
    const auto S = exact::from_doubles(n, random_matrix(generator, n, 1.0));
    struct bounds {
        int Amax, Bmax, D;
    };
    for (bounds k : {bounds{2, 1, 3}, bounds{1, 2, 2}, bounds{3, 3, 4}, bounds{0, 3, 3}, bounds{3, 0, 3},
                     bounds{4, 4, 5}, bounds{2, 2, 1}})
        check_bounds(A, S, k.Amax, k.Bmax, k.D,
                     "bounds " + std::to_string(k.Amax) + "," + std::to_string(k.Bmax) + "," + std::to_string(k.D));
}

TEST(DetPolynomialRecursion, ZeroPowerSumsGiveNegativeZeros) {
    // det(I) = 1: every computed coefficient is -(+0 / (a+b)) = -0; the
    // entries beyond the top degree are never written and stay +0.
    const int Amax = 3, Bmax = 2, D = 4;
    work_array<binary128> p(Amax + 1, Bmax + 1), c(Amax + 1, Bmax + 1);
    p.zero_fill();
    c.zero_fill();
    c(1, 1) = 1;
    det_polynomial_recursion(c, p, Amax, Bmax, D);
    for (int b = 0; b <= Bmax; ++b)
        for (int a = 0; a <= Amax; ++a) {
            const double want = a + b == 0 ? 1.0 : a + b <= D ? -0.0 : 0.0;
            EXPECT_EQ(bits(to_double(c(a + 1, b + 1))), bits(want)) << a << "," << b;
        }
}

TEST(DetPolynomialRecursion, DegreeOneAndOrderOneTable) {
    // m = 1: c(1,0) = -p(1,0), c(0,1) = -p(0,1), c(1,1) untouched.
    work_array<binary128> p(2, 2), c(2, 2);
    p.zero_fill();
    p(2, 1) = 5;
    p(1, 2) = 7;
    c.zero_fill();
    c(1, 1) = 1;
    det_polynomial_recursion(c, p, 1, 1, 1);
    expect_bits({to_double(c(1, 1)), to_double(c(2, 1)), to_double(c(1, 2)), to_double(c(2, 2))}, {1, -5, -7, 0});
}
