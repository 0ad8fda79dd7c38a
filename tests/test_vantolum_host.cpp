// vantolum through the in-process host: the shapes it reads, its examples,
// exact coefficients of small symmetric matrices, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "hosts/test_host.hpp"
#include "tests/exact.hpp"
#include "tests/host_checks.hpp"

using namespace test_host;

namespace {

// Runs the module on the inputs and returns its single value. The presence and 1 x 1 expectations
// only record a failure and let the test go on, so the last line must cope with an empty output.
// NaN stands in for it there, and the recorded failures tell that case apart from a genuine NaN
// result.
double vantolum(const std::vector<input>& inputs) {
    const output out = first_output(load_module("vantolum"), inputs);
    EXPECT_TRUE(out.present);
    EXPECT_EQ(out.rows, 1);
    EXPECT_EQ(out.columns, 1);
    return out.values.empty() ? std::nan("") : out.values[0];
}

// The K matrices of order n (each column-major) as one n x n x K array.
input stack(std::int64_t n, const std::vector<std::vector<double>>& matrices) {
    // Each matrix must already hold n * n values, since the blocks are simply laid end to end. A
    // single matrix is passed as n x n x 1.
    std::vector<double> values;
    for (const auto& m : matrices) values.insert(values.end(), m.begin(), m.end());
    return array({n, n, static_cast<std::int64_t>(matrices.size())}, values);
}

std::vector<double> diag(const std::vector<double>& d) {
    const std::size_t n = d.size();
    std::vector<double> m(n * n, 0.0);
    // The step n + 1 between diagonal entries is the same in row and column order, so no storage
    // convention matters here.
    for (std::size_t i = 0; i < n; ++i) m[i * n + i] = d[i];
    return m;
}

// The exact coefficient of t^m for the matrices, rounded once to double.
double exact_coefficient(std::int64_t n, const std::vector<std::vector<double>>& matrices, const std::vector<int>& m) {
    std::vector<exact::matrix> A;
    for (const auto& x : matrices) A.push_back(exact::from_doubles(static_cast<int>(n), x));
    // The series covers the box of degrees from 0 up to m, and its last entry is the one with each
    // degree at its cap, which is the coefficient of t^m.
    return exact::to_double(exact::box_det_series(A, m).back());
}

// The braces select the iterator-range constructor, which converts each int to the double that
// row() takes.
std::vector<double> degrees(const std::vector<int>& m) { return {m.begin(), m.end()}; }

}  // namespace

TEST(VantolumHost, Examples) {
    // These two matrices split the determinant into (1 - t1)(1 - t2), so a coefficient is a
    // product of terms of (1 - t)^(-1/2) = 1 + t/2 + 3t^2/8 + ... Degrees (1, 1) give 1/2 * 1/2 =
    // 0.25, (2, 0) gives 3/8 = 0.375, and (2, 2) gives 9/64 = 0.140625.
    const input I2 = stack(2, {diag({1, 0}), diag({0, 1})});
    const input D3 = stack(3, {diag({1, 2, 3}), diag({-1, 0.5, 2})});
    const std::vector<double> S = {0.5, 0.25, 0.25, -1};  // symmetric, trace -0.5
    const struct {
        const char* what;
        std::vector<input> inputs;
        // Expected result with its sign of zero: 0 and -0.0 are different expectations here.
        double y;
    } cases[] = {
        {"m = (1, 1): two points", {I2, row({1, 1})}, 0.25},
        {"m = (2, 0): one point", {I2, row({2, 0})}, 0.375},
        {"m = (2, 2): four points", {I2, column({2, 2})}, 0.140625},
        {"3 x 3 x 2, m = (2, 1)", {D3, row({2, 1})}, 24.5},
        {"degrees rounded: (1.5, 0.5) is (2, 1)", {D3, row({1.5, 0.5})}, 24.5},
        {"degrees rounded: (2.4, 0.6) is (2, 1)", {D3, row({2.4, 0.6})}, 24.5},
        {"values of m past K are not read", {D3, row({2, 1, 7, -3})}, 24.5},
        {"K = 0: n x n x 0", {array({2, 2, 0}, {}), row({})}, 1},
        {"all degrees 0", {D3, row({0, -0.4})}, 1},
        {"a matrix: K = 1, m = 1 is half the trace", {matrix(2, 2, S), scalar(1)}, -0.25},
        {"K = 1, m = 1 reads the diagonal only", {matrix(2, 2, {0.5, 1e300, 0.25, -1}), scalar(1)}, -0.25},
        {"K = 1, m = 3: d_3(B) by the window", {scalar(1), scalar(3)}, 0.3125},
        {"K = 1, m = 2", {matrix(2, 2, diag({0.5, 0.5})), scalar(2)}, 0.25},
        {"a 2 x 3 matrix: n = 2 and the first four values", {matrix(2, 3, {0.5, 0, 0, 0.5, 9, 9}), scalar(2)}, 0.25},
        {"m = (1, 0): half the trace of A_1 by eigenvalues", {D3, row({1, 0})}, 3},
        {"n = 0", {array({0, 0, 2}, {}), row({1, 2})}, 0},
        {"n = 0, K = 1: -0 for N >= 2", {matrix(0, 0, {}), scalar(2)}, -0.0},
        {"4-d: n x n x K x 2 is read as n x n x K",
         {array({2, 2, 2, 2}, {1, 0, 0, 0, 0, 0, 0, 1, 5, 5, 5, 5, 5, 5, 5, 5}), row({2, 2})}, 0.140625},
        {"9-d: the dimensions past the third are not used",
         {array({2, 2, 2, 1, 1, 1, 1, 1, 2}, {1, 0, 0, 0, 0, 0, 0, 1, 5, 5, 5, 5, 5, 5, 5, 5}), row({2, 2})}, 0.140625},
        {"K = 1: a zero coefficient is -0", {matrix(2, 2, diag({2, -2})), scalar(3)}, -0.0},
        {"K = 1, m = 1: a zero trace is +0", {matrix(2, 2, diag({2, -2})), scalar(1)}, 0},
        {"mirrored diagonals: exactly 0 from terms that are not", {stack(2, {diag({1, -1}), diag({1, 1})}), row({1, 1})}, 0},
    };
    for (const auto& c : cases) {
        const double y = vantolum(c.inputs);
        // Comparing bits rather than doubles is what separates +0 from -0, which == treats as
        // equal.
        EXPECT_EQ(bits(y), bits(c.y)) << c.what << ": got " << bits_text(y) << " want " << bits_text(c.y);
    }
}

