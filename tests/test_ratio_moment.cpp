// The ratio-moment frame and its two coefficient engines, called directly:
// the determinant-polynomial engine's windows and the word-sum engine's
// tables against exact rational series and against each other, the frame's
// edge cases and modes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "moments/det_polynomial_engine.hpp"
#include "moments/ratio_moment_capped.hpp"
#include "moments/ratio_moment_frame.hpp"
#include "moments/ratio_moment_full.hpp"
#include "moments/word_sum_engine.hpp"
#include "tables/bivariate_det_polynomial.hpp"
#include "tests/exact.hpp"

namespace {

// Expects the same 128 bits.
void expect_same(binary128 got, binary128 want, const std::string& what) {
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
        << what << ": got " << static_cast<double>(got) << ", want " << static_cast<double>(want);
}

// A binary128 work array of the values x (a vector, or m x m column-major).
struct converted {
    work_array<binary128> a;
    converted(const std::vector<double>& x, std::int64_t m = -1)
        : a(m < 0 ? static_cast<std::int64_t>(x.size()) : m, m < 0 ? 1 : m) {
        convert_input(a, x.data());
    }
};

struct moment {
    double value, err_bound, n_terms;
};

using routine = void (*)(double*, double*, double*, const double*, const double*, std::int32_t, std::int32_t, double,
                         std::int32_t, std::int64_t);

template <routine run>
moment call_routine(const std::vector<double>& A, const std::vector<double>& b, int p, int q, double tol,
                    int max_order) {
    moment r{-1, -1, -1};
    run(&r.value, &r.err_bound, &r.n_terms, A.data(), b.data(), p, q, tol, max_order,
        static_cast<std::int64_t>(b.size()));
    return r;
}

constexpr auto orvenna_routine = call_routine<ratio_moment_capped>;
constexpr auto orvalis_routine = call_routine<ratio_moment_full>;

void expect_moment_bits(const moment& got, const moment& want, const std::string& what) {
    expect_bits({got.value, got.err_bound, got.n_terms}, {want.value, want.err_bound, want.n_terms}, what);
}

// A symmetric m x m matrix with entries k/8, k in -8..8.
std::vector<double> random_symmetric(std::mt19937& generator, int m) {
    std::uniform_int_distribution<int> entry(-8, 8);
    std::vector<double> a(static_cast<std::size_t>(m) * m);
    for (int j = 0; j < m; ++j)
        for (int i = 0; i <= j; ++i) a[static_cast<std::size_t>(j) * m + i] = a[static_cast<std::size_t>(i) * m + j] = entry(generator) / 8.0;
    return a;
}

}  // namespace

TEST(DetPolynomialEngine, WorkedExampleColumnZeroAndTheWindowAfterTheFirstShift) {
    // det(I - s A1 - tC) = 1 - s - t/2 + st/4 for A1 = [1/2 1/2; 1/2 1/2], C = diag(1/2, 0).
    const converted A1({0.5, 0.5, 0.5, 0.5}, 2), c({0.5, 0});
    const work_array<binary128> none(0);
    det_polynomial_engine engine(2, 2, 3, moment_mode::direct);
    engine.set_up(A1.a, none, c.a);
    binary128 P = 1;
    engine.column_zero(P, 1);
    expect_same(P, 8, "prefactor (2 S)(4 S)");
    const double column_zero[] = {1, 0.5, 0.375};
    for (int i = 0; i <= 2; ++i) expect_same(engine.double_series_window(i + 1, 1), column_zero[i], "d(i,0)");
    for (int k = 1; k <= 3; ++k) engine.column(k);
    // Window columns 1..3 hold the orders 1, 2, 3 after the shift of order 3.
    const double window[3][3] = {{0.25, 3.0 / 32, 5.0 / 128}, {0.25, 9.0 / 64, 5.0 / 64}, {9.0 / 32, 51.0 / 256, 135.0 / 1024}};
    for (int i = 0; i <= 2; ++i)
        for (int col = 1; col <= 3; ++col)
            expect_same(engine.double_series_window(i + 1, col), window[i][col - 1],
                        "row " + std::to_string(i) + " column " + std::to_string(col));
    expect_same(engine.coefficient(3), 135.0 / 1024, "d(2,3)");
}

