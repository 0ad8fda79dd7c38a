// The two roads to the coefficients of det(I - sA - t diag(b))^(-1/2): the
// convolution recurrence from power sums (bivariate_det_series_full) and the
// Euler-operator recurrence from the determinant polynomial
// (bivariate_det_series_capped), their kernels, and exact rational oracles.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "series/bivariate_det_series_capped.hpp"
#include "series/bivariate_det_series_full.hpp"
#include "series/det_inverse_sqrt_recursion.hpp"
#include "series/trace_convolution.hpp"
#include "tables/det_polynomial_recursion.hpp"
#include "tables/trace_build.hpp"
#include "tests/exact.hpp"

namespace {

using routine = void (*)(double*, const double*, const double*, std::int32_t, std::int32_t, std::int32_t);

const struct {
    const char* name;
    routine run;
} routines[] = {{"full", bivariate_det_series_full}, {"capped", bivariate_det_series_capped}};

// The table of one routine, column-major, (degree_a + 1) x (degree_b + 1).
std::vector<double> series_of(routine run, const std::vector<double>& A, const std::vector<double>& b, int degree_a,
                              int degree_b) {
    std::vector<double> out(static_cast<std::size_t>(degree_a + 1) * (degree_b + 1), -1.0);
    run(out.data(), A.data(), b.data(), static_cast<std::int32_t>(b.size()), degree_a, degree_b);
    return out;
}

// The exact coefficients, each rounded once to double.
std::vector<double> exact_series(const std::vector<double>& A, const std::vector<double>& b, int degree_a,
                                 int degree_b) {
    const int m = static_cast<int>(b.size());
    std::vector<double> out;
    for (const mpq_class& d : exact::det_series(exact::from_doubles(m, A), exact::diagonal(b), degree_a, degree_b))
        out.push_back(exact::to_double(d));
    return out;
}

// Rows of a table written as the reader sees it, turned column-major.
std::vector<double> from_rows(int rows, int columns, const std::vector<double>& by_rows) {
    std::vector<double> out(by_rows.size());
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) out[static_cast<std::size_t>(j) * rows + i] = by_rows[static_cast<std::size_t>(i) * columns + j];
    return out;
}

// A random m x m matrix (or m values) with entries k / 4, k in -4..4.
std::vector<double> random_dyadic(std::mt19937& generator, std::size_t count) {
    std::uniform_int_distribution<int> entry(-4, 4);
    std::vector<double> x(count);
    for (double& value : x) value = entry(generator) / 4.0;
    return x;
}

std::vector<double> table_of(const work_array<binary128>& t) {
    std::vector<double> out;
    for (std::ptrdiff_t e = 0; e < t.size(); ++e) out.push_back(to_double(t.data()[e]));
    return out;
}

}  // namespace

TEST(BivariateDetSeries, ExamplesBitForBitOnBothRoads) {
    const struct {
        const char* what;
        std::vector<double> A, b;
        int degree_a, degree_b;
        std::vector<double> rows;  // the table row by row
    } cases[] = {
        {"m = 0", {}, {}, 2, 3, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"orders 0, 0", {1, 3, 2, 4}, {1, -1}, 0, 0, {1}},
        {"m = 1, a = b = 1", {1}, {1}, 3, 3,
         {1, 0.5, 0.375, 0.3125, 0.5, 0.75, 0.9375, 1.09375, 0.375, 0.9375, 1.640625, 2.4609375, 0.3125, 1.09375,
          2.4609375, 4.51171875}},
        {"m = 1, A = 5, b = 7", {5}, {7}, 1, 1, {1, 3.5, 2.5, 26.25}},
        {"m = 1, A = 5, b = 7, orders 2, 2", {5}, {7}, 2, 2,
         {1, 3.5, 18.375, 2.5, 26.25, 229.6875, 9.375, 164.0625, 2009.765625}},
        {"[1 2; 3 4], orders 2, 2", {1, 3, 2, 4}, {1, -1}, 2, 2, {1, 0, 0.5, 2.5, -1.5, 3.75, 10.375, -11.25, 28.3125}},
        {"[1 2; 3 4], orders 3, 3", {1, 3, 2, 4}, {1, -1}, 3, 3,
         {1, 0, 0.5, 0, 2.5, -1.5, 3.75, -2.25, 10.375, -11.25, 28.3125, -28.125, 46.5625, -74.8125, 197.65625,
          -265.78125}},
        {"[1 2; 3 4], orders 0, 2", {1, 3, 2, 4}, {1, -1}, 0, 2, {1, 0, 0.5}},
        {"[1 2; 3 4], orders 1, 0", {1, 3, 2, 4}, {1, -1}, 1, 0, {1, 2.5}},
        {"symmetric 2 x 2 with zero columns", {-1, 0.5, 0.5, -1}, {-0.5, 0.5}, 2, 2,
         {1, 0, 0.125, -1, 0, -0.375, 1.125, 0, 0.796875}},
        {"3 x 3, orders 3, 2", {2, 1, 0, -1, 3, 2, 0, 1, -1}, {0.5, -1, 2}, 3, 2,
         {1, 0.75, 1.59375, 2, -0.5, 1.4375, 6, -0.75, 20.25, 14.5, -16.875, 54.421875}},
    };
    for (const auto& c : cases) {
        const auto want = from_rows(c.degree_a + 1, c.degree_b + 1, c.rows);
        expect_bits(exact_series(c.A, c.b, c.degree_a, c.degree_b), want, std::string(c.what) + " (exact oracle)");
        for (const auto& r : routines)
            expect_bits(series_of(r.run, c.A, c.b, c.degree_a, c.degree_b), want, std::string(c.what) + " " + r.name);
    }
}

