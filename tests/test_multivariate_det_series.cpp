// The series of n matrices: the graded list and its tables, the closed form
// of 1 x 1 matrices, the power sums of n matrices, the examples of both
// routines, and multivariate_det_series_full against exact rational
// arithmetic and against the two-matrix routine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "numeric/arithmetic.hpp"
#include "series/bivariate_det_series_full.hpp"
#include "series/multi_index.hpp"
#include "series/multivariate_det_series_capped.hpp"
#include "series/multivariate_det_series_full.hpp"
#include "series/multivariate_trace_build.hpp"
#include "series/trace_convolution.hpp"
#include "tables/trace_build.hpp"
#include "tests/exact.hpp"

namespace {

using routine = void (*)(double*, const double*, const std::int32_t*, const std::int32_t*, std::int32_t,
                         std::int32_t);

// The box column of one routine for n matrices of order p (A: p*p*n doubles).
std::vector<double> box_of(routine run, const std::vector<double>& A, std::int32_t p,
                           const std::vector<std::int32_t>& orders) {
    const auto n = static_cast<std::int32_t>(orders.size());
    std::int32_t M = 0;
    EXPECT_TRUE(output_length(orders.data(), n, M));
    std::vector<double> out(M, -1.0);
    const std::int32_t input_dims[3] = {p, p, n};
    run(out.data(), A.data(), orders.data(), input_dims, n, M);
    return out;
}

// The exact box, each coefficient rounded once to double.
std::vector<double> exact_box(const std::vector<double>& A, int p, const std::vector<std::int32_t>& orders) {
    return exact::rounded_box_det_series(p, A, std::vector<int>(orders.begin(), orders.end()));
}

std::vector<std::int32_t> values_of(const work_array<std::int32_t>& x, std::ptrdiff_t count) {
    return std::vector<std::int32_t>(x.data(), x.data() + count);
}

bool same_bits(binary128 x, binary128 y) { return std::memcmp(&x, &y, sizeof x) == 0; }

// The power sums of the graded list of bounds K and top degree L for n
// matrices of order p (A: p*p*n doubles), in list order, with the box
// positions of the list (strides of the box of K).
std::vector<binary128> list_traces(const std::vector<double>& A, std::int32_t p, const std::vector<std::int32_t>& K,
                                   std::int32_t L, std::vector<std::int32_t>& positions) {
    const auto n = static_cast<std::int32_t>(K.size());
    std::vector<std::int32_t> B(n);
    for (std::int32_t j = 0; j < n; ++j) B[j] = (j ? B[j - 1] : 0) + K[j];
    work_array<std::int32_t> T(L + 1, n), strides(n), prefix_sums(n), sizes(L - 1);
    bounded_count_table(T, K.data(), n, L + 1);
    const std::int32_t Nb = T(L + 1, n);
    work_array<std::int32_t> list_positions(Nb), successor(T(L, n), n);
    successor.zero_fill();
    set_output_strides(strides, K.data(), n);
    graded_enumeration(list_positions, successor, prefix_sums, T, K.data(), B.data(), n, L, Nb, strides, nullptr);
    degree_sizes(sizes, T, n, L);
    work_array<binary128> matrices(p, p, n), traces(Nb);
    for (std::ptrdiff_t e = 0; e < matrices.size(); ++e) matrices.data()[e] = A[e];
    traces.zero_fill();
    trace_build(matrices, p, n, K.data(), L, T, successor, sizes, traces);
    positions = values_of(list_positions, Nb);
    return std::vector<binary128>(traces.data(), traces.data() + Nb);
}


const routine full = multivariate_det_series_full;
const routine capped = multivariate_det_series_capped;

}  // namespace

