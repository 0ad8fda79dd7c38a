// multivariate_det_series_capped: the n-matrix series with the power sums and
// determinant coefficients capped at the matrix order, its paths beyond it,
// the order of its terms, and agreement with exact arithmetic and with
// multivariate_det_series_full (its examples run with those of the full road
// in test_multivariate_det_series.cpp); both roads bit for bit in binary128
// against a plain restatement of their orders of operations.
#include <gtest/gtest.h>

#include <algorithm>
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

// A plain restatement of both roads in binary128, with none of the routines'
// machinery (no graded list, no ranks, no incremental positions): every
// multi-index is a digit vector, every sum is taken over the box in a loop.
struct plain_series {
    std::int32_t p;
    std::vector<std::int32_t> k;
    std::vector<binary128> A;  // A_j(i, l) at (i - 1) + (l - 1) p + (j - 1) p^2
    std::int32_t M = 1;

    plain_series(const std::vector<double>& a, std::int32_t order, const std::vector<std::int32_t>& orders)
        : p(order), k(orders), A(a.begin(), a.end()) {
        for (std::int32_t o : k) M *= o + 1;
    }
    binary128 entry(std::int32_t j, std::int32_t i, std::int32_t l) const {
        return A[(i - 1) + (l - 1) * p + (j - 1) * p * p];
    }
    std::int32_t position(const std::vector<std::int32_t>& c) const {
        std::int32_t P = 1, stride = 1;
        for (std::size_t l = 0; l < k.size(); ++l) {
            P += c[l] * stride;
            stride *= k[l] + 1;
        }
        return P;
    }
    static std::int32_t degree(const std::vector<std::int32_t>& c) {
        std::int32_t s = 0;
        for (std::int32_t x : c) s += x;
        return s;
    }
    static bool below(const std::vector<std::int32_t>& b, const std::vector<std::int32_t>& c) {
        for (std::size_t l = 0; l < c.size(); ++l)
            if (b[l] > c[l]) return false;
        return true;
    }
    static std::vector<std::int32_t> minus(std::vector<std::int32_t> c, const std::vector<std::int32_t>& b) {
        for (std::size_t l = 0; l < c.size(); ++l) c[l] -= b[l];
        return c;
    }

    // W(b) e_col: for |b| = 1 the column col of A_j; else from +0, for j
    // ascending, the column-oriented product A_j (W(b - e_j) e_col) added.
    std::vector<binary128> word_vector(std::vector<std::int32_t> b, std::int32_t col) const {
        std::vector<binary128> w(p, binary128(0));
        if (degree(b) == 1) {
            const auto j = static_cast<std::int32_t>(std::find(b.begin(), b.end(), 1) - b.begin()) + 1;
            for (std::int32_t i = 1; i <= p; ++i) w[i - 1] = entry(j, i, col);
            return w;
        }
        for (std::int32_t j = 1; j <= static_cast<std::int32_t>(b.size()); ++j) {
            if (b[j - 1] == 0) continue;
            --b[j - 1];
            const auto v = word_vector(b, col);
            ++b[j - 1];
            std::vector<binary128> t(p, binary128(0));
            for (std::int32_t l = 1; l <= p; ++l)
                for (std::int32_t i = 1; i <= p; ++i) t[i - 1] = t[i - 1] + entry(j, i, l) * v[l - 1];
            for (std::int32_t i = 0; i < p; ++i) w[i] = w[i] + t[i];
        }
        return w;
    }
    // tr W(b) of a list of top degree L: the diagonal from +0 at degree 1;
    // below L the col-th components for col ascending; at L, for col
    // ascending and j ascending, the dot of the vector of b - e_j with row col
    // of A_j.
    binary128 trace(std::vector<std::int32_t> b, std::int32_t L) const {
        binary128 t = 0;
        const std::int32_t d = degree(b);
        if (d == 1) {
            const auto j = static_cast<std::int32_t>(std::find(b.begin(), b.end(), 1) - b.begin()) + 1;
            for (std::int32_t i = 1; i <= p; ++i) t = t + entry(j, i, i);
            return t;
        }
        for (std::int32_t col = 1; col <= p; ++col) {
            if (d < L) {
                t = t + word_vector(b, col)[col - 1];
                continue;
            }
            for (std::int32_t j = 1; j <= static_cast<std::int32_t>(b.size()); ++j) {
                if (b[j - 1] == 0) continue;
                --b[j - 1];
                const auto v = word_vector(b, col);
                ++b[j - 1];
                binary128 dot = 0;
                for (std::int32_t l = 1; l <= p; ++l) dot = dot + v[l - 1] * entry(j, col, l);
                t = t + dot;
            }
        }
        return t;
    }
    std::vector<std::vector<std::int32_t>> box() const {
        std::vector<std::vector<std::int32_t>> all;
        for (std::int32_t P = 1; P <= M; ++P) all.push_back(digits_of(P, k));
        return all;
    }