TEST(DetPolynomialEngine, ColumnsAgreeWithTheExactSeries) {
    // d(i,k) of det(I - s A1 - t diag(c))^(-1/2) for every row and far past the
    // first shift, against exact rationals (each within a few binary128 ulps).
    std::mt19937 generator(12);
    const struct {
        const char* what;
        int m, p, columns;
    } cases[] = {{"m = 4, p = 3", 4, 3, 11}, {"p > m", 2, 5, 7}, {"m = 1", 1, 3, 4}, {"p = 0", 3, 0, 8}, {"m = 5", 5, 2, 9}};
    for (const auto& t : cases) {
        const std::vector<double> A = random_symmetric(generator, t.m);
        std::vector<double> c(t.m);
        std::uniform_int_distribution<int> entry(0, 7);
        for (double& v : c) v = entry(generator) / 8.0;
        c[0] = 0;  // the b_i = beta entry
        const auto exact_d = exact::det_series(exact::from_doubles(t.m, A), exact::diagonal(c), t.p, t.columns);
        const converted A1(A, t.m), cq(c);
        const work_array<binary128> none(0);
        det_polynomial_engine engine(t.m, t.p, t.columns, moment_mode::direct);
        engine.set_up(A1.a, none, cq.a);
        binary128 P = 1;
        engine.column_zero(P, 1);
        for (int k = 0; k <= t.columns; ++k) {
            if (k >= 1) engine.column(k);
            for (int i = 0; i <= t.p; ++i) {
                const mpq_class want = exact_d[static_cast<std::size_t>(k) * (t.p + 1) + i];
                const mpq_class got = exact::of(engine.double_series_window(i + 1, engine.window_column(k)));
                const mpq_class error = abs(got - want);
                const mpq_class scale = abs(want) + 1;
                EXPECT_TRUE(error <= scale / (mpq_class(1) << 104))
                    << t.what << " d(" << i << "," << k << ") = " << want.get_d() << ", got " << got.get_d();
            }
        }
    }
}

TEST(DetPolynomialEngine, TheTwoWindowsOfTheAbsoluteBoundAreIndependent) {
    // Each window of an engine in the third mode equals, bit for bit, the
    // window of an engine in the first mode on its matrix alone.
    std::mt19937 generator(5);
    const int m = 3, p = 3;
    const converted X(random_symmetric(generator, m), m), Y(random_symmetric(generator, m), m), c({0.25, 0, 0.625});
    const work_array<binary128> none(0);
    det_polynomial_engine both(m, p, 9, moment_mode::absolute_bound), first(m, p, 9, moment_mode::direct),
        second(m, p, 9, moment_mode::direct);
    both.set_up(X.a, Y.a, c.a);
    first.set_up(X.a, none, c.a);
    second.set_up(Y.a, none, c.a);
    binary128 P1 = 1, P2 = 1, P3 = 1;
    both.column_zero(P1, 0.5);
    first.column_zero(P2, 0.5);
    second.column_zero(P3, 0.5);
    expect_same(P1, P2, "the prefactor once per row");
    for (int k = 0; k <= 9; ++k) {
        if (k >= 1) {
            both.column(k);
            first.column(k);
            second.column(k);
        }
        for (int i = 1; i <= p + 1; ++i)
            for (int col = 1; col <= m + 1; ++col) {
                expect_same(both.double_series_window(i, col), first.double_series_window(i, col), "first window");
                expect_same(both.double_series_window_abs(i, col), second.double_series_window(i, col), "second window");
            }
    }
}

