// multivariate_det_series_capped: the n-matrix series with the power sums and
// determinant coefficients capped at the matrix order, its paths beyond it,
// the order of its terms, and agreement with exact arithmetic and with
// multivariate_det_series_full (its examples run with those of the full road
// in test_multivariate_det_series.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "series/multi_index.hpp"
#include "series/multivariate_det_series_capped.hpp"
#include "series/multivariate_det_series_full.hpp"
#include "tests/exact.hpp"

namespace {

using path = capped_series_record::path;

struct result {
    std::vector<double> box;             // the routine's output
    std::vector<binary128> coefficients;  // the same before rounding
    capped_series_record record;
};

// One call for n matrices of order p (A: p*p*n doubles), with its record.
result capped(const std::vector<double>& A, std::int32_t p, const std::vector<std::int32_t>& orders) {
    const auto n = static_cast<std::int32_t>(orders.size());
    std::int32_t M = 0;
    EXPECT_TRUE(output_length(orders.data(), n, M));
    result r;
    r.box.assign(M, -1.0);
    const std::int32_t input_dims[3] = {p, p, n};
    multivariate_det_series_capped(r.box.data(), A.data(), orders.data(), input_dims, n, M);
    work_array<binary128> box(M);
    capped_box_coefficients(box, A.data(), orders.data(), input_dims, n, &r.record);
    r.coefficients.assign(box.data(), box.data() + M);
    for (std::int32_t P = 0; P < M; ++P) EXPECT_EQ(bits(r.box[P]), bits(to_double(r.coefficients[P])));
    return r;
}

bool same_bits(binary128 x, binary128 y) { return std::memcmp(&x, &y, sizeof x) == 0; }

std::vector<double> full(const std::vector<double>& A, std::int32_t p, const std::vector<std::int32_t>& orders) {
    const auto n = static_cast<std::int32_t>(orders.size());
    std::int32_t M = 0;
    output_length(orders.data(), n, M);
    std::vector<double> out(M);
    const std::int32_t input_dims[3] = {p, p, n};
    multivariate_det_series_full(out.data(), A.data(), orders.data(), input_dims, n, M);
    return out;
}

std::vector<double> exact_box(const std::vector<double>& A, int p, const std::vector<std::int32_t>& orders) {
    return exact::rounded_box_det_series(p, A, std::vector<int>(orders.begin(), orders.end()));
}

// The digits of box position P (1-based) in the box of the orders.
std::vector<std::int32_t> digits_of(std::int32_t P, const std::vector<std::int32_t>& orders) {
    std::vector<std::int32_t> c;
    std::int32_t rest = P - 1;
    for (std::int32_t k : orders) {
        c.push_back(rest % (k + 1));
        rest /= k + 1;
    }
    return c;
}

const std::vector<double> two_diagonal = {0.5, 0, 0, 0.25, -0.5, 0, 0, 0.5};  // diag(0.5, 0.25), diag(-0.5, 0.5)

}  // namespace

TEST(MultivariateDetSeriesCapped, TheTwoByTwoExampleStepByStep) {
    // A_1 = diag(0.5, 0.25), A_2 = diag(-0.5, 0.5), k = (2, 3): caps K = (2, 2),
    // L = 2.  Position P holds c = (c_1, c_2) with P = 1 + c_1 + 3 c_2.
    const result r = capped(two_diagonal, 2, {2, 3});
    EXPECT_EQ(r.record.max_list_degree, 2);
    EXPECT_EQ(r.record.list_size, 6);

    // U: 1, -0.75, 0.125, 0, 0.125, 0 at positions 1..6, -0.25 at 7 (c = (0, 2)), 0 beyond.
    std::vector<double> U;
    for (binary128 u : r.record.det_coefficients) U.push_back(to_double(u));
    expect_bits(U, {1, -0.75, 0.125, 0, 0.125, 0, -0.25, 0, 0, 0, 0, 0}, "U");
    for (std::size_t P = 8; P <= U.size(); ++P) EXPECT_TRUE(r.record.det_coefficients[P - 1] == 0);

    const struct {
        std::int32_t position;
        path taken;
        std::vector<std::int32_t> terms;  // positions of the b, in the order their terms were added
    } entries[] = {
        {2, path::convolution, {}},
        {3, path::convolution, {2}},
        {4, path::convolution, {}},
        {5, path::convolution, {2, 4}},
        {6, path::sub_box, {2, 3, 4, 5}},   // (2, 1)
        {7, path::convolution, {4}},
        {8, path::sub_box, {2, 4, 5, 7}},   // (1, 2)
        {9, path::list, {4, 2, 7, 5, 3}},   // (2, 2): b = (0,1), (1,0), (0,2), (1,1), (2,0)
        {10, path::sub_box, {4, 7}},        // (0, 3)
        {11, path::sub_box, {2, 4, 5, 7}},  // (1, 3): (1,0), (0,1), (1,1), (0,2); (1,2) skipped
        {12, path::list, {4, 2, 7, 5, 3}},  // (2, 3)
    };
    ASSERT_EQ(r.record.entries.size(), std::size(entries));
    for (std::size_t e = 0; e < std::size(entries); ++e) {
        const auto& got = r.record.entries[e];
        EXPECT_EQ(got.position, entries[e].position);
        EXPECT_EQ(got.taken, entries[e].taken) << "position " << got.position;
        EXPECT_EQ(got.terms, entries[e].terms) << "position " << got.position;
    }
}