TEST(GradedList, BoundsTwoOneTwo) {
    // K = k = (2, 1, 2): the whole box of 18 elements (L = S = 5), and the
    // same list cut at degree L = 3 (14 elements), whose tables are the
    // leading parts of the whole one.
    const std::vector<std::int32_t> K = {2, 1, 2}, B = {2, 3, 5};
    const std::vector<std::vector<std::int32_t>> T_rows = {{1, 1, 1}, {2, 3, 4}, {3, 5, 9}, {3, 6, 14}, {3, 6, 17}};
    const std::vector<std::int32_t> sizes = {3, 5, 5, 3};
    const std::vector<std::int32_t> positions = {1, 7, 4, 2, 13, 10, 8, 5, 3, 16, 14, 11, 9, 6, 17, 15, 12, 18};
    const std::vector<std::vector<std::int32_t>> successor_rows = {
        {3, 2, 1}, {3, 2, 1}, {4, 0, 2}, {5, 4, 3}, {2, 1, 0}, {3, 0, 1}, {4, 3, 2}, {5, 0, 3}, {0, 5, 4},
        {1, 0, 0}, {2, 1, 0}, {3, 0, 1}, {0, 3, 2}, {0, 0, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const std::int32_t degrees[] = {0, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 5};
    const std::int32_t n = 3;

    work_array<std::int32_t> strides(n);
    set_output_strides(strides, K.data(), n);
    EXPECT_EQ(values_of(strides, n), (std::vector<std::int32_t>{1, 3, 6}));
    std::int32_t M = 0;
    EXPECT_TRUE(output_length(K.data(), n, M));
    EXPECT_EQ(M, 18);

    const struct {
        std::int32_t L, R, Nb, rows;  // rows of successor_rank_table: the elements of degree below L
    } cuts[] = {{5, 5, 18, 17}, {3, 4, 14, 9}};
    for (const auto& cut : cuts) {
        const std::string what = "L = " + std::to_string(cut.L);
        work_array<std::int32_t> T(cut.R, n);
        bounded_count_table(T, K.data(), n, cut.R);
        for (std::int32_t r = 1; r <= cut.R; ++r)
            for (std::int32_t j = 1; j <= n; ++j) EXPECT_EQ(T(r, j), T_rows[r - 1][j - 1]) << what << " T row " << r;
        EXPECT_EQ(cut.L == 5 ? T(5, n) + 1 : T(4, n), cut.Nb) << what;

        work_array<std::int32_t> degree_size(cut.L - 1);
        degree_sizes(degree_size, T, n, cut.L);
        EXPECT_EQ(values_of(degree_size, cut.L - 1), std::vector<std::int32_t>(sizes.begin(), sizes.begin() + cut.L - 1))
            << what;

        work_array<std::int32_t> list_positions(cut.Nb), successor(cut.rows, n), prefix_sums(n), position_degree(M);
        successor.zero_fill();
        position_degree.zero_fill();
        graded_enumeration(list_positions, successor, prefix_sums, T, K.data(), B.data(), n, cut.L, cut.Nb, strides,
                           &position_degree);
        EXPECT_EQ(values_of(list_positions, cut.Nb),
                  std::vector<std::int32_t>(positions.begin(), positions.begin() + cut.Nb))
            << what;
        for (std::int32_t g = 1; g <= cut.rows; ++g)
            for (std::int32_t j = 1; j <= n; ++j)
                EXPECT_EQ(successor(g, j), successor_rows[g - 1][j - 1]) << what << " successor row " << g;
        // The degree of every list element at its box position, 0 elsewhere.
        std::vector<std::int32_t> want_degree(M, 0);
        for (std::int32_t g = 1; g <= cut.Nb; ++g) want_degree[positions[g - 1] - 1] = degrees[g - 1];
        EXPECT_EQ(values_of(position_degree, M), want_degree) << what;
    }
}

TEST(GradedList, ABoundZeroHasNoDegreeOneElement) {
    // K = (3, 0): the list is e_1 times 0..3; row 1 of the successor table is (1, 0).
    const std::vector<std::int32_t> K = {3, 0}, B = {3, 3};
    const std::int32_t n = 2, L = 3, Nb = 4;
    work_array<std::int32_t> T(L, n), strides(n), list_positions(Nb), successor(3, n), prefix_sums(n), sizes(L - 1);
    bounded_count_table(T, K.data(), n, L);
    degree_sizes(sizes, T, n, L);
    EXPECT_EQ(values_of(sizes, L - 1), (std::vector<std::int32_t>{1, 1}));
    set_output_strides(strides, K.data(), n);
    successor.zero_fill();
    graded_enumeration(list_positions, successor, prefix_sums, T, K.data(), B.data(), n, L, Nb, strides, nullptr);
    EXPECT_EQ(values_of(list_positions, Nb), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(values_of(successor, 3 * n), (std::vector<std::int32_t>{1, 1, 1, 0, 0, 0}));  // column-major
}

TEST(GradedList, OutputLengthWrapsAndReportsWhatDoesNotFit) {
    const struct {
        std::vector<std::int32_t> orders;
        bool fits;
        std::int32_t M;
    } cases[] = {
        {{}, true, 1},
        {{2, 1}, true, 6},
        {{0, 0, 0}, true, 1},
        {{2147483646}, true, 2147483647},
        {{2147483647}, false, -2147483647 - 1},
        {{65535, 65535}, false, 0},               // 2^32 wraps to 0
        {{65535, 65536}, false, 65536},           // 2^16 (2^16 + 1) wraps to 2^16
        {{46339, 46339}, true, 2147395600},
        {{46340, 46340}, false, -2147479015},  // 2147488281 wrapped
        {{-1, 5}, false, 0},
        {{-2, 5}, false, -6},
    };
    for (const auto& c : cases) {
        std::int32_t M = 12345;
        EXPECT_EQ(output_length(c.orders.data(), static_cast<std::int32_t>(c.orders.size()), M), c.fits);
        EXPECT_EQ(M, c.M);
    }
}

TEST(ScalarCase, ExamplesBitForBit) {
    const struct {
        const char* what;
        std::vector<double> a;
        std::vector<std::int32_t> orders;
        std::vector<double> box;
    } cases[] = {
        {"(1 - t/2)^(-1/2)", {0.5}, {3}, {1, 0.25, 0.09375, 0.0390625}},
        {"two matrices", {0.5, -0.25}, {1, 1}, {1, 0.25, -0.125, -0.09375}},
        {"every order 0", {3, -7}, {0, 0}, {1}},
        {"no matrices", {}, {}, {1}},
        // An order 0 among the others leaves the box of the others unchanged.
        {"an order 0 first", {9, 0.5}, {0, 3}, {1, 0.25, 0.09375, 0.0390625}},
        {"an order 0 between", {0.5, 9, -0.25}, {1, 0, 1}, {1, 0.25, -0.125, -0.09375}},
    };
    for (const auto& c : cases)
        expect_bits(box_of(full, c.a, 1, c.orders), c.box, c.what);
}

TEST(ScalarCase, ZeroEntriesAndOrdersAbove20GiveTheClosedForm) {
    // d(c) = (1/2)_|c| prod a_i^c_i / c_i!: 0 wherever a zero a_i has c_i >= 1,
    // the product of the other factors where c_i = 0; no 0/0 after the digit
    // of a zero entry is reset, and no wrapped 64-bit factorial above 20!.
    const struct {
        const char* what;
        std::vector<double> a;
        std::vector<std::int32_t> orders;
    } cases[] = {
        {"zero first", {0, 0.5}, {2, 2}},
        {"zero between", {0.5, 0, -0.25}, {2, 2, 2}},
        {"zero last", {-0.5, 0.25, 0}, {2, 1, 2}},
        {"two zeros", {0, 0.75, 0}, {1, 2, 2}},
        {"negative zero", {-0.0, 0.5}, {1, 2}},
        {"order 21", {0.5, -0.25}, {21, 1}},
        {"order 30 after another", {-0.75, 0.5}, {2, 30}},
        {"order 25 with a zero", {0.25, 0, 0.5}, {25, 1, 1}},
    };
    for (const auto& c : cases) {
        const auto got = box_of(full, c.a, 1, c.orders);
        // A zero carries the sign of the product of the factors, as the
        // running product gives it: a_i^c_i is negative for c_i odd and a
        // negative a_i (-0 included).
        auto want = exact_box(c.a, 1, c.orders);
        std::vector<std::int32_t> digits(c.orders.size(), 0);
        for (std::size_t P = 0; P < want.size(); ++P) {
            bool negative = false;
            for (std::size_t i = 0; i < digits.size(); ++i) negative ^= std::signbit(c.a[i]) && digits[i] % 2 == 1;
            if (want[P] == 0) want[P] = negative ? -0.0 : 0.0;
            for (std::size_t i = 0; i < digits.size(); ++i) {  // the next position's digits
                if (digits[i] < c.orders[i]) {
                    ++digits[i];
                    break;
                }
                digits[i] = 0;
            }
        }
        expect_bits(got, want, c.what);
    }
}

TEST(ScalarCase, NaNAndInfiniteEntriesGoThroughTheRunningProduct) {
    // A NaN or infinite a_i is divided out again at the reset of its digit like
    // any other value, (coef x k_i!) / a_i^k_i: from there on every entry is
    // NaN, those with c_i = 0 included.  A digit that is never reset keeps its
    // infinities.
    const double nan = std::nan(""), inf = HUGE_VAL;
    const struct {
        const char* what;
        std::vector<double> a;
        std::vector<std::int32_t> orders;
        std::vector<double> box;
    } cases[] = {
        {"NaN first", {nan, 0.5}, {1, 1}, {1, nan, nan, nan}},
        {"infinity first", {inf, 0.5}, {1, 1}, {1, inf, nan, nan}},
        {"-infinity first, order 2", {-inf, 0.5}, {2, 1}, {1, -inf, inf, nan, nan, nan}},
        {"-infinity last, never reset", {0.5, -inf}, {1, 1}, {1, 0.25, -inf, -inf}},
    };
    for (const routine run : {full, capped})
        for (const auto& c : cases) {
            const auto got = box_of(run, c.a, 1, c.orders);
            ASSERT_EQ(got.size(), c.box.size()) << c.what;
            for (std::size_t P = 0; P < got.size(); ++P) {
                if (std::isnan(c.box[P]))
                    EXPECT_TRUE(std::isnan(got[P])) << c.what << " entry " << P + 1;
                else
                    EXPECT_EQ(bits(got[P]), bits(c.box[P])) << c.what << " entry " << P + 1;
            }
        }
}

TEST(NMatrixTraces, ListOrderAndTheTopDegreeByDotProducts) {
    // Traces in list order.  The corner of K = (1, 1) is the sum over col of
    // the dot of row col of A_1 with A_2 e_col and then of row col of A_2 with
    // A_1 e_col: here ((0 + 1) + 2^-113) + (-1)) + 0 = +0 in binary128 (ties
    // to even), where j outer and col inner would leave 2^-113 (the exact
    // trace tr(A_1 A_2) + tr(A_2 A_1) is 2^-112).
    const double tiny = std::ldexp(1.0, -113);
    const struct {
        const char* what;
        std::int32_t p;
        std::vector<double> A;
        std::vector<std::int32_t> K;
        std::int32_t L;
        std::vector<binary128> traces;
    } cases[] = {
        {"non-symmetric, top degree 2", 2, {1, 0, 2, 3}, {2}, 2, {0, 4, 10}},
        {"top degree 1", 2, {1, 0, 2, 3}, {1}, 1, {0, 4}},
        {"corner of two matrices", 2, {1, 0, 1, 1, tiny, 1, 0, -1}, {1, 1}, 2, {0, binary128(tiny) - 1, 2, 0}},
        {"a bound 0", 2, {1, 0, 2, 3, 5, 6, 7, 8}, {2, 0}, 2, {0, 4, 10}},
        {"p = 0", 0, {}, {1, 1}, 2, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        std::vector<std::int32_t> positions;
        const auto traces = list_traces(c.A, c.p, c.K, c.L, positions);
        ASSERT_EQ(traces.size(), c.traces.size()) << c.what;
        for (std::size_t g = 0; g < traces.size(); ++g)
            EXPECT_TRUE(same_bits(traces[g], c.traces[g])) << c.what << " entry " << g + 1;
    }
}

TEST(NMatrixTraces, ThreeTermsAddInAscendingJ) {
    // tr W(1,1,1) of three 2 x 2 matrices, each a sum of three terms per
    // column index in ascending j: at the top degree (bounds (1, 1, 1), dot
    // products) and one degree below it (bounds (1, 1, 2), word vectors).  On
    // these matrices that order loses nothing, so the trace is the exact one,
    // while adding the same terms in descending j gives another binary128
    // value (the same double).
    const double t = std::ldexp(1.0, -56), h = std::ldexp(1.0, -57);
    const struct {
        const char* what;
        std::vector<double> A;
        std::vector<std::int32_t> K;
    } cases[] = {
        {"top degree", {t, -t, h, 2, 0, 0, -t, -0.5, 3, t, -t, -1}, {1, 1, 1}},
        {"word vectors", {-0.5, t, 3, t, -0.5, t, 3, -0.5, -2, -0.5, -t, 0}, {1, 1, 2}},
    };
    for (const auto& c : cases) {
        const std::int32_t n = 3, p = 2;
        std::vector<std::int32_t> positions;
        const auto traces = list_traces(c.A, p, c.K, c.K[0] + c.K[1] + c.K[2], positions);
        std::vector<exact::matrix> m;
        for (int j = 0; j < n; ++j)
            m.push_back(exact::from_doubles(p, std::vector<double>(c.A.begin() + 4 * j, c.A.begin() + 4 * j + 4)));
        mpq_class trace = 0;  // the sum over the six orders of the three factors
        int order[3] = {0, 1, 2};
        do
            trace += exact::trace(exact::product(m[order[0]], exact::product(m[order[1]], m[order[2]])));
        while (std::next_permutation(order, order + 3));
        // (1, 1, 1) sits at box position 1 + 1 + 2 + 4 = 8.
        const auto g = std::find(positions.begin(), positions.end(), 8) - positions.begin();
        ASSERT_LT(g, static_cast<std::ptrdiff_t>(positions.size())) << c.what;
        EXPECT_TRUE(same_bits(traces[g], exact::to_binary128(trace))) << c.what;
    }
}

TEST(MultivariateDetSeries, ExamplesBitForBitOnBothRoads) {
    const std::vector<double> two_diagonal = {0.5, 0, 0, 0.25, -0.5, 0, 0, 0.5};  // diag(0.5, 0.25), diag(-0.5, 0.5)
    const struct {
        const char* what;
        std::int32_t p;
        std::vector<double> A;
        std::vector<std::int32_t> orders;
        std::vector<double> box;
    } cases[] = {
        {"two 2 x 2, k = (2, 1)", 2, {0.5, 0.25, 0.25, -0.5, 1, 0, 0, 0.5}, {2, 1},
         {1, 0, 0.15625, 0.75, 0.125, 0.3515625}},
        {"non-symmetric, k = (2)", 2, {1, 0, 2, 3}, {2}, {1, 2, 4.5}},
        {"non-symmetric beyond its order, k = (3)", 2, {1, 0, 2, 3}, {3}, {1, 2, 4.5, 11}},
        {"top degree 1", 2, {1, 0, 2, 3}, {1}, {1, 2}},
        {"top degree 1, p = 3", 3, {1, 0, 0, 2, 3, 0, 0, 1, -2}, {1}, {1, 1}},
        {"one diagonal 2 x 2 beyond its order", 2, {0.5, 0, 0, 0.25}, {3}, {1, 0.375, 0.1484375, 0.0615234375}},
        {"two diagonal 2 x 2, k = (2, 3)", 2, two_diagonal, {2, 3},
         {1, 0.375, 0.1484375, 0, -0.0625, -0.0703125, 0.125, 0.140625, 0.1142578125, 0, -0.0234375,
          -0.0439453125}},
        {"an order 0", 2, {0.5, 0.25, 0.25, -0.5, 1, 0, 0, 0.5}, {0, 1}, {1, 0.75}},
        {"an order 0 last", 2, two_diagonal, {2, 0}, {1, 0.375, 0.1484375}},
        {"every order 0", 2, {0.5, 0.25, 0.25, -0.5, 1, 0, 0, 0.5}, {0, 0}, {1}},
        {"p = 0", 0, {}, {2, 1}, {1, 0, 0, 0, 0, 0}},
        {"n = 0", 3, {}, {}, {1}},
        {"p = 1", 1, {0.5, -0.25}, {1, 1}, {1, 0.25, -0.125, -0.09375}},
    };
    for (const auto& c : cases) {
        expect_bits(box_of(full, c.A, c.p, c.orders), c.box, std::string(c.what) + " (full)");
        expect_bits(box_of(capped, c.A, c.p, c.orders), c.box, std::string(c.what) + " (capped)");
        expect_bits(exact_box(c.A, c.p, c.orders), c.box, std::string(c.what) + " (exact oracle)");
    }
}

TEST(MultivariateDetSeriesFull, RandomDyadicMatricesAgainstExactArithmetic) {
    // Entries k/4, k in -4..4: one to four matrices of order 2 or 3; each
    // coefficient is its exact value rounded once.
    std::mt19937 generator(2026);
    std::uniform_int_distribution<int> entry(-4, 4);
    const struct {
        std::int32_t p;
        std::vector<std::int32_t> orders;
    } shapes[] = {{2, {6}}, {3, {5}}, {2, {3, 4}}, {3, {2, 3}}, {2, {2, 1, 2}}, {3, {1, 2, 2}}, {2, {1, 2, 1, 2}},
                  {3, {1, 1, 1, 1}}, {2, {0, 3, 1}}};
    for (const auto& shape : shapes)
        for (int trial = 0; trial < 3; ++trial) {
            std::vector<double> A(static_cast<std::size_t>(shape.p) * shape.p * shape.orders.size());
            for (double& x : A) x = entry(generator) / 4.0;
            expect_bits(box_of(full, A, shape.p, shape.orders), exact_box(A, shape.p, shape.orders),
                        "p = " + std::to_string(shape.p) + ", n = " + std::to_string(shape.orders.size()));
        }
}

TEST(MultivariateDetSeriesFull, TwoMatricesGiveTheTwoMatrixTableBitForBit) {
    // A_1 = A and A_2 = diag(b) with k = (degree_a, degree_b) >= 1: the box is
    // the table of the two-matrix kernels (power sums of A and diag(b), then
    // the convolution), column by column, in binary128 bits; and so the
    // output is the two-matrix routine's.
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> entry(-1, 1);
    std::uniform_int_distribution<int> order(1, 5), size(2, 5);
    for (int trial = 0; trial < 60; ++trial) {
        const std::int32_t m = size(generator), degree_a = order(generator), degree_b = order(generator);
        const std::string what =
            "m = " + std::to_string(m) + ", orders " + std::to_string(degree_a) + ", " + std::to_string(degree_b);
        std::vector<double> A(static_cast<std::size_t>(m) * m), b(m), both(2 * A.size(), 0.0);
        for (double& x : A) x = entry(generator);
        for (double& x : b) x = entry(generator);
        std::copy(A.begin(), A.end(), both.begin());
        for (std::int32_t i = 0; i < m; ++i) both[A.size() + static_cast<std::size_t>(i) * m + i] = b[i];

        const std::int32_t rows = degree_a + 1, columns = degree_b + 1;
        work_array<binary128> A_q(m, m), b_q(m), vectors(m, columns), power_sums(rows, columns), table(rows, columns);
        convert_input(A_q, A.data());
        convert_input(b_q, b.data());
        power_sums.zero_fill();
        trace_build(power_sums, vectors, A_q.data(), b_q.data(), m, second_matrix_form::diagonal, degree_a, degree_b,
                    degree_a + degree_b, columns);
        table.zero_fill();
        table(1, 1) = 1;
        trace_convolution(table, power_sums, degree_a, degree_b);

        work_array<binary128> box(rows * columns);
        const std::int32_t orders[2] = {degree_a, degree_b}, input_dims[3] = {m, m, 2};
        full_box_coefficients(box, both.data(), orders, input_dims, 2);
        for (std::int32_t P = 1; P <= rows * columns; ++P)
            EXPECT_TRUE(same_bits(box(P), table.data()[P - 1])) << what << " position " << P;

        std::vector<double> out(static_cast<std::size_t>(rows) * columns);
        bivariate_det_series_full(out.data(), A.data(), b.data(), m, degree_a, degree_b);
        expect_bits(box_of(full, both, m, {degree_a, degree_b}), out, what);
    }
}