TEST(RatioMomentFrame, ExactResults) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const std::vector<double> I3 = {1, 0, 0, 0, 1, 0, 0, 0, 1}, minus_I3 = {-1, 0, 0, 0, -1, 0, 0, 0, -1};
    const std::vector<double> half = {0.5, 0.5, 0.5, 0.5};
    const struct {
        const char* what;
        std::vector<double> A, b;
        int p, q;
        double tol;
        int max_order;
        moment want;
    } cases[] = {
        // 3/8 + (1/3)(9/32) + (1/6)(51/256) + (1/10)(135/1024).
        {"worked example", half, {1, 2}, 2, 1, 1e-10, 3, {0.51513671875, -1, 3}},
        {"worked example, q = 0: E[(x'Ax)^2]", half, {1, 2}, 2, 0, 1e-10, 3, {3, 0, 0}},
        {"A = -I, p = 1, q = 0", minus_I3, {1, 1, 1}, 1, 0, 0, 5, {-3, 0, 0}},
        {"A = -I, p = 2, q = 0", minus_I3, {1, 1, 1}, 2, 0, 0, 5, {15, 0, 0}},
        {"A = diag(1, -1), p = 1, q = 0", {1, 0, 0, -1}, {1, 1}, 1, 0, 0, 5, {0, 0, 0}},
        {"A = I, b = 2, p = 1, q = 1: 1/2", I3, {2, 2, 2}, 1, 1, 1e-10, 5, {0.5, -1, 0}},
        {"A = 0, p = 2", {0, 0, 0, 0}, {1, 2}, 2, 1, 1e-10, 5, {0, 0, 0}},
        {"A = 0, p = 1, no term asked", {0, 0, 0, 0}, {1, 2}, 1, 1, 1e-10, 0, {0, 0, 0}},
        {"p < 0", half, {1, 2}, -1, 1, 1e-10, 3, {nan, nan, nan}},
        // A negative q is not a moment of this series: NaN, as for p < 0.
        {"q < 0", half, {1, 2}, 2, -1, 1e-10, 3, {nan, nan, nan}},
        {"q = -2^31", half, {1, 2}, 2, -2147483647 - 1, 1e-10, 3, {nan, nan, nan}},
        {"max_order < 0", half, {1, 2}, 2, 1, 1e-10, -1, {nan, nan, nan}},
        {"m = 0", {}, {}, 2, 1, 1e-10, 3, {nan, nan, nan}},
        // q far past m/2 + p: P = -inf (an odd number of negative factors
        // after the zero one), so the first bound is -inf and no term follows.
        {"q near 2^31, P = -inf", half, {1, 2}, 2, 2147483000, 1e-10, 1000, {-inf, -inf, 0}},
        // P = +inf: the bound stays +inf (the remainder stays positive), and
        // the loop would form q + k beyond 32 bits at k = 701, before max_order;
        // up to k = 700 it runs.
        {"q + k beyond 32 bits", {2, 1, 1, 3}, {1, 3}, 2, 2147482947, 1e-10, 1000, {nan, nan, nan}},
        {"q + k at 2^31 - 1", {2, 1, 1, 3}, {1, 3}, 2, 2147482947, 1e-10, 700, {inf, inf, 700}},
    };
    for (const auto& t : cases) {
        moment got = orvenna_routine(t.A, t.b, t.p, t.q, t.tol, t.max_order);
        if (t.want.err_bound == -1) got.err_bound = -1;  // not exact: only bounded below
        expect_moment_bits(got, t.want, t.what);
    }
}

TEST(RatioMomentFrame, AnyMaxOrderUpTo32BitsWhileTheLoopEndsFirst) {
    // max_order bounds the loop only: one that the loop never reaches, even
    // 2^31 - 1, gives the result of any other it does not reach.
    const std::vector<double> A = {2, 0.5, 0.25, 0.5, 1.5, -0.375, 0.25, -0.375, 1}, b = {1, 0.75, 1.25};
    const moment within = orvenna_routine(A, b, 3, 1, 1e-14, 1000);
    ASSERT_LT(within.n_terms, 1000);
    for (int max_order : {1 << 30, 2147483647})
        expect_moment_bits(orvenna_routine(A, b, 3, 1, 1e-14, max_order), within, std::to_string(max_order));
    // 2p itself must fit in 32 bits.
    const moment p_limit = orvenna_routine(A, b, 1 << 30, 1, 1e-14, 0);
    EXPECT_TRUE(std::isnan(p_limit.value) && std::isnan(p_limit.err_bound) && std::isnan(p_limit.n_terms));
}

