// The one-variable series: the kernels polynomial_build and
// power_sum_recursion, the branch choice, and every branch of
// weighted_det_series against the exact series rounded once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "series/polynomial_build.hpp"
#include "series/power_sum_recursion.hpp"
#include "series/weighted_det_series.hpp"
#include "tests/exact.hpp"

namespace {

const double not_a_number = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

std::vector<double> series_of(int n, const std::vector<double>& p, const std::vector<double>& q) {
    std::vector<double> out(n + 1 > 0 ? n + 1 : 0, 12345.0);
    weighted_det_series(out.data(), n, p.data(), q.data(), static_cast<std::int32_t>(p.size()));
    return out;
}

// Every entry is the exact value rounded once; an exact zero may come back
// with either sign (its sign is the recurrence's, pinned by other tests).
void expect_rounded(const std::vector<double>& got, const std::vector<mpq_class>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t k = 0; k < got.size(); ++k) {
        if (want[k] == 0) {
            EXPECT_EQ(got[k], 0.0) << what << " entry " << k << ": got " << bits_text(got[k]);
        } else {
            EXPECT_EQ(bits(got[k]), bits(exact::to_double(want[k])))
                << what << " entry " << k << ": got " << bits_text(got[k]) << ", want "
                << bits_text(exact::to_double(want[k]));
        }
    }
}

std::vector<binary128> quads(const std::vector<double>& x) { return {x.begin(), x.end()}; }

}  // namespace

TEST(PolynomialBuild, TruncatedProductOfDyadicRootsIsExact) {
    const std::vector<double> roots = {0.5, -0.25, 3, 0.125, -2, 1.5};
    const std::vector<binary128> r = quads(roots);
    for (int w : {0, 1, 2, 4, 6}) {
        work_array<binary128> C(w);
        C.zero_fill();
        polynomial_build(r.data(), static_cast<std::int32_t>(r.size()), w, C);
        const std::vector<mpq_class> c = exact::root_polynomial(exact::of(roots), w);
        for (int j = 1; j <= w; ++j)
            EXPECT_EQ(exact::of(C(w + 1 - j)), c[j]) << "w " << w << " c_" << j;
    }
}

TEST(PowerSumRecursion, WeightedAndUnitWeightsGiveTheExactSeries) {
    const std::vector<double> roots = {0.5, -0.25, 0.75};
    const std::vector<binary128> r = quads(roots);
    const int K = 8;
    for (const std::vector<double>& weights : {std::vector<double>{1, 1, 1}, std::vector<double>{3, -1, 0.5}}) {
        work_array<binary128> P(3), S(K), d(K + 1);
        for (int i = 1; i <= 3; ++i) P(i) = weights[i - 1];
        d(1) = 1;
        power_sum_recursion(r.data(), P, 3, K, S, d);
        const std::vector<mpq_class> exact_d = exact::det_series(K, exact::of(roots), exact::of(weights));
        std::vector<double> got;
        for (int k = 0; k <= K; ++k) got.push_back(to_double(d(k + 1)));
        expect_rounded(got, exact_d, "weights " + std::to_string(weights[1]));
        for (int k = 1; k <= K; ++k) {
            mpq_class s = 0, power;
            for (int i = 0; i < 3; ++i) {
                mpq_class x = exact::of(roots[i]);
                power = 1;
                for (int e = 0; e < k; ++e) power *= x;
                s += exact::of(weights[i]) * power;
            }
            EXPECT_EQ(exact::of(S(k)), s) << "S_" << k;
        }
    }
}