TEST(MultivariateDetSeriesCapped, UpToTheOrderTheTraceOfCEntersLast) {
    // A_1 = [2^-56 1; 0 0], A_2 = [2^-56 0; 0.5 0], k = (1, 1): tr A_1 = tr A_2
    // = 2^-56, tr W(1,1) = 1 + 2^-111, and the two products d(1,0) tr A_2 =
    // d(0,1) tr A_1 = 2^-113 are each half an ulp of 1.  Here d(1,1) =
    // ((+0 + 2^-113) + 2^-113) + (1 + 2^-111)) / 4 = 1/4 + 3 2^-114, the exact
    // value; with the trace first (the full road) each half ulp is lost to
    // ties to even and d(1,1) = 1/4 + 2^-113.
    const double tiny = std::ldexp(1.0, -56);
    const std::vector<double> A = {tiny, 0, 1, 0, tiny, 0.5, 0, 0};
    const result r = capped(A, 2, {1, 1});
    EXPECT_TRUE(same_bits(r.coefficients[3], binary128(0.25) + 3 * binary128(std::ldexp(1.0, -114))));
    EXPECT_EQ(r.record.entries[2].taken, path::convolution);

    work_array<binary128> box(4);
    const std::int32_t orders[2] = {1, 1}, input_dims[3] = {2, 2, 2};
    full_box_coefficients(box, A.data(), orders, input_dims, 2);
    EXPECT_TRUE(same_bits(box(4), binary128(0.25) + binary128(std::ldexp(1.0, -113))));
}

TEST(MultivariateDetSeriesCapped, BeyondTheOrderEveryListElementBelowCGivesOneTerm) {
    // For every entry of degree above p the terms are exactly the b with
    // 0 < b <= c and |b| <= p: in graded order when c reaches every cap
    // min(k_i, p) (the list path), else in box order (the sub-box path).
    const std::int32_t p = 3;
    const std::vector<std::int32_t> orders = {4, 2, 0, 5};
    std::mt19937 generator(11);
    std::uniform_real_distribution<double> entry(-0.5, 0.5);
    std::vector<double> A(static_cast<std::size_t>(p) * p * orders.size());
    for (double& x : A) x = entry(generator);
    const result r = capped(A, p, orders);

    std::vector<std::int32_t> list_order;  // the list positions in graded order, from the list path
    for (const auto& e : r.record.entries) {
        const auto c = digits_of(e.position, orders);
        std::int32_t degree = 0;
        bool reaches_caps = true;
        for (std::size_t l = 0; l < c.size(); ++l) {
            degree += c[l];
            reaches_caps = reaches_caps && c[l] >= std::min(orders[l], p);
        }
        const std::string what = "position " + std::to_string(e.position);
        if (degree <= p) {
            EXPECT_EQ(e.taken, path::convolution) << what;
            continue;
        }
        EXPECT_EQ(e.taken, reaches_caps ? path::list : path::sub_box) << what;
        std::vector<std::int32_t> below;  // box order
        for (std::int32_t Q = 2; Q < e.position; ++Q) {
            const auto b = digits_of(Q, orders);
            std::int32_t size = 0;
            bool under = true;
            for (std::size_t l = 0; l < b.size(); ++l) {
                size += b[l];
                under = under && b[l] <= c[l];
            }
            if (under && size <= p) below.push_back(Q);
        }
        if (reaches_caps) {
            if (list_order.empty()) list_order = e.terms;
            EXPECT_EQ(e.terms, list_order) << what;
            std::vector<std::int32_t> sorted = e.terms;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, below) << what;
        } else {
            EXPECT_EQ(e.terms, below) << what;
        }
    }
    EXPECT_FALSE(list_order.empty());
}