TEST(VantolumHost, ExactCoefficientsOfDiagonalMatrices) {
    // Dyadic diagonals: the eigenvalues are exact and so is every step, so
    // the output is the exact coefficient rounded once.
    std::mt19937 generator(11);
    // Entries are eighths from -1.5 to 1.5. With at most four matrices of degree at most 3, the
    // total degree stays at or below 12.
    std::uniform_int_distribution<int> eighth(-12, 12), degree(0, 3), count(1, 4), order(1, 4);
    for (int r = 0; r < 60; ++r) {
        const int n = order(generator), K = count(generator);
        std::vector<std::vector<double>> matrices;
        std::vector<int> m;
        // The draws share one generator, so changing their order or number changes this case and
        // the ones after it.
        for (int k = 0; k < K; ++k) {
            std::vector<double> d;
            for (int i = 0; i < n; ++i) d.push_back(eighth(generator) / 8.0);
            matrices.push_back(diag(d));
            m.push_back(degree(generator));
        }
        const double y = vantolum({stack(n, matrices), row(degrees(m))});
        // A zero coefficient is -0 from the one-matrix recurrence (a negated
        // quotient) and +0 from a polarization sum or a trace.
        int N = 0;
        for (int x : m) N += x;
        const double exact_value = exact_coefficient(n, matrices, m);
        // The exact rational has no signed zero, so the expected sign is put in by hand. For
        // diag(2, -2) alone, degree 3 expects -0 while degree 1, half the trace, expects +0.
        const double want = exact_value == 0 && K == 1 && N >= 2 ? -0.0 : exact_value;
        EXPECT_EQ(bits(y), bits(want)) << "case " << r << ": got " << bits_text(y) << " want " << bits_text(want);
    }
}

TEST(VantolumHost, NearExactCoefficientsOfSymmetricMatrices) {
    // Full symmetric matrices: the eigenvalues are rounded, so the result is
    // near the exact coefficient, within the cancellation the lattice makes.
    std::mt19937 generator(5);
    std::uniform_int_distribution<int> sixteenth(-16, 16), degree(0, 3);
    for (int r = 0; r < 30; ++r) {
        // The remainders run through the six pairs of n in 2..4 and K in 2..3, five times each in
        // 30 cases.
        const int n = 2 + r % 3, K = 2 + r % 2;
        std::vector<std::vector<double>> matrices;
        std::vector<int> m;
        for (int k = 0; k < K; ++k) {
            std::vector<double> a(static_cast<std::size_t>(n) * n);
            // Each value drawn for the upper triangle is mirrored below it, because the exact
            // reference takes the whole matrix.
            for (int j = 0; j < n; ++j)
                for (int i = 0; i <= j; ++i) a[j * n + i] = a[i * n + j] = sixteenth(generator) / 16.0;
            matrices.push_back(a);
            m.push_back(degree(generator));
        }
        const double y = vantolum({stack(n, matrices), row(degrees(m))});
        const double want = exact_coefficient(n, matrices, m);
        // The tolerance is absolute for coefficients up to 1 in size and relative above: 1e-12 for
        // 0.01, but 5e-11 for 50.
        EXPECT_NEAR(y, want, 1e-12 * std::fmax(1, std::fabs(want))) << "case " << r;
    }
}