TEST(RatioMomentFrame, OneDimensionIsAPowerTimesADoubleFactorial) {
    // m = 1: E[(a x^2)^p / (b x^2)^q] = a^p (2(p - q) - 1)!! / b^q, from the single term.
    const struct {
        double a, b;
        int p, q;
        double want;
    } cases[] = {{3, 2, 3, 1, 40.5}, {-3, 2, 3, 1, -40.5}, {0.75, 1.5, 2, 2, 0.25}, {2, 0.5, 4, 0, 16 * 105}, {5, 4, 0, 0, 1}};
    for (const auto& t : cases) {
        const moment got = orvenna_routine({t.a}, {t.b}, t.p, t.q, 1e-15, 20);
        EXPECT_NEAR(got.value, t.want, 4 * std::numeric_limits<double>::epsilon() * std::fabs(t.want))
            << t.a << "^" << t.p << " / " << t.b << "^" << t.q;
        EXPECT_EQ(got.n_terms, 0);
        EXPECT_EQ(got.err_bound, 0);
    }
}

TEST(RatioMomentFrame, StoppingRule) {
    const std::vector<double> A = {2, 0.5, 0.25, 0.5, 1.5, -0.375, 0.25, -0.375, 1}, b = {1, 0.75, 1.25};
    const moment converged = orvenna_routine(A, b, 2, 1, 1e-14, 500);
    EXPECT_GT(converged.n_terms, 5);
    EXPECT_LT(converged.n_terms, 500);
    EXPECT_LE(converged.err_bound, 1e-14);
    EXPECT_GE(converged.err_bound, 0);
    // max_order = 0: the first term alone, whatever its bound.
    const moment first = orvenna_routine(A, b, 2, 1, 1e-14, 0);
    EXPECT_EQ(first.n_terms, 0);
    EXPECT_GT(first.err_bound, 1e-14);
    // Stopped by max_order: n_terms = max_order and a bound above tol, the
    // bound shrinking as terms are added.
    double previous = first.err_bound;
    for (int max_order = 1; max_order <= 6; ++max_order) {
        const moment r = orvenna_routine(A, b, 2, 1, 1e-14, max_order);
        EXPECT_EQ(r.n_terms, max_order);
        EXPECT_GT(r.err_bound, 1e-14);
        EXPECT_LT(r.err_bound, previous);
        EXPECT_LE(std::fabs(r.value - converged.value), r.err_bound * (1 + 1e-12));
        previous = r.err_bound;
    }
    // A NaN tol stops the loop at once, as does a tol above the first bound.
    expect_moment_bits(orvenna_routine(A, b, 2, 1, std::nan(""), 500), first, "NaN tol");
    expect_moment_bits(orvenna_routine(A, b, 2, 1, 1e300, 500), first, "large tol");
    // q = 0: the single term is the moment, with a zero bound.
    const moment q0 = orvenna_routine(A, b, 2, 0, 0, 500);
    EXPECT_EQ(q0.n_terms, 0);
    EXPECT_EQ(q0.err_bound, 0);
}

