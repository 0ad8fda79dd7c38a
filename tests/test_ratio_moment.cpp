// The ratio-moment frame and its determinant-polynomial engine, called
// directly: the engine's windows against exact rational series, the frame's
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

moment orvenna_routine(const std::vector<double>& A, const std::vector<double>& b, int p, int q, double tol,
                       int max_order) {
    moment r{-1, -1, -1};
    ratio_moment_capped(&r.value, &r.err_bound, &r.n_terms, A.data(), b.data(), p, q, tol, max_order,
                        static_cast<std::int64_t>(b.size()));
    return r;
}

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
    const double nan = std::numeric_limits<double>::quiet_NaN();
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
        {"q < 0", half, {1, 2}, 2, -1, 1e-10, 3, {nan, nan, nan}},
        {"max_order < 0", half, {1, 2}, 2, 1, 1e-10, -1, {nan, nan, nan}},
        {"m = 0", {}, {}, 2, 1, 1e-10, 3, {nan, nan, nan}},
        {"2(p + max_order) beyond 32 bits", half, {1, 2}, 2, 1, 1e-10, 1 << 30, {nan, nan, nan}},
        {"q + max_order beyond 32 bits", half, {1, 2}, 2, 2147483000, 1e-10, 1000, {nan, nan, nan}},
    };
    for (const auto& t : cases) {
        moment got = orvenna_routine(t.A, t.b, t.p, t.q, t.tol, t.max_order);
        if (t.want.err_bound == -1) got.err_bound = -1;  // not exact: only bounded below
        expect_moment_bits(got, t.want, t.what);
    }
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
    } cases[] = {{4, 1, 1.0}, {3, 2, 0.75}, {5, 0, 1e-300}, {2, 3, 1e300}, {6, 2, -0.5}, {1, 0, 3.0}};
    for (const auto& t : cases)
        for (int q : {0, 1, 2, 3, 4, 5, 6, 7, 50, 51, 4000, 4001, 9000, 9001}) {
            const binary128 beta = t.beta;
            binary128 want = 12.5;
            std::int64_t n = 2 * t.p - 2 + t.m;
            for (int j = 1; j <= q; ++j, n -= 2) want = want / (to_binary128(n) * beta);
            expect_same(prefactor_denominator(12.5, t.m, t.p, q, beta), want,
                        "m = " + std::to_string(t.m) + ", p = " + std::to_string(t.p) + ", q = " + std::to_string(q));
        }
    // And q near the 32-bit limit takes no time: the moment does not exist.
    const moment huge = orvenna_routine({2, 1, 1, 3}, {1, 2}, 2, 2147483000, 1e-10, 0);
    EXPECT_TRUE(std::isinf(huge.value) || std::isnan(huge.value) || huge.value == 0);
}