TEST(BivariateDetSeries, OneByOneIsTheBinomialClosedForm) {
    // m = 1: det(I - sA - tB)^(-1/2) = (1 - (a s + beta t))^(-1/2), so
    // d(i,j) = C(i+j, i) C(2(i+j), i+j) a^i beta^j / 4^(i+j).
    const int degree_a = 7, degree_b = 6;
    for (const auto& [a, beta] : {std::pair{1.0, 1.0}, {-0.75, 2.5}, {0.125, -3.0}, {0.0, 1.5}, {-2.0, 0.0}}) {
        std::vector<double> want;
        for (int j = 0; j <= degree_b; ++j)
            for (int i = 0; i <= degree_a; ++i) {
                mpz_class c1, c2, four;
                mpz_bin_uiui(c1.get_mpz_t(), i + j, i);
                mpz_bin_uiui(c2.get_mpz_t(), 2 * (i + j), i + j);
                mpz_ui_pow_ui(four.get_mpz_t(), 4, i + j);
                mpq_class x = mpq_class(c1 * c2) / mpq_class(four);
                for (int k = 0; k < i; ++k) x *= exact::of(a);
                for (int k = 0; k < j; ++k) x *= exact::of(beta);
                want.push_back(exact::to_double(x));
            }
        for (const auto& r : routines)
            expect_bits(series_of(r.run, {a}, {beta}, degree_a, degree_b), want,
                        std::string(r.name) + " a = " + std::to_string(a) + ", beta = " + std::to_string(beta));
    }
}

TEST(BivariateDetSeries, IntermediateTablesOfANonSymmetricMatrix) {
    // A = [1 2; 3 4], b = (1, -1): the power sums and determinant coefficients
    // of det(I - sA - t diag(b)) = 1 - 5s - 2s^2 + 3st - t^2, then the series
    // from each of them.
    const std::int32_t m = 2;
    const binary128 A[] = {1, 3, 2, 4}, d[] = {1, -1};
    const capped_series_sizes size = capped_sizes(m, 2, 2);
    EXPECT_EQ(size.K1, 3);
    EXPECT_EQ(size.K2, 3);
    EXPECT_EQ(size.T, 2);
    EXPECT_EQ(size.L, 2);

    work_array<binary128> vectors(m, size.L), p(size.K1, size.K2), c(size.K1, size.K2);
    p.zero_fill();
    trace_build(p, vectors, A, d, m, second_matrix_form::diagonal, size.K1 - 1, size.K2 - 1, size.T, size.L);
    // p(1,0) = 5, p(0,1) = 0, p(2,0) = 29, p(1,1) = -6, p(0,2) = 2; degree 3 and 4 stay 0.
    expect_bits(table_of(p), {0, 5, 29, 0, -6, 0, 2, 0, 0}, "power sums");

    c.zero_fill();
    c(1, 1) = 1;
    det_polynomial_recursion(c, p, size.K1 - 1, size.K2 - 1, size.T);
    // c(0,1) = -(+0 / 1) = -0; the entries beyond degree 2 are never written.
    expect_bits(table_of(c), {1, -5, -2, -0.0, 3, 0, -1, 0, 0}, "determinant coefficients");

    work_array<binary128> series(4, 4);
    series.zero_fill();
    series(1, 1) = 1;
    det_inverse_sqrt_recursion(series, c, m, 3, 3);
    const auto want = from_rows(4, 4, {1, 0, 0.5, 0, 2.5, -1.5, 3.75, -2.25, 10.375, -11.25, 28.3125, -28.125, 46.5625,
                                       -74.8125, 197.65625, -265.78125});
    expect_bits(table_of(series), want, "series from the determinant coefficients");

    // The convolution reads the power sums of the whole 3 x 3 box, here of
    // total degree up to 6.
    work_array<binary128> box_vectors(m, 4), box_sums(4, 4), convolved(4, 4);
    box_sums.zero_fill();
    trace_build(box_sums, box_vectors, A, d, m, second_matrix_form::diagonal, 3, 3, 6, 4);
    convolved.zero_fill();
    convolved(1, 1) = 1;
    trace_convolution(convolved, box_sums, 3, 3);
    expect_bits(table_of(convolved), want, "series from the power sums");
}

