// bivariate_det_polynomial called directly on binary128 data, as a caller
// that never goes through doubles uses it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "tables/bivariate_det_polynomial.hpp"
#include "tables/det_polynomial_recursion.hpp"
#include "tables/trace_build.hpp"
#include "tests/exact.hpp"

namespace {

bool same_bits(binary128 x, binary128 y) { return std::memcmp(&x, &y, sizeof x) == 0; }

// The kernel's (kk+1) x (m+1) result, filled with NaN before the call so
// that an entry left unwritten shows.
struct table {
    work_array<binary128> c;
    table(const work_array<binary128>& A, const work_array<binary128>& v, int m, int kk)
        : c(kk + 1, m + 1) {
        for (std::ptrdiff_t e = 0; e < c.size(); ++e) c.data()[e] = std::numeric_limits<double>::quiet_NaN();
        bivariate_det_polynomial(c, A.data(), v.data(), m, kk);
    }
};

// The exact rational value of a binary128 matrix and vector.
exact::matrix exact_matrix(const work_array<binary128>& A, int m) {
    exact::matrix x(m);
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < m; ++i) x(i, j) = exact::of(A(i + 1, j + 1));
    return x;
}
exact::matrix exact_diagonal(const work_array<binary128>& v, int m) {
    exact::matrix x(m);
    for (int i = 0; i < m; ++i) x(i, i) = exact::of(v(i + 1));
    return x;
}

}  // namespace

TEST(BivariateDetPolynomial, ExactCoefficientsForEveryRowLimit) {
    // Small integer and dyadic entries: every step is exact, so each entry is
    // the exact coefficient (a zero one as -0), and j+l > m gives +0.
    std::mt19937 generator(5);
    std::uniform_int_distribution<int> pick(-4, 4);
    for (int m = 0; m <= 6; ++m)
        for (double scale : {1.0, 0.5}) {
            work_array<binary128> A(m, m), v(m);
            for (std::ptrdiff_t e = 0; e < A.size(); ++e) A.data()[e] = pick(generator) * scale;
            for (int i = 1; i <= m; ++i) v(i) = pick(generator) * scale;
            const std::vector<double> want = exact::rounded_det_table(exact_matrix(A, m), exact_diagonal(v, m), m + 1);
            for (int kk = 0; kk <= m; ++kk) {
                const std::string what = "m=" + std::to_string(m) + " kk=" + std::to_string(kk);
                const table t(A, v, m, kk);
                for (int l = 0; l <= m; ++l)
                    for (int j = 0; j <= kk; ++j) {
                        const binary128 got = t.c(j + 1, l + 1);
                        const double expected = want[static_cast<std::size_t>(l) * (m + 1) + j];
                        EXPECT_EQ(bits(to_double(got)), bits(expected)) << what << " c(" << j << "," << l << ")";
                        EXPECT_TRUE(same_bits(got, to_binary128(expected))) << what << " not exact at " << j << "," << l;
                    }
            }
        }
}

TEST(BivariateDetPolynomial, KeepsBinary128PrecisionOnDataThatNoDoubleHolds) {
    // Entries such as 1/3 and 2/7 rounded to binary128: the result is the
    // exact coefficient of these binary128 values to within a few binary128
    // rounding errors, far below what a pass through doubles would allow.
    const int m = 4;
    const int numerators[] = {1, -2, 5, 1, -1, 3, 2, -4, 7, 1, -3, 2, 1, 5, -2, 3};
    const int denominators[] = {3, 7, 9, 11, 3, 13, 7, 9, 17, 5, 7, 3, 19, 21, 3, 11};
    work_array<binary128> A(m, m), v(m);
    for (int e = 0; e < m * m; ++e) A.data()[e] = exact::to_binary128(mpq_class(numerators[e], denominators[e]));
    for (int i = 1; i <= m; ++i) v(i) = exact::to_binary128(mpq_class(2 * i - 5, 3));
    const std::vector<mpq_class> exact_c = exact::det_coefficients(exact_matrix(A, m), exact_diagonal(v, m));
    int below_double_precision = 0;
    for (int kk = 0; kk <= m; ++kk) {
        const table t(A, v, m, kk);
        for (int l = 0; l <= m; ++l)
            for (int j = 0; j <= kk; ++j) {
                const binary128 got = t.c(j + 1, l + 1);
                if (j + l > m) {
                    EXPECT_TRUE(same_bits(got, binary128(0))) << j << "," << l;
                    continue;
                }
                const mpq_class want = exact_c[static_cast<std::size_t>(l) * (m + 1) + j];
                const double error = std::fabs(exact::to_double(exact::of(got) - want));
                EXPECT_LT(error, 1e-31) << "kk=" << kk << " c(" << j << "," << l << ")";
                if (to_binary128(to_double(got)) != got) ++below_double_precision;
            }
    }
    EXPECT_GT(below_double_precision, 30);  // the results carry bits that no double holds
}