TEST(RatioMomentFrame, SignsAndSymmetries) {
    const std::vector<double> A = {2, 0.5, 0.25, 0.5, 1.5, -0.375, 0.25, -0.375, 1}, b = {1, 0.75, 1.25};
    std::vector<double> minus_A = A;
    for (double& x : minus_A) x = -x;
    for (int p = 0; p <= 3; ++p) {
        // The moment of -A is (-1)^p times that of A.
        const moment plus = orvenna_routine(A, b, p, 1, 1e-14, 300), minus = orvenna_routine(minus_A, b, p, 1, 1e-14, 300);
        const double sign = p % 2 == 0 ? 1 : -1;
        EXPECT_NEAR(minus.value, sign * plus.value, 1e-15 * std::fabs(plus.value)) << "p = " << p;
        EXPECT_EQ(minus.n_terms, plus.n_terms) << "p = " << p;
    }
    // p = 0: E[1 / x'Bx] does not depend on A, not even A = 0.
    const moment p0 = orvenna_routine(A, b, 0, 1, 1e-14, 300);
    for (const auto& other : {minus_A, std::vector<double>(9, 0.0)})
        expect_moment_bits(orvenna_routine(other, b, 0, 1, 1e-14, 300), p0, "p = 0");
    // Equal b: C = 0 and every term after the first is 0, however many are taken.
    const moment equal_first = orvenna_routine(A, {0.5, 0.5, 0.5}, 2, 1, 1e-300, 0);
    const moment equal_more = orvenna_routine(A, {0.5, 0.5, 0.5}, 2, 1, -1, 7);
    EXPECT_EQ(equal_more.n_terms, 7);
    EXPECT_EQ(bits(equal_more.value), bits(equal_first.value));
    // The bound is then F - d(p,0), one coefficient from the double eigenvalues
    // of M and once from the engine: a rounding residue of either sign.
    EXPECT_LE(std::fabs(equal_first.err_bound), 1e-14 * equal_first.value);
    // Mirrored: x -> (w, u) maps [X 0; 0 -X] to its negative and keeps
    // B = diag(b, b), so every odd moment vanishes although its terms do not.
    const std::vector<double> mirrored = {1, 0.5, 0, 0, 0.5, -0.75, 0, 0, 0, 0, -1, -0.5, 0, 0, -0.5, 0.75};
    const moment odd = orvenna_routine(mirrored, {1, 0.5, 1, 0.5}, 3, 1, 1e-13, 80);
    const moment even = orvenna_routine(mirrored, {1, 0.5, 1, 0.5}, 2, 1, 1e-13, 80);
    EXPECT_LT(odd.n_terms, 80);
    EXPECT_LE(std::fabs(odd.value), 1e-28);
    EXPECT_GT(even.value, 0.5);
}

TEST(RatioMomentFrame, LargeQIsCountedToTheSameBits) {
    // Far past q = m/2 + p the prefactor is 0 or infinite and the remaining
    // negative factors only flip its sign: the counted result equals the
    // division carried out factor by factor.
    const struct {
        std::int64_t m;
        int p;
        double beta;
    } cases[] = {{4, 1, 1.0}, {3, 2, 0.75}, {5, 0, 1e-300}, {2, 3, 1e300}, {6, 2, -0.5}, {1, 0, 3.0},
                 {3, 1, 0.0}, {4, 0, -0.0}, {2, 1, INFINITY}, {5, 2, -INFINITY}};
    // The numerator may itself be NaN (0/0 where a factor is 0 after P
    // underflowed): a division keeps the NaN's sign, so counting must not flip it.
    const binary128 nan = to_binary128(std::numeric_limits<double>::quiet_NaN());
    const binary128 starts[] = {12.5, nan, -nan, 0, -1e-300, INFINITY, -INFINITY};
    for (const auto& t : cases)
        for (const binary128 start : starts)
            for (int q : {0, 1, 2, 3, 4, 5, 6, 7, 50, 51, 4000, 4001, 9000, 9001}) {
                const binary128 beta = t.beta;
                binary128 want = start;
                std::int64_t n = 2 * t.p - 2 + t.m;
                for (int j = 1; j <= q; ++j, n -= 2) want = want / (to_binary128(n) * beta);
                expect_same(prefactor_denominator(start, t.m, t.p, q, beta), want,
                            "m = " + std::to_string(t.m) + ", p = " + std::to_string(t.p) +
                                ", q = " + std::to_string(q) + ", P = " + std::to_string(static_cast<double>(start)));
            }
    // And q near the 32-bit limit takes no time: the moment does not exist.
    const moment huge = orvenna_routine({2, 1, 1, 3}, {1, 2}, 2, 2147483000, 1e-10, 0);
    EXPECT_TRUE(std::isinf(huge.value) || std::isnan(huge.value) || huge.value == 0);
    // Through the routine: m = 40, beta = 1e300, p = 0; P underflows to 0
    // before the factor with n = 0, which makes it NaN; the factors after it,
    // one or two of them, leave that NaN as it is.
    const int m = 40;
    std::vector<double> identity(m * m, 0.0);
    for (int i = 0; i < m; ++i) identity[i * m + i] = 1;
    const moment nan20 = orvenna_routine(identity, std::vector<double>(m, 1e300), 0, 20, 1e-10, 5);
    ASSERT_TRUE(std::isnan(nan20.value));
    for (int q : {21, 22})
        expect_moment_bits(orvenna_routine(identity, std::vector<double>(m, 1e300), 0, q, 1e-10, 5), nan20,
                           "NaN prefactor, q = " + std::to_string(q));
    // Nor with beta = 0 (an infinite P), or an infinite beta (P = 0).
    for (const std::vector<double>& b : {std::vector<double>{0, 0}, {-1, 0}, {1, INFINITY}}) {
        const moment r = orvenna_routine({2, 1, 1, 3}, b, 2, 2147483000, 1e-10, 0);
        EXPECT_EQ(r.n_terms, 0);
    }
}