TEST(BivariateDetSeries, TraceConvolutionSumsColumnsOuterRowsInner) {
    // d(1,1) = ((((+0 + d(0,0) p(1,1)) + d(1,0) p(0,1)) + d(0,1) p(1,0)) + d(1,1) p(0,0)) / 4.
    // With the terms 1, 2^-113 (half an ulp of 1) and -1 in this order the
    // sum is (1 + 2^-113) - 1 = +0 under ties to even; the other walk (rows
    // outer) would give (1 - 1) + 2^-113 = 2^-113.
    work_array<binary128> p(2, 2), d(2, 2);
    p.zero_fill();
    d.zero_fill();
    d(1, 1) = 1;
    d(2, 1) = 1;                        // d(1,0)
    d(1, 2) = 1;                        // d(0,1)
    p(2, 2) = 1;                        // p(1,1)
    p(1, 2) = std::ldexp(1.0, -113);    // p(0,1)
    p(2, 1) = -1;                       // p(1,0)
    trace_convolution_entry(d, p, 1, 1);
    EXPECT_EQ(bits(to_double(d(2, 2))), bits(0.0));
    EXPECT_TRUE(d(2, 2) == 0);

    // The reverse placement of the two unit terms leaves the half ulp standing.
    d(2, 2) = 0;
    p(1, 2) = -1;
    p(2, 1) = std::ldexp(1.0, -113);
    trace_convolution_entry(d, p, 1, 1);
    EXPECT_TRUE(d(2, 2) == binary128(std::ldexp(1.0, -115)));
}

TEST(BivariateDetSeries, CappedSizesStopAtTheMatrixOrder) {
    const struct {
        std::int32_t m, degree_a, degree_b;
        capped_series_sizes want;
    } cases[] = {
        {2, 40, 40, {3, 3, 2, 2}},  {0, 3, 2, {1, 1, 0, 0}},   {5, 2, 1, {3, 2, 3, 2}},
        {3, 0, 7, {1, 4, 3, 3}},    {4, 7, 0, {5, 1, 4, 1}},   {3, 3, 2, {4, 3, 3, 3}},
        {1, 2, 2, {2, 2, 1, 1}},    {6, 1, 1, {2, 2, 2, 2}},   {2, 1073741823, 0, {3, 1, 2, 1}},
    };
    for (const auto& c : cases) {
        const capped_series_sizes got = capped_sizes(c.m, c.degree_a, c.degree_b);
        EXPECT_EQ(got.K1, c.want.K1) << c.m << " " << c.degree_a << " " << c.degree_b;
        EXPECT_EQ(got.K2, c.want.K2) << c.m << " " << c.degree_a << " " << c.degree_b;
        EXPECT_EQ(got.T, c.want.T) << c.m << " " << c.degree_a << " " << c.degree_b;
        EXPECT_EQ(got.L, c.want.L) << c.m << " " << c.degree_a << " " << c.degree_b;
    }
}