    // d(c) = (tr W(c) + sum over 0 < b < c in box order of d(b) tr W(c - b)) / 2|c|.
    std::vector<binary128> full_road() const {
        const auto all = box();
        std::vector<binary128> tr(M + 1), d(M + 1);
        for (std::int32_t P = 2; P <= M; ++P) tr[P] = trace(all[P - 1], degree(k));
        d[1] = 1;
        for (std::int32_t P = 2; P <= M; ++P) {
            const auto& c = all[P - 1];
            binary128 acc = tr[P];
            for (std::int32_t Q = 2; Q < P; ++Q)
                if (below(all[Q - 1], c)) acc = acc + d[Q] * tr[position(minus(c, all[Q - 1]))];
            d[P] = acc / binary128(2 * degree(c));
        }
        return std::vector<binary128>(d.begin() + 1, d.end());
    }

    // Caps K_i = min(k_i, p), L = min(K_1 + .. + K_n, p); up to degree p the
    // Newton identity and the convolution with the trace of c last; beyond
    // it the Euler-operator terms of the b with 0 < b <= c, |b| <= p, in
    // graded order when c reaches every cap, else in box order.
    std::vector<binary128> capped_road() const {
        const auto all = box();
        std::vector<std::int32_t> K;
        std::int32_t L = 0;
        for (std::int32_t o : k) {
            K.push_back(std::min(o, p));
            L += K.back();
        }
        L = std::min(L, p);
        std::vector<binary128> tr(M + 1), U(M + 1), d(M + 1);
        std::vector<std::vector<std::int32_t>> list;  // graded order
        for (const auto& b : all)
            if (degree(b) >= 1 && degree(b) <= L && below(b, K)) list.push_back(b);
        std::sort(list.begin(), list.end(), [](const auto& x, const auto& y) {
            if (degree(x) != degree(y)) return degree(x) < degree(y);
            return std::lexicographical_compare(y.rbegin(), y.rend(), x.rbegin(), x.rend());
        });
        for (const auto& b : list) tr[position(b)] = trace(b, L);
        U[1] = d[1] = 1;
        for (std::int32_t P = 2; P <= M; ++P) {
            const auto& c = all[P - 1];
            const std::int32_t n_c = degree(c);
            if (n_c <= p) {
                for (std::int32_t Q = 2; Q < P; ++Q) {
                    if (!below(all[Q - 1], c)) continue;
                    const binary128 t = tr[position(minus(c, all[Q - 1]))];
                    U[P] = U[P] - t * U[Q];
                    d[P] = d[P] + t * d[Q];
                }
                U[P] = (U[P] - tr[P]) / binary128(n_c);
                d[P] = (d[P] + tr[P]) / binary128(2 * n_c);
                continue;
            }
            auto term = [&](const std::vector<std::int32_t>& b) {
                const std::int32_t Q = position(b);
                const binary128 weight = binary128(degree(b)) / binary128(2 * n_c) - binary128(1);
                d[P] = d[P] + (d[position(minus(c, b))] * U[Q]) * weight;
            };
            if (below(K, c)) {
                for (const auto& b : list) term(b);
            } else {
                for (std::int32_t Q = 2; Q < P; ++Q)
                    if (below(all[Q - 1], c) && degree(all[Q - 1]) <= p) term(all[Q - 1]);
            }
        }
        return std::vector<binary128>(d.begin() + 1, d.end());
    }
};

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

TEST(MultivariateDetSeriesCapped, BothRoadsFollowTheirOrderOfOperationsInBinary128) {
    // Random inexact matrices, where a changed association or a term taken in
    // another order moves the binary128 values: both routines give the bits
    // of the plain restatement, orders above p and orders 0 among them.
    const struct {
        std::int32_t p;
        std::vector<std::int32_t> orders;
    } shapes[] = {{2, {5}}, {3, {4}}, {2, {3, 4}}, {3, {2, 3}}, {4, {2, 2}}, {2, {2, 1, 3}},
                  {3, {1, 2, 2}}, {2, {1, 2, 1, 2}}, {3, {0, 4, 1}}, {2, {2, 0, 2}}};
    std::mt19937 generator(41);
    for (const auto& shape : shapes) {
        std::uniform_real_distribution<double> entry(-1.0 / shape.p, 1.0 / shape.p);
        std::vector<double> A(static_cast<std::size_t>(shape.p) * shape.p * shape.orders.size());
        for (double& x : A) x = entry(generator);
        const plain_series plain(A, shape.p, shape.orders);
        const auto n = static_cast<std::int32_t>(shape.orders.size());
        const std::int32_t input_dims[3] = {shape.p, shape.p, n};
        work_array<binary128> full_box(plain.M), capped_box(plain.M);
        full_box_coefficients(full_box, A.data(), shape.orders.data(), input_dims, n);
        capped_box_coefficients(capped_box, A.data(), shape.orders.data(), input_dims, n, nullptr);
        const auto want_full = plain.full_road(), want_capped = plain.capped_road();
        const std::string what = "p = " + std::to_string(shape.p) + ", n = " + std::to_string(n);
        for (std::int32_t P = 1; P <= plain.M; ++P) {
            EXPECT_TRUE(same_bits(full_box(P), want_full[P - 1])) << what << ", full, position " << P;
            EXPECT_TRUE(same_bits(capped_box(P), want_capped[P - 1])) << what << ", capped, position " << P;
        }
    }
}
