/*
 * Turns doubles into rationals, carries out the matrix and series work on them without rounding,
 * and converts to double only at the end, so that a test can demand equality of bits through
 * expect_bits. Determinant coefficients come from determinants on an integer grid, undone by an
 * inverse Vandermonde matrix. The coefficients of the inverse square root come from power sums or
 * binomial series instead, and a recurrence that divides by the total degree. The rounded_
 * functions chain these steps and finish in to_double, which changes MPFR's exponent range during
 * its call and then puts it back.
 */
#include "tests/exact.hpp"

#include <gtest/gtest.h>

#include "tests/mpfr_binary128.hpp"

#include <cstdio>
#include <cstring>
#include <utility>

namespace exact {

// The entries must be finite, since a rational has no infinity or NaN.
matrix from_doubles(int n, const std::vector<double>& column_major) {
    matrix m(n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) m(i, j) = of(column_major[static_cast<std::size_t>(j) * n + i]);
    return m;
}

matrix diagonal(const std::vector<double>& d) {
    matrix m(static_cast<int>(d.size()));
    for (int i = 0; i < m.n; ++i) m(i, i) = of(d[i]);
    return m;
}

// Both operands must have the order x.n. The test on y(l, j) saves a column of rational
// multiplications for each zero, which pays for diagonal or sparse y.
matrix product(const matrix& x, const matrix& y) {
    matrix r(x.n);
    for (int j = 0; j < x.n; ++j)
        for (int l = 0; l < x.n; ++l)
            if (y(l, j) != 0)
                for (int i = 0; i < x.n; ++i) r(i, j) += x(i, l) * y(l, j);
    return r;
}

matrix sum(const matrix& x, const matrix& y) {
    matrix r(x.n);
    for (std::size_t e = 0; e < r.a.size(); ++e) r.a[e] = x.a[e] + y.a[e];
    return r;
}

mpq_class trace(const matrix& x) {
    mpq_class t = 0;
    for (int i = 0; i < x.n; ++i) t += x(i, i);
    return t;
}

// W(a,b) is the sum of all words with a factors A and b factors S. Splitting off the first factor
// gives W(a,b) = A W(a-1,b) + S W(a,b-1), so W(1,1) = AS + SA and p(1,1) = 2 tr(AS). The loops
// reach both predecessors before they are needed.
std::vector<mpq_class> power_sums(const matrix& A, const matrix& S, int first_cap, int second_cap) {
    const int rows = first_cap + 1;
    std::vector<matrix> W(static_cast<std::size_t>(rows) * (second_cap + 1), matrix(A.n));
    std::vector<mpq_class> p(W.size());
    for (int b = 0; b <= second_cap; ++b)
        for (int a = 0; a <= first_cap; ++a) {
            matrix& w = W[static_cast<std::size_t>(b) * rows + a];
            if (a == 0 && b == 0) {
                for (int i = 0; i < A.n; ++i) w(i, i) = 1;
                // p(0,0) stays 0 rather than n; the recurrence in det_series skips that term.
                continue;
            }
            matrix acc(A.n);
            if (a > 0) acc = product(A, W[static_cast<std::size_t>(b) * rows + a - 1]);
            if (b > 0) acc = sum(acc, product(S, W[static_cast<std::size_t>(b - 1) * rows + a]));
            w = acc;
            p[static_cast<std::size_t>(b) * rows + a] = trace(w);
        }
    return p;
}

// Arithmetic is exact, so the first nonzero pivot is as good as the largest. The argument is a
// copy and is destroyed by the elimination; order 0 gives 1.
mpq_class determinant(matrix x) {
    const int n = x.n;
    mpq_class det = 1;
    for (int k = 0; k < n; ++k) {
        int pivot = k;
        while (pivot < n && x(pivot, k) == 0) ++pivot;
        if (pivot == n) return 0;
        if (pivot != k) {
            for (int j = 0; j < n; ++j) std::swap(x(k, j), x(pivot, j));
            det = -det;
        }
        det *= x(k, k);
        for (int i = k + 1; i < n; ++i) {
            if (x(i, k) == 0) continue;
            const mpq_class factor = x(i, k) / x(k, k);
            for (int j = k; j < n; ++j) x(i, j) -= factor * x(k, j);
        }
    }
    return det;
}

// Needs a nonsingular x: the pivot search has no end test and relies on a nonzero entry at or
// below row k. Each row operation is applied to r as well, which starts as the identity and ends
// as the inverse.
matrix inverse(matrix x) {
    const int n = x.n;
    matrix r(n);
    for (int i = 0; i < n; ++i) r(i, i) = 1;
    for (int k = 0; k < n; ++k) {
        int pivot = k;
        while (x(pivot, k) == 0) ++pivot;
        for (int j = 0; j < n; ++j) {
            std::swap(x(k, j), x(pivot, j));
            std::swap(r(k, j), r(pivot, j));
        }
        // A copy, because x(k, k) itself becomes 1 in the loop below and later columns still need
        // the old value.
        const mpq_class scale = x(k, k);
        for (int j = 0; j < n; ++j) {
            x(k, j) /= scale;
            r(k, j) /= scale;
        }
        for (int i = 0; i < n; ++i) {
            if (i == k || x(i, k) == 0) continue;
            // Copied for the same reason: the entry becomes 0 at j = k, before the row is
            // finished.
            const mpq_class factor = x(i, k);
            for (int j = 0; j < n; ++j) {
                x(i, j) -= factor * x(k, j);
                r(i, j) -= factor * r(k, j);
            }
        }
    }
    return r;
}

// Each variable has degree at most n, so n + 1 nodes determine the polynomial. For n = 1, A = (a),
// S = (s), F has rows (1, 1-s) and (1-a, 1-a-s), and the differences taken by Vi and Vit leave C
// with rows (1, -s) and (-a, 0).
std::vector<mpq_class> det_coefficients(const matrix& A, const matrix& S) {
    const int n = A.n, size = n + 1;
    // F(i,j) = det(I - iA - jS) on the grid; F = V C V' with V(i,a) = i^a.
    matrix F(size), V(size);
    for (int i = 0; i < size; ++i) {
        // Starting at 1 makes V(0,0) = 0^0 = 1. The nodes 0..n are distinct, so V is nonsingular
        // as inverse requires.
        mpq_class power = 1;
        for (int a = 0; a < size; ++a) {
            V(i, a) = power;
            power *= i;
        }
        for (int j = 0; j < size; ++j) {
            matrix x(n);
            for (int col = 0; col < n; ++col)
                for (int row = 0; row < n; ++row)
                    x(row, col) = (row == col ? 1 : 0) - mpq_class(i) * A(row, col) - mpq_class(j) * S(row, col);
            F(i, j) = determinant(x);
        }
    }
    const matrix Vi = inverse(V);
    matrix Vit(size);
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j) Vit(i, j) = Vi(j, i);
    const matrix C = product(product(Vi, F), Vit);
    return C.a;
}