namespace {

// A word-sum engine on A1 (m x m) and c, set up and through column 0.
struct word_sum_run {
    converted A1, c;
    work_array<binary128> none{0};
    word_sum_engine engine;
    binary128 P = 1;
    word_sum_run(const std::vector<double>& A, const std::vector<double>& diagonal, int p, int max_order)
        : A1(A, static_cast<std::int64_t>(diagonal.size())),
          c(diagonal),
          engine(static_cast<std::int32_t>(diagonal.size()), p, max_order, moment_mode::direct) {
        engine.set_up(A1.a, none, c.a);
        engine.column_zero(P, 1);
    }
};

}  // namespace

TEST(WordSumEngine, WorkedExampleTablesAndSlicesAfterStepThree) {
    word_sum_run run({0.5, 0.5, 0.5, 0.5}, {0.5, 0}, 2, 3);
    for (int k = 1; k <= 3; ++k) run.engine.column(k);
    expect_same(run.P, 8, "prefactor (2 S)(4 S)");
    const auto& ps = run.engine.power_sums;
    ASSERT_EQ(ps.rows(), 3);
    ASSERT_EQ(ps.columns(), 6);
    const std::vector<std::vector<double>> power_sum_rows = {
        {0, 0.5, 0.25, 0.125, 0.0625, 0.03125}, {1, 0.5, 0.375, 0.25, 5.0 / 32, 0}, {1, 0.75, 0.625, 15.0 / 32, 0, 0}};
    for (int j = 0; j <= 2; ++j)
        for (int l = 0; l <= 5; ++l)
            expect_same(ps(j + 1, l + 1), power_sum_rows[j][l], "p(" + std::to_string(j) + "," + std::to_string(l) + ")");
    const double table[3][4] = {{1, 0.25, 3.0 / 32, 5.0 / 128}, {0.5, 0.25, 9.0 / 64, 5.0 / 64},
                                {0.375, 9.0 / 32, 51.0 / 256, 135.0 / 1024}};
    for (int i = 0; i <= 2; ++i)
        for (int k = 0; k <= 3; ++k)
            expect_same(run.engine.double_series_table(i + 1, k + 1), table[i][k],
                        "d(" + std::to_string(i) + "," + std::to_string(k) + ")");
    // Slices 1..3: W(2,3), W(1,4), W(0,5), column-major.
    const double slices[3][4] = {{7.0 / 16, 5.0 / 32, 5.0 / 32, 1.0 / 32}, {5.0 / 32, 1.0 / 32, 1.0 / 32, 0},
                                 {1.0 / 32, 0, 0, 0}};
    for (int s = 1; s <= 3; ++s)
        for (int e = 0; e < 4; ++e)
            expect_same(run.engine.word_sums(e % 2 + 1, e / 2 + 1, s), slices[s - 1][e], "slice " + std::to_string(s));
}