TEST(VantolumHost, OnlyTheUpperTrianglesMatter) {
    const std::vector<double> A1 = {0.3, -0.1, 0.7, -0.1, 0.45, 0.2, 0.7, 0.2, -0.6};
    const std::vector<double> A2 = {-0.35, 0.15, 0.05, 0.15, 0.8, -0.25, 0.05, -0.25, 0.1};
    std::vector<double> B1 = A1, B2 = A2;
    // In column-major order, indices 1, 2 and 5 of a 3 x 3 matrix are (row 1, column 0), (2, 0)
    // and (2, 1), all below the diagonal. An index above it would change the result legitimately.
    B1[1] = 7;
    B1[2] = -1e300;
    B2[5] = 3;
    // The pair {3, 0} covers a matrix whose degree is 0.
    for (const std::vector<double>& m : {std::vector<double>{1, 1}, {2, 1}, {3, 0}, {2, 3}}) {
        const double a = vantolum({stack(3, {A1, A2}), row(m)}), b = vantolum({stack(3, {B1, B2}), row(m)});
        EXPECT_EQ(bits(a), bits(b)) << m[0] << ", " << m[1];
    }
    // One matrix with a scalar degree takes the one-matrix recurrence instead of the polarization
    // sum, so it needs its own check.
    EXPECT_EQ(bits(vantolum({matrix(3, 3, A1), scalar(4)})), bits(vantolum({matrix(3, 3, B1), scalar(4)})));
}

TEST(VantolumHost, BadInputGivesNaN) {
    // This pair is valid, so in the cases that use it the fault lies in m.
    const input D3 = stack(3, {diag({1, 2, 3}), diag({-1, 0.5, 2})});
    const double nan = std::nan("");
    // The integer limits are met from just outside: 2 * 2^30 = 2^31 for the doubled degree, and
    // 46341^2 = 2147488281 against 2147483647 for T. With degrees (66, 0) the weight 2 C(66, 32)
    // is about 1.4e19, past 2^63, about 9.2e18.
    const struct {
        const char* what;
        std::vector<input> inputs;
    } cases[] = {
        {"m missing", {D3}},
        {"A missing", {absent(), row({2, 1})}},
        {"no input", {}},
        {"m shorter than K", {D3, scalar(2)}},
        {"m empty", {D3, row({})}},
        {"single A", {single_precision(3, 3, diag({1, 2, 3})), scalar(2)}},
        {"sparse m", {D3, sparse(1, 2)}},
        {"A short of n x n", {matrix(3, 2, {1, 0, 0, 0, 1, 0}), scalar(2)}},
        {"a negative degree", {D3, row({3, -1})}},
        {"a NaN degree", {D3, row({nan, 1})}},
        {"a degree beyond 32 bits", {D3, row({1e10, 1})}},
        {"2N beyond 32 bits", {D3, row({536870912, 536870912})}},
        {"N beyond 32 bits", {D3, row({2147483647, 1})}},
        {"T beyond 32 bits", {D3, row({46340, 46340})}},
        {"a lattice weight beyond 64 bits", {D3, row({66, 0})}},
        {"K = 1, 2N beyond 32 bits", {matrix(3, 3, diag({1, 2, 3})), scalar(1073741824)}},
    };
    for (const auto& c : cases) EXPECT_TRUE(std::isnan(vantolum(c.inputs))) << c.what;
    // Just inside the weight range the coefficient is the exact one.
    const std::vector<std::vector<double>> matrices = {diag({0.5, 0.25, -0.5}), diag({1, 0, 0.5})};
    // At degree 60 the half lattice stops at j = 29. The largest product on the way, 32 * 2 C(60,
    // 28), is about 6.6e18 and still fits in 64 bits.
    EXPECT_EQ(bits(vantolum({stack(3, matrices), row({60, 0})})), bits(exact_coefficient(3, matrices, {60, 0})));
}

TEST(VantolumHost, NoOutputSlotRequested) {
    // Zero outputs are requested, yet the first slot must still be filled.
    const auto result = call(load_module("vantolum"), 0, {stack(2, {diag({1, 0}), diag({0, 1})}), row({1, 1})});
    // No host array may outlive the call, even though the result's values are still read below.
    EXPECT_EQ(live_arrays(), 0u);
    ASSERT_TRUE(result[0].present);
    EXPECT_EQ(result[0].values, std::vector<double>{0.25});
}