std::vector<double> rounded_det_table(const matrix& A, const matrix& S, int rows) {
    const int n = A.n;
    const std::vector<mpq_class> c = det_coefficients(A, S);
    std::vector<double> table(static_cast<std::size_t>(rows) * (n + 1), 0.0);
    for (int b = 0; b <= n; ++b)
        for (int a = 0; a < rows; ++a) {
            // The source has n + 1 entries per column and the result has rows, hence the two
            // different strides.
            const mpq_class& value = c[static_cast<std::size_t>(b) * (n + 1) + a];
            double& entry = table[static_cast<std::size_t>(b) * rows + a];
            // A rational zero has no sign, so the sign is chosen from the degree. With n = 3,
            // entry (3,1) is +0, while a zero at (1,1) is written as -0.
            if (a + b > n) entry = 0.0;
            else if (a + b == 0) entry = 1.0;
            else entry = value == 0 ? -0.0 : to_double(value);
        }
    return table;
}

binary128 to_binary128(const mpq_class& x) {
    mpfr_t r;
    mpfr_init2(r, 113);
    mpfr_set_q(r, x.get_mpq_t(), MPFR_RNDN);
    const binary128 q = mpfr_get_float128(r, MPFR_RNDN);
    mpfr_clear(r);
    return q;
}

mpq_class of(binary128 x) {
    mpfr_t r;
    // 113 bits is the full significand of a binary128, so the set does not round. x must be
    // finite.
    mpfr_init2(r, 113);
    mpfr_set_float128(r, x, MPFR_RNDN);
    mpq_class q;
    mpfr_get_q(q.get_mpq_t(), r);
    mpfr_clear(r);
    return q;
}