TEST(WeightedDetSeries, BranchChoice) {
    struct choice {
        std::vector<double> q;
        int n;
        series_branch branch;
        std::int32_t exponent;  // checked for the equal-weight branches
    };
    const std::vector<choice> cases = {
        {{1, 2, 3}, 5, series_branch::tail_recurrence, 0},
        {{1, 2, 3}, 3, series_branch::tail_recurrence, 0},
        {{1, 2, 3}, 2, series_branch::power_sums, 0},
        {{}, 0, series_branch::tail_recurrence, 0},
        {{}, 4, series_branch::tail_recurrence, 0},
        {{1.5, 1.5}, 4, series_branch::reciprocal_recurrence, 2},
        {{2, 2, 2}, 1, series_branch::reciprocal_recurrence, 2},
        {{2.5, 2.5}, 4, series_branch::polynomial_power_recurrence, 3},
        {{-2.5, -2.5}, 4, series_branch::polynomial_power_recurrence, -3},
        {{1.4999999999999998, 1.4999999999999998}, 4, series_branch::polynomial_power_recurrence, 1},
        {{0.4}, 4, series_branch::polynomial_power_recurrence, 0},
        {{7}, 0, series_branch::polynomial_power_recurrence, 7},
        {{-0.0, 0.0}, 3, series_branch::polynomial_power_recurrence, 0},
        {{2, 2.0000000000000004}, 4, series_branch::tail_recurrence, 0},
        // NaN weights after the first are passed over by the comparison.
        {{2, not_a_number, 2}, 4, series_branch::reciprocal_recurrence, 2},
        {{3, not_a_number}, 4, series_branch::polynomial_power_recurrence, 3},
        // A single NaN weight, all-NaN weights, and a NaN first weight take
        // the general branch.
        {{not_a_number}, 3, series_branch::tail_recurrence, 0},
        {{not_a_number}, 0, series_branch::power_sums, 0},
        {{not_a_number, not_a_number}, 3, series_branch::tail_recurrence, 0},
        {{not_a_number, 2, 2}, 4, series_branch::tail_recurrence, 0},
        {{not_a_number, 2, 2}, 1, series_branch::power_sums, 0},
        // The ends of the 32-bit range.
        {{2147483647.4}, 2, series_branch::polynomial_power_recurrence, 2147483647},
        {{-2147483648.4}, 2, series_branch::polynomial_power_recurrence, -2147483647 - 1},
    };
    for (const choice& c : cases) {
        std::int32_t exponent = 99;
        const series_branch b = choose_series_branch(c.q.data(), static_cast<std::int32_t>(c.q.size()), c.n, exponent);
        EXPECT_EQ(static_cast<int>(b), static_cast<int>(c.branch)) << "q(1) " << (c.q.empty() ? 0 : c.q[0]) << " n " << c.n;
        if (b == series_branch::reciprocal_recurrence || b == series_branch::polynomial_power_recurrence) {
            EXPECT_EQ(exponent, c.exponent) << "q(1) " << c.q[0];
        }
    }
    // A common weight that rounds outside 32 bits has no supported exponent.
    for (const std::vector<double>& q : {std::vector<double>{2147483647.5}, std::vector<double>{-2147483648.5, -2147483648.5},
                                         std::vector<double>{inf, inf}, std::vector<double>{-inf}, std::vector<double>{1e300}}) {
        std::int32_t exponent = 0;
        EXPECT_THROW(choose_series_branch(q.data(), static_cast<std::int32_t>(q.size()), 3, exponent),
                     outside_supported_range)
            << q[0];
    }
}

TEST(WeightedDetSeries, EveryBranchGivesTheExactSeriesRoundedOnce) {
    struct series_case {
        std::string what;
        int n;
        std::vector<double> p, q;
        std::vector<double> q_used;  // the weights the series is taken with (empty: q)
    };
    const std::vector<series_case> cases = {
        // Unequal weights, m > n: power sums alone.
        {"power sums", 3, {0.5, -0.25, 0.75, 0.125}, {1, 3, -2, 4}, {}},
        {"power sums n = m-1", 2, {0.5, 0.25, -0.75}, {1, 2, 3}, {}},
        {"power sums n = 0", 0, {0.5, 0.25}, {1, 2}, {}},
        {"power sums, fractional weights", 4, {0.5, -0.75, 0.25, 0.375, -0.125, 0.625}, {0.5, 3, -1.25, 1, 2, 7}, {}},
        // Unequal weights, m <= n: tail recurrence.
        {"tail", 12, {0.5, 0.25, -0.75}, {1, 2, 3}, {}},
        {"tail m = n", 3, {0.5, 0.25, -0.75}, {1, 2, 3}, {}},
        {"tail, negative weights", 10, {0.5, -0.375, 0.25, 0.875}, {-1, 5, -3, 2}, {}},
        {"tail, one factor", 9, {-0.75, 0.5}, {3, 1}, {}},
        {"tail, fractional weights", 8, {0.5, 0.25}, {0.5, -1.5}, {}},
        // Equal weights rounding to 2: 1 / prod (1 - p_i t).
        {"reciprocal", 10, {0.5, 0.25, -0.75}, {2, 2, 2}, {}},
        {"reciprocal n < m", 2, {0.5, 0.25, -0.75}, {2, 2, 2}, {}},
        {"reciprocal 1.5", 7, {0.5, 0.25}, {1.5, 1.5}, {2, 2}},
        {"reciprocal single", 6, {-0.625}, {2.4}, {2}},
        // Other equal weights: prod (1 - p_i t)^(-I/2).
        {"power 3", 10, {0.5, 0.25, -0.75}, {3, 3, 3}, {}},
        {"power 1", 9, {0.5, -0.25}, {1, 1}, {}},
        {"power -1", 9, {0.5, -0.25}, {-1, -1}, {}},
        {"power -4", 9, {0.5, -0.25}, {-4, -4}, {}},
        {"power 2.5", 8, {0.5, 0.25}, {2.5, 2.5}, {3, 3}},
        {"power n < m", 2, {0.5, 0.25, -0.75, 0.125}, {5, 5, 5, 5}, {}},
        {"power single", 8, {0.375}, {7}, {}},
        {"power at the top of the range", 2, {0.5}, {2147483645}, {}},
        {"power at the bottom of the range", 3, {0.5}, {-2147483648.0}, {}},
        // Longer series of each branch.
        {"power sums, long", 7, {0.5, 0.375, -0.25, 0.875, 0.125, -0.625, 0.75, 0.25}, {1, 2, 3, 1, 5, 2, 1, 4}, {}},
        {"tail, long", 40, {0.5, 0.375, -0.25, 0.875, 0.125}, {1, 2, 3, 1, 5}, {}},
        {"reciprocal, long", 40, {0.5, 0.375, -0.25, 0.875, 0.125}, {2, 2, 2, 2, 2}, {}},
        {"power 5, long", 40, {0.5, 0.375, -0.25, 0.875, 0.125}, {5, 5, 5, 5, 5}, {}},
        // NaN weights after the first are not seen.
        {"reciprocal with NaN", 6, {0.5, 0.25, -0.75}, {2, not_a_number, 2}, {2, 2, 2}},
    };
    for (const series_case& c : cases) {
        const std::vector<double>& q = c.q_used.empty() ? c.q : c.q_used;
        expect_rounded(series_of(c.n, c.p, c.q), exact::det_series(c.n, exact::of(c.p), exact::of(q)), c.what);
    }
}

