// trace_build against exact power sums, with either second-matrix form and
// the caps that its callers use.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "numeric/arithmetic.hpp"
#include "tables/trace_build.hpp"
#include "tests/exact.hpp"

namespace {

struct caps {
    int first, second, top, columns;
};

// Runs trace_build on double data and returns the (first+1) x (second+1)
// table rounded to double, column-major.
std::vector<double> build(int m, const std::vector<double>& A, const std::vector<double>& S, second_matrix_form form,
                          caps c) {
    work_array<binary128> a(m, m), s(form == second_matrix_form::full ? std::int64_t{m} * m : m);
    for (std::ptrdiff_t e = 0; e < a.size(); ++e) a.data()[e] = A[e];
    for (std::ptrdiff_t e = 0; e < s.size(); ++e) s.data()[e] = S[e];
    work_array<binary128> p(c.first + 1, c.second + 1), vectors(m, c.columns);
    p.zero_fill();
    trace_build(p, vectors, a.data(), s.data(), m, form, c.first, c.second, c.top, c.columns);
    std::vector<double> out(p.size());
    coefficient_output_loop(out.data(), p, c.first + 1, c.second + 1);
    return out;
}

// The exact power sums for a <= first, b <= second, 1 <= a+b <= top, +0 elsewhere.
std::vector<double> exact_table(int m, const std::vector<double>& A, const std::vector<double>& S,
                                second_matrix_form form, caps c) {
    const exact::matrix a = exact::from_doubles(m, A);
    const exact::matrix s = form == second_matrix_form::full ? exact::from_doubles(m, S) : exact::diagonal(S);
    const auto p = exact::power_sums(a, s, c.first, c.second);
    std::vector<double> out(p.size(), 0.0);
    for (int b = 0; b <= c.second; ++b)
        for (int i = 0; i <= c.first; ++i)
            if (i + b >= 1 && i + b <= c.top) out[b * (c.first + 1) + i] = exact::to_double(p[b * (c.first + 1) + i]);
    return out;
}

std::vector<double> random_entries(std::mt19937& rng, int count, bool dyadic) {
    std::uniform_int_distribution<int> pick(-3, 3);
    std::vector<double> v(count);
    for (double& x : v) x = dyadic ? pick(rng) / 4.0 : pick(rng);
    return v;
}

// The callers' caps for an m x m pair: lumivard and sabrevo (n, n, n, n),
// the capped series (min(da, m), min(db, m), min(da+db, m), min(db+1, m)) and
// the full series (da, db, da+db, db+1).
std::vector<caps> callers_caps(int m, int da, int db) {
    return {{m, m, m, m},
            {std::min(da, m), std::min(db, m), std::min(da + db, m), std::min(db + 1, m)},
            {da, db, da + db, db + 1}};
}

}  // namespace

TEST(TraceBuild, PartExampleNonSymmetricMatrix) {
    // A is not symmetric: p(2,0) = tr A^2 = 6 (its symmetric part would give 9).
    const std::vector<double> A = {1, 0, 1, 2, 1, 0, 0, 1, 2}, d = {1, -1, 2};
    expect_bits(build(3, A, d, second_matrix_form::diagonal, {3, 3, 3, 3}),
                {0, 4, 6, 16, 2, 8, 24, 0, 6, 30, 0, 0, 8, 0, 0, 0});
}

TEST(TraceBuild, CapsSetOnlyTheirPartOfTheTable) {
    const std::vector<double> A = {1, 0, 1, 2, 1, 0, 0, 1, 2}, d = {1, -1, 2};
    const std::vector<double> S = {2, 1, 0, -1, 0, 3, 1, 1, -2};
    for (auto form : {second_matrix_form::diagonal, second_matrix_form::full}) {
        const auto& second = form == second_matrix_form::full ? S : d;
        for (caps c : std::vector<caps>{{0, 4, 4, 4},    // first row only: p(0,b) = tr S^b
                                        {4, 0, 4, 1},    // first column only: p(a,0) = tr A^a
                                        {3, 3, 1, 1},    // degree one only
                                        {2, 3, 5, 4},    // top degree = first + second
                                        {3, 1, 2, 2}}) { // top degree 2: no vector is raised
            SCOPED_TRACE(::testing::Message() << "caps " << c.first << "," << c.second << "," << c.top << ","
                                              << c.columns << (form == second_matrix_form::full ? " full" : " diagonal"));
            expect_bits(build(3, A, second, form, c), exact_table(3, A, second, form, c));
        }
    }
}

TEST(TraceBuild, MatchesExactPowerSumsOnRandomMatrices) {
    std::mt19937 rng(20261227);
    for (int trial = 0; trial < 60; ++trial) {
        const int m = 1 + trial % 5;
        const bool dyadic = trial % 2 == 1;
        const auto form = trial % 3 == 0 ? second_matrix_form::full : second_matrix_form::diagonal;
        const auto A = random_entries(rng, m * m, dyadic);
        const auto S = random_entries(rng, form == second_matrix_form::full ? m * m : m, dyadic);
        const int da = static_cast<int>(rng() % 5), db = static_cast<int>(rng() % 5);
        for (caps c : callers_caps(m, da, db)) {
            SCOPED_TRACE(::testing::Message() << "trial " << trial << " m " << m << " caps " << c.first << ","
                                              << c.second << "," << c.top);
            expect_bits(build(m, A, S, form, c), exact_table(m, A, S, form, c));
        }
    }
}

TEST(TraceBuild, FullFormOfADiagonalMatrixAgreesBitForBitWithTheDiagonalForm) {
    // Inexact inputs, so that rounding happens and the agreement is a real one.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> value(-1.5, 1.5);
    for (int m : {2, 3, 5}) {
        std::vector<double> A(m * m), d(m), S(m * m, 0.0);
        for (double& x : A) x = value(rng);
        for (int i = 0; i < m; ++i) S[i * m + i] = d[i] = value(rng);
        for (caps c : callers_caps(m, 4, 3))
            expect_bits(build(m, A, S, second_matrix_form::full, c), build(m, A, d, second_matrix_form::diagonal, c));
    }
}

TEST(TraceBuild, EmptyMatrixLeavesTheTableZero) {
    expect_bits(build(0, {}, {}, second_matrix_form::diagonal, {2, 2, 2, 2}), std::vector<double>(9, 0.0));
}