std::vector<mpq_class> det_series(const matrix& A, const matrix& S, int degree_a, int degree_b) {
    const int rows = degree_a + 1;
    const std::vector<mpq_class> p = power_sums(A, S, degree_a, degree_b);
    std::vector<mpq_class> d(p.size());
    auto at = [rows](int i, int j) { return static_cast<std::size_t>(j) * rows + i; };
    d[0] = 1;
    // With i outside and j inside, every d(a,b) with a <= i, b <= j other than d(i,j) is already
    // final. For 1 x 1 matrices (a) and (s), d(1,1) = (2as + as/2 + as/2) / 4 = 3as/4.
    for (int i = 0; i <= degree_a; ++i)
        for (int j = 0; j <= degree_b; ++j) {
            if (i == 0 && j == 0) continue;
            mpq_class s = 0;
            for (int b = 0; b <= j; ++b)
                for (int a = 0; a <= i; ++a)
                    if (a != i || b != j) s += d[at(a, b)] * p[at(i - a, j - b)];
            d[at(i, j)] = s / (2 * (i + j));
        }
    return d;
}

double to_double(const mpq_class& x) {
    // Round once at 53 bits in the exponent range of doubles, so that results
    // in the subnormal range or beyond the largest double round as a double does.
    const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    // MPFR significands lie in [1/2, 1), so the smallest subnormal 2^-1074 has exponent -1073 and
    // the largest double has exponent 1024.
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_t r;
    mpfr_init2(r, 53);
    const int inexact = mpfr_set_q(r, x.get_mpq_t(), MPFR_RNDN);
    // The ternary value tells mpfr_subnormalize which way the first rounding went, which prevents
    // a double rounding. A value just below 1.5 * 2^-1074 becomes exactly that tie at 53 bits, yet
    // still ends as 2^-1074 and not 2^-1073.
    mpfr_subnormalize(r, mpfr_check_range(r, inexact, MPFR_RNDN), MPFR_RNDN);
    const double d = mpfr_get_d(r, MPFR_RNDN);
    mpfr_clear(r);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    return d;
}

mpq_class of(double x) {
    mpq_class q;
    q = x;  // exact
    return q;
}

std::vector<mpq_class> of(const std::vector<double>& x) {
    std::vector<mpq_class> r;
    for (double v : x) r.push_back(of(v));
    return r;
}

// Multiplies in one factor at a time, in place. j runs downwards so that c[j - 1] still belongs to
// the previous product; upwards, a root would enter more than once. Roots 2 and 3 with w = 2 give
// (1, -2, 0), then (1, -5, 6).
std::vector<mpq_class> root_polynomial(const std::vector<mpq_class>& roots, int w) {
    std::vector<mpq_class> c(static_cast<std::size_t>(w) + 1);
    c[0] = 1;
    for (const mpq_class& r : roots)
        for (int j = w; j >= 1; --j) c[j] -= r * c[j - 1];
    return c;
}

std::vector<mpq_class> det_series(int n, const std::vector<mpq_class>& p, const std::vector<mpq_class>& q) {
    std::vector<mpq_class> d(static_cast<std::size_t>(n) + 1);
    d[0] = 1;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const mpq_class a = q[i] / 2;
        std::vector<mpq_class> factor(d.size());  // coefficients of (1 - p_i t)^(-a)
        factor[0] = 1;
        // Each term follows from the last by (a + k - 1) / k * p_i. For q_i = 1 this gives 1,
        // p_i/2, 3 p_i^2/8; for q_i = -2 it stops by itself after 1 - p_i t.
        for (int k = 1; k <= n; ++k) factor[k] = factor[k - 1] * (a + (k - 1)) / k * p[i];
        std::vector<mpq_class> product(d.size());
        for (int k = 0; k <= n; ++k)
            for (int l = 0; l <= k; ++l) product[k] += d[l] * factor[k - l];
        d = product;
    }
    return d;
}

std::vector<double> to_doubles(const std::vector<mpq_class>& x) {
    std::vector<double> r;
    for (const mpq_class& v : x) r.push_back(to_double(v));
    return r;
}