TEST(BivariateDetSeries, OrdersFarAboveTheMatrixOrder) {
    // m = 2, orders (40, 40): the routine's power sums and determinant
    // coefficients are 3 x 3 tables (capped_sizes), exact at those sizes, and
    // the whole 41 x 41 table comes from the recurrence.  The inputs have full
    // 53-bit significands: with short dyadic inputs some exact coefficients of
    // these degrees fall exactly halfway between two doubles, where a result
    // within a binary128 rounding of the exact value may round to either side.
    const std::int32_t m = 2, order = 40;
    const std::vector<double> A = {0.3, -0.2, 0.7, 0.1}, b = {-0.45, 0.6};
    const capped_series_sizes size = capped_sizes(m, order, order);
    ASSERT_EQ(size.K1, 3);
    ASSERT_EQ(size.K2, 3);
    ASSERT_EQ(size.T, 2);
    ASSERT_EQ(size.L, 2);

    const auto Aq = exact::from_doubles(m, A), Bq = exact::diagonal(b);
    const binary128 A128[] = {A[0], A[1], A[2], A[3]}, b128[] = {b[0], b[1]};
    work_array<binary128> vectors(m, size.L), p(size.K1, size.K2), c(size.K1, size.K2);
    p.zero_fill();
    trace_build(p, vectors, A128, b128, m, second_matrix_form::diagonal, size.K1 - 1, size.K2 - 1, size.T, size.L);
    c.zero_fill();
    c(1, 1) = 1;
    det_polynomial_recursion(c, p, size.K1 - 1, size.K2 - 1, size.T);
    const auto exact_p = exact::power_sums(Aq, Bq, 2, 2);
    const auto exact_c = exact::det_coefficients(Aq, Bq);
    for (int j = 0; j <= 2; ++j)
        for (int i = 0; i <= 2; ++i) {
            const std::size_t at = static_cast<std::size_t>(j) * 3 + i;
            const mpq_class want_p = i + j <= 2 ? exact_p[at] : 0;
            EXPECT_EQ(bits(to_double(p(i + 1, j + 1))), bits(exact::to_double(want_p))) << "p " << i << "," << j;
            EXPECT_EQ(bits(to_double(c(i + 1, j + 1))), bits(exact::to_double(exact_c[at]))) << "c " << i << "," << j;
        }

    const auto want = exact_series(A, b, order, order);
    for (const auto& r : routines) expect_bits(series_of(r.run, A, b, order, order), want, r.name);
}

TEST(BivariateDetSeries, RandomCasesAgreeWithTheExactCoefficients) {
    std::mt19937 generator(5);
    std::uniform_int_distribution<int> order(0, 5), size(0, 4);
    for (int trial = 0; trial < 60; ++trial) {
        const int m = size(generator), degree_a = order(generator), degree_b = order(generator);
        const auto A = random_dyadic(generator, static_cast<std::size_t>(m) * m);
        const auto b = random_dyadic(generator, m);
        const auto want = exact_series(A, b, degree_a, degree_b);
        for (const auto& r : routines)
            expect_bits(series_of(r.run, A, b, degree_a, degree_b), want,
                        std::string(r.name) + " trial " + std::to_string(trial) + " m=" + std::to_string(m) +
                            " orders " + std::to_string(degree_a) + "," + std::to_string(degree_b));
    }
}

TEST(BivariateDetSeries, BothRoadsAgreeUpToRounding) {
    // General doubles and orders above m: the two roads take different
    // binary128 paths, so their doubles may differ in the last bit, not more.
    std::mt19937 generator(17);
    std::uniform_real_distribution<double> entry(-1.0, 1.0);
    for (int m : {3, 6, 8}) {
        std::vector<double> A(static_cast<std::size_t>(m) * m), b(m);
        for (double& x : A) x = entry(generator);
        for (double& x : b) x = entry(generator);
        const int degree_a = 12, degree_b = 9;
        const auto full = series_of(bivariate_det_series_full, A, b, degree_a, degree_b);
        const auto capped = series_of(bivariate_det_series_capped, A, b, degree_a, degree_b);
        for (std::size_t e = 0; e < full.size(); ++e) {
            const double scale = std::max(std::fabs(full[e]), std::fabs(capped[e]));
            EXPECT_LE(std::fabs(full[e] - capped[e]), 2 * (std::nextafter(scale, INFINITY) - scale))
                << "m=" << m << " entry " << e << ": " << bits_text(full[e]) << " vs " << bits_text(capped[e]);
        }
    }
}