TEST(MultivariateDetSeriesCapped, OrdersFarAboveTheOrderKeepThePowerSumsAtDegreeP) {
    // Orders (30, 30) for p = 2 and (40, 1, 25) for p = 3: the power sums cover
    // only the list of the caps up to degree L <= p, whatever the orders.
    const struct {
        std::int32_t p;
        std::vector<std::int32_t> orders;
        std::int32_t L, list_size, vector_columns;
    } cases[] = {
        {2, {30, 30}, 2, 6, 2},      // degrees 0..2 of two variables capped at 2
        {3, {40, 1, 25}, 3, 16, 5},  // caps (3, 1, 3), degrees 0..3
        {4, {30, 30}, 4, 15, 4},
        {5, {1, 2}, 3, 6, 2},        // k_1 + k_2 <= p: L = 3, the whole box
    };
    std::mt19937 generator(5);
    std::uniform_real_distribution<double> entry(-0.3, 0.3);
    for (const auto& c : cases) {
        std::vector<double> A(static_cast<std::size_t>(c.p) * c.p * c.orders.size());
        for (double& x : A) x = entry(generator);
        const result r = capped(A, c.p, c.orders);
        const std::string what = "p = " + std::to_string(c.p);
        EXPECT_EQ(r.record.max_list_degree, c.L) << what;
        EXPECT_EQ(r.record.list_size, c.list_size) << what;
        EXPECT_EQ(r.record.count_rows, c.L + 1) << what;
        EXPECT_EQ(r.record.vector_columns, c.vector_columns) << what;
        // And the box agrees with the full road to rounding.
        const auto want = full(A, c.p, c.orders);
        ASSERT_EQ(r.box.size(), want.size());
        for (std::size_t P = 0; P < want.size(); ++P)
            EXPECT_LE(std::abs(r.box[P] - want[P]), 1e-13 * std::abs(want[P]) + 1e-300) << what << " entry " << P + 1;
    }
}

TEST(MultivariateDetSeriesCapped, RandomDyadicMatricesAgainstExactArithmetic) {
    std::mt19937 generator(2027);
    std::uniform_int_distribution<int> entry(-4, 4);
    const struct {
        std::int32_t p;
        std::vector<std::int32_t> orders;
    } shapes[] = {{2, {7}}, {3, {6}}, {2, {3, 4}}, {3, {2, 4}}, {2, {2, 1, 3}}, {3, {1, 3, 2}}, {2, {1, 2, 1, 2}},
                  {2, {0, 4, 1}}};
    for (const auto& shape : shapes)
        for (int trial = 0; trial < 3; ++trial) {
            std::vector<double> A(static_cast<std::size_t>(shape.p) * shape.p * shape.orders.size());
            for (double& x : A) x = entry(generator) / 4.0;
            expect_bits(capped(A, shape.p, shape.orders).box, exact_box(A, shape.p, shape.orders),
                        "p = " + std::to_string(shape.p) + ", n = " + std::to_string(shape.orders.size()));
        }
}

TEST(MultivariateDetSeriesCapped, AgreesWithTheFullRoadToRounding) {
    std::mt19937 generator(8);
    std::uniform_int_distribution<int> size(2, 4), count(1, 3), order(0, 4);
    for (int trial = 0; trial < 40; ++trial) {
        const std::int32_t p = size(generator);
        std::vector<std::int32_t> orders(count(generator));
        for (auto& k : orders) k = order(generator);
        std::uniform_real_distribution<double> entry(-1.0 / p, 1.0 / p);
        std::vector<double> A(static_cast<std::size_t>(p) * p * orders.size());
        for (double& x : A) x = entry(generator);
        const auto got = capped(A, p, orders).box, want = full(A, p, orders);
        double scale = 0;
        for (double x : want) scale = std::max(scale, std::abs(x));
        for (std::size_t P = 0; P < want.size(); ++P)
            EXPECT_LE(std::abs(got[P] - want[P]), 1e-14 * scale) << "trial " << trial << " entry " << P + 1;
    }
}