TEST(WeightedDetSeries, InexactFactorValue) {
    // -0.3 is not exact in double: the series of the double values.
    const std::vector<double> got = series_of(5, {0.5, 0.25, -0.3}, {1, 2, 3});
    expect_bits(got, {1, 0.05000000000000002, 0.1625, 0.020625000000000004, 0.02565625, 0.005874062500000001});
    expect_rounded(got, exact::det_series(5, exact::of({0.5, 0.25, -0.3}), exact::of({1, 2, 3})), "-0.3");
}

TEST(WeightedDetSeries, SmallOrdersAndSignedZeros) {
    expect_bits(series_of(0, {0.5, 0.25, -0.3}, {1, 2, 3}), {1});
    expect_bits(series_of(0, {}, {}), {1});
    expect_bits(series_of(3, {}, {}), {1, 0, 0, 0});
    expect_bits(series_of(4, {0.5, 0.25}, {1.5, 1.5}), {1, 0.75, 0.4375, 0.234375, 0.12109375});
    // A weight rounding to 0: every later term multiplies a zero, and each sum
    // of zeros is negated.
    expect_bits(series_of(3, {0.5}, {0.4}), {1, -0.0, -0.0, -0.0});
    // Zero roots with equal weights: the sums of zeros are negated too.
    expect_bits(series_of(3, {0, 0}, {2, 2}), {1, -0.0, -0.0, -0.0});
    expect_bits(series_of(3, {0, 0}, {3, 3}), {1, -0.0, -0.0, -0.0});
    // Unequal weights: the quotients of zero sums keep +0.
    expect_bits(series_of(3, {0, 0}, {1, 3}), {1, 0, 0, 0});
    // n < 0 writes nothing.
    double untouched = 7;
    const double p = 0.5, q = 1;
    weighted_det_series(&untouched, -1, &p, &q, 1);
    weighted_det_series(&untouched, -2147483647 - 1, &p, &q, 1);
    EXPECT_EQ(untouched, 7);
}

TEST(WeightedDetSeries, NaNWeightsInTheGeneralBranch) {
    const std::vector<double> single = series_of(3, {0.5}, {not_a_number});
    EXPECT_EQ(single[0], 1);
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(std::isnan(single[k])) << k;
    const std::vector<double> first = series_of(3, {0.5, 0.25, -0.75}, {not_a_number, 2, 2});
    EXPECT_EQ(first[0], 1);
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(std::isnan(first[k])) << k;
}

TEST(WeightedDetSeries, MultipliersBeyond32BitsAreRejected) {
    // One weight: v = I k + (2 - I)(k - 1) = 2k + I - 2, largest at k = n.
    std::vector<double> out(3, 5.0);
    const double p[2] = {0.5, 0.25}, top[1] = {2147483646}, bottom[2] = {-2147483648.0, -2147483648.0};
    EXPECT_THROW(weighted_det_series(out.data(), 2, p, top, 1), outside_supported_range);
    // Two equal weights -2^31: v_0 = 2I at k = 2.
    EXPECT_THROW(weighted_det_series(out.data(), 2, p, bottom, 2), outside_supported_range);
    EXPECT_NO_THROW(weighted_det_series(out.data(), 1, p, bottom, 2));
    const double huge[1] = {inf};
    EXPECT_THROW(weighted_det_series(out.data(), 2, p, huge, 1), outside_supported_range);
}