TEST(WordSumEngine, EdgeCasesOfTheTables) {
    // p = 0: one slice, C^k, and the series of det(I - tC)^(-1/2).
    word_sum_run p0({0.5, 0.5, 0.5, 0.5}, {0.5, 0}, 0, 3);
    for (int k = 1; k <= 3; ++k) p0.engine.column(k);
    const double d0[] = {1, 0.25, 3.0 / 32, 5.0 / 128};
    for (int k = 0; k <= 3; ++k) expect_same(p0.engine.coefficient(k), d0[k], "p = 0, d(0,k)");
    expect_same(p0.P, 1, "p = 0, no prefactor step");
    // c = 0: every word with a factor C is +0, and so is every column k >= 1.
    word_sum_run c0({2, -1, -1, 3}, {0, 0}, 3, 4);
    for (int k = 1; k <= 4; ++k) c0.engine.column(k);
    for (int i = 0; i <= 3; ++i)
        for (int k = 1; k <= 4; ++k) {
            expect_same(c0.engine.double_series_table(i + 1, k + 1), 0, "c = 0, column k");
            expect_same(c0.engine.power_sums(i + 1, k + 1), 0, "c = 0, p(j,l) with l >= 1");
        }
    // m = 1, A1 = 1: p(j,0) = 1 and column 0 is (1 - s)^(-1/2): 1, 1/2, 3/8, 5/16.
    word_sum_run m1({1}, {0}, 3, 0);
    const double binomial[] = {1, 0.5, 0.375, 0.3125};
    for (int i = 0; i <= 3; ++i) {
        expect_same(m1.engine.double_series_table(i + 1, 1), binomial[i], "m = 1, d(i,0)");
        if (i >= 1) expect_same(m1.engine.power_sums(i + 1, 1), 1, "m = 1, p(j,0)");
    }
    // max_order = 0: p + 1 columns of power sums, filled to total degree p.
    EXPECT_EQ(m1.engine.power_sums.columns(), 4);
    EXPECT_EQ(m1.engine.double_series_table.columns(), 1);
}

TEST(WordSumEngine, ColumnsAgreeWithTheExactSeriesAndPowerSumsWithTheDeterminantKernel) {
    std::mt19937 generator(31);
    const struct {
        int m, p, columns;
    } cases[] = {{4, 3, 8}, {2, 5, 6}, {3, 0, 6}, {5, 2, 7}, {1, 2, 3}};
    for (const auto& t : cases) {
        const std::vector<double> A = random_symmetric(generator, t.m);
        std::vector<double> c(t.m);
        std::uniform_int_distribution<int> entry(0, 7);
        for (double& v : c) v = entry(generator) / 8.0;
        c[t.m - 1] = 0;
        const std::string what = "m = " + std::to_string(t.m) + ", p = " + std::to_string(t.p);
        word_sum_run run(A, c, t.p, t.columns);
        for (int k = 1; k <= t.columns; ++k) run.engine.column(k);
        const auto exact_d = exact::det_series(exact::from_doubles(t.m, A), exact::diagonal(c), t.p, t.columns);
        for (int k = 0; k <= t.columns; ++k)
            for (int i = 0; i <= t.p; ++i) {
                const mpq_class want = exact_d[static_cast<std::size_t>(k) * (t.p + 1) + i];
                const mpq_class error = abs(exact::of(run.engine.double_series_table(i + 1, k + 1)) - want);
                EXPECT_TRUE(error <= (abs(want) + 1) / (mpq_class(1) << 104)) << what << " d(" << i << "," << k << ")";
            }
        // p(j,l) for j <= min(p, m), j + l <= m: the same bits as the
        // full-vector construction of the determinant-coefficient kernel.
        const int kk = std::min(t.p, t.m);
        work_array<binary128> kernel(kk + 1, t.m + 1);
        bivariate_power_sums_full(kernel, run.A1.a.data(), run.c.a.data(), t.m, kk);
        for (int j = 0; j <= kk; ++j)
            for (int l = 0; j + l <= t.m && l <= t.columns + t.p - j; ++l)
                if (j + l >= 1)
                    expect_same(run.engine.power_sums(j + 1, l + 1), kernel(j + 1, l + 1),
                                what + " p(" + std::to_string(j) + "," + std::to_string(l) + ")");
    }
}