std::vector<mpq_class> box_det_series(const std::vector<matrix>& A, const std::vector<int>& orders) {
    const int K = static_cast<int>(orders.size());
    const int n = A.empty() ? 0 : A[0].n;
    // Positions are mixed-radix numbers with digit k in 0..orders[k]. Orders (2, 1) give strides
    // 1, 3 and size 6, and position 5 has digits (2, 1).
    std::vector<std::size_t> stride(K + 1, 1);
    for (int k = 0; k < K; ++k) stride[k + 1] = stride[k] * static_cast<std::size_t>(orders[k] + 1);
    const std::size_t size = stride[K];
    auto digit = [&](std::size_t position, int k) { return static_cast<int>(position / stride[k] % (orders[k] + 1)); };
    auto degree = [&](std::size_t position) {
        int total = 0;
        for (int k = 0; k < K; ++k) total += digit(position, k);
        return total;
    };

    // power(i, j) is a polynomial over the box; power = M(t)^r, r = 0, 1, ...
    std::vector<std::vector<mpq_class>> power(static_cast<std::size_t>(n) * n, std::vector<mpq_class>(size));
    for (int i = 0; i < n; ++i) power[static_cast<std::size_t>(i) * n + i][0] = 1;
    std::vector<mpq_class> p(size);
    // No multi-index in the box has a larger total degree, so higher powers of M add nothing to p.
    int top = 0;
    for (int k = 0; k < K; ++k) top += orders[k];
    for (int r = 1; r <= top; ++r) {
        std::vector<std::vector<mpq_class>> next(static_cast<std::size_t>(n) * n, std::vector<mpq_class>(size));
        for (std::size_t c = 0; c < size; ++c) {
            // M^(r-1) is homogeneous of degree r - 1, so its other coefficients are zero.
            if (degree(c) != r - 1) continue;
            for (int k = 0; k < K; ++k) {
                // At the cap, adding the stride would carry into the next digit. Dropping the term
                // loses nothing, since degrees only grow and it could not return to the box.
                if (digit(c, k) == orders[k]) continue;
                const std::size_t up = c + stride[k];
                for (int i = 0; i < n; ++i)
                    for (int l = 0; l < n; ++l) {
                        const mpq_class& x = power[static_cast<std::size_t>(l) * n + i][c];
                        if (x == 0) continue;
                        for (int j = 0; j < n; ++j) next[static_cast<std::size_t>(j) * n + i][up] += x * A[k](l, j);
                    }
            }
        }
        power.swap(next);
        for (std::size_t c = 0; c < size; ++c)
            if (degree(c) == r)
                for (int i = 0; i < n; ++i) p[c] += power[static_cast<std::size_t>(i) * n + i][c];
    }

    std::vector<mpq_class> d(size);
    d[0] = 1;
    for (std::size_t c = 1; c < size; ++c) {
        mpq_class s = 0;
        // A multi-index componentwise below c also has a position of at most c, so this range
        // misses none. The digit test rejects the rest: with orders (2, 1), b = 1 is (1, 0) and is
        // not below c = 3, which is (0, 1). Once it passes, c - b subtracts digit by digit without
        // a borrow.
        for (std::size_t b = 1; b <= c; ++b) {
            bool below = true;
            for (int k = 0; k < K && below; ++k) below = digit(b, k) <= digit(c, k);
            if (below) s += p[b] * d[c - b];
        }
        d[c] = s / (2 * degree(c));
    }
    return d;
}

std::vector<double> rounded_box_det_series(int p, const std::vector<double>& A, const std::vector<int>& orders) {
    const std::size_t size = static_cast<std::size_t>(p) * p;
    std::vector<matrix> matrices;
    for (std::size_t j = 0; j < orders.size(); ++j)
        matrices.push_back(from_doubles(p, std::vector<double>(A.begin() + static_cast<std::ptrdiff_t>(j * size),
                                                               A.begin() + static_cast<std::ptrdiff_t>((j + 1) * size))));
    return to_doubles(box_det_series(matrices, orders));
}

}  // namespace exact

std::uint64_t bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

std::string bits_text(double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g [%016llx]", x, static_cast<unsigned long long>(bits(x)));
    return text;
}

void expect_bits(const std::vector<double>& got, const std::vector<double>& want, const std::string& what) {
    // On unequal lengths this leaves the function before the loop can index past the shorter
    // vector; the calling test itself goes on.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(bits(got[i]), bits(want[i])) << what << " entry " << i << ": got " << bits_text(got[i]) << ", want "
                                               << bits_text(want[i]);
}