TEST(BivariateDetPolynomial, RowsDoNotDependOnTheRowLimit) {
    // Inexact data: rows 0..kk equal bit for bit the first kk+1 rows for kk = m.
    std::mt19937 generator(17);
    std::uniform_real_distribution<double> pick(-2, 2);
    for (int m = 0; m <= 6; ++m) {
        work_array<binary128> A(m, m), v(m);
        for (std::ptrdiff_t e = 0; e < A.size(); ++e) A.data()[e] = to_binary128(pick(generator)) / 3;
        for (int i = 1; i <= m; ++i) v(i) = to_binary128(pick(generator)) / 7;
        const table full(A, v, m, m);
        for (int kk = 0; kk < m; ++kk) {
            const table part(A, v, m, kk);
            for (int l = 1; l <= m + 1; ++l)
                for (int j = 1; j <= kk + 1; ++j)
                    EXPECT_TRUE(same_bits(part.c(j, l), full.c(j, l))) << "m=" << m << " kk=" << kk << " at " << j << "," << l;
        }
    }
}

TEST(BivariateDetPolynomial, LeavesItsInputsAndStartsAfreshOnEveryCall) {
    const int m = 3;
    work_array<binary128> A(m, m), v(m), B(m, m), w(m);
    for (int e = 0; e < m * m; ++e) {
        A.data()[e] = to_binary128(0.1 * (e + 1));
        B.data()[e] = to_binary128(-0.3 * (e % 4));
    }
    for (int i = 1; i <= m; ++i) {
        v(i) = to_binary128(0.7 * i);
        w(i) = to_binary128(1.0 / i);
    }
    const table first(A, v, m, 2);
    const table other(B, w, m, 2);
    const table again(A, v, m, 2);
    for (std::ptrdiff_t e = 0; e < first.c.size(); ++e) EXPECT_TRUE(same_bits(first.c.data()[e], again.c.data()[e]));
    for (int e = 0; e < m * m; ++e) EXPECT_TRUE(same_bits(A.data()[e], to_binary128(0.1 * (e + 1))));
    for (int i = 1; i <= m; ++i) EXPECT_TRUE(same_bits(v(i), to_binary128(0.7 * i)));
}

TEST(BivariateDetPolynomial, AgreesWithTheDotFormExceptInTheMixedTopDegree) {
    // The same coefficients from trace_build with diag(v) as a full second
    // matrix (top degree by dot products, (p + dot) + term) and the Newton
    // identities.  Every coefficient below the top degree and the pure top
    // ones c(m,0), c(0,m) agree bit for bit; the mixed coefficients of the
    // top degree see p + (y + term) instead and differ in the last bits, from
    // m = 2 on.
    // Entries of spread magnitudes, so that sums of terms of different
    // exponents round.
    std::mt19937 generator(23);
    std::uniform_real_distribution<double> uniform(-1, 1);
    std::uniform_int_distribution<int> exponent(-12, 0);
    auto pick = [&](std::mt19937& g) { return std::ldexp(uniform(g), exponent(g)); };
    for (int m = 1; m <= 5; ++m) {
        int mixed_differences = 0;
        for (int trial = 0; trial < 100; ++trial) {
            work_array<binary128> A(m, m), v(m), S(m, m), vectors(m, m), p(m + 1, m + 1), dot_form(m + 1, m + 1);
            S.zero_fill();
            for (std::ptrdiff_t e = 0; e < A.size(); ++e) A.data()[e] = to_binary128(pick(generator));
            for (int i = 1; i <= m; ++i) S(i, i) = v(i) = to_binary128(pick(generator));
            p.zero_fill();
            trace_build(p, vectors, A.data(), S.data(), m, second_matrix_form::full, m, m, m, m);
            dot_form.zero_fill();
            dot_form(1, 1) = 1;
            det_polynomial_recursion(dot_form, p, m, m, m);
            const table full(A, v, m, m);
            for (int b = 0; b <= m; ++b)
                for (int a = 0; a <= m; ++a) {
                    const bool same = same_bits(full.c(a + 1, b + 1), dot_form(a + 1, b + 1));
                    if (a + b == m && a >= 1 && b >= 1) {
                        mixed_differences += !same;
                    } else {
                        EXPECT_TRUE(same) << "m=" << m << " trial " << trial << " c(" << a << "," << b << ")";
                    }
                }
        }
        if (m >= 2) {
            EXPECT_GT(mixed_differences, 0) << "m=" << m;
        }
    }
}