TEST(WordSumEngine, TheTwoSetsOfTheAbsoluteBoundAreIndependent) {
    std::mt19937 generator(8);
    const int m = 3, p = 3;
    const std::vector<double> x = random_symmetric(generator, m), y = random_symmetric(generator, m);
    const converted X(x, m), Y(y, m), c({0.25, 0, 0.625});
    word_sum_engine both(m, p, 6, moment_mode::absolute_bound);
    both.set_up(X.a, Y.a, c.a);
    binary128 P = 1;
    both.column_zero(P, 0.5);
    word_sum_run first(x, {0.25, 0, 0.625}, p, 6), second(y, {0.25, 0, 0.625}, p, 6);
    for (int k = 0; k <= 6; ++k) {
        if (k >= 1) {
            both.column(k);
            first.engine.column(k);
            second.engine.column(k);
        }
        for (int i = 1; i <= p + 1; ++i) {
            expect_same(both.double_series_table(i, k + 1), first.engine.double_series_table(i, k + 1), "first set");
            expect_same(both.double_series_table_abs(i, k + 1), second.engine.double_series_table(i, k + 1), "second set");
        }
    }
}

TEST(RatioMomentFrame, TheTwoEnginesAgree) {
    // Same frame, two engines: equal up to the rounding of the coefficients,
    // with the same number of terms (or one apart at a boundary), in every mode.
    std::mt19937 generator(77);
    std::uniform_int_distribution<int> weight(8, 24);
    int cases = 0;
    for (int m = 1; m <= 6; ++m)
        for (int p = 0; p <= 3; ++p) {
            const std::vector<double> A = random_symmetric(generator, m);
            std::vector<double> b(m);
            for (double& v : b) v = weight(generator) / 16.0;
            const int q = std::min(p + m / 2 - (m % 2 == 0 ? 1 : 0), 2);
            const moment x = orvenna_routine(A, b, p, q, 1e-13, 400), y = orvalis_routine(A, b, p, q, 1e-13, 400);
            const std::string what = "m = " + std::to_string(m) + ", p = " + std::to_string(p);
            EXPECT_NEAR(x.value, y.value, 1e-14 * (std::fabs(x.value) + 1)) << what;
            EXPECT_NEAR(x.err_bound, y.err_bound, 1e-14 * (std::fabs(x.value) + 1)) << what;
            EXPECT_LE(std::fabs(x.n_terms - y.n_terms), 1) << what;
            ++cases;
        }
    EXPECT_EQ(cases, 24);
    // The worked example, bit for bit through both.
    for (auto run : {orvenna_routine, orvalis_routine}) {
        moment r = run({0.5, 0.5, 0.5, 0.5}, {1, 2}, 2, 1, 1e-10, 3);
        r.err_bound = -1;
        expect_moment_bits(r, {0.51513671875, -1, 3}, "worked example");
    }
}

TEST(RatioMomentFrame, TablesBeyondMemoryFailAsAllocationFailures) {
    // orvalis sizes its tables by max_order: (p + 1)(max_order + p + 1) values
    // are beyond any memory here, and the routine throws before it computes.
    double value = 7, err_bound = 7, n_terms = 7;
    const std::vector<double> A = {2, 1, 1, 3}, b = {1, 2};
    EXPECT_THROW(ratio_moment_full(&value, &err_bound, &n_terms, A.data(), b.data(), 536870910, 1, -1, 536870910, 2),
                 allocation_failure);
    EXPECT_EQ(value, 7);
}
