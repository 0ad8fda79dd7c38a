#include "tests/exact.hpp"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cstdio>
#include <cstring>

namespace exact {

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

std::vector<mpq_class> power_sums(const matrix& A, const matrix& S, int first_cap, int second_cap) {
    const int rows = first_cap + 1;
    std::vector<matrix> W(static_cast<std::size_t>(rows) * (second_cap + 1), matrix(A.n));
    std::vector<mpq_class> p(W.size());
    for (int b = 0; b <= second_cap; ++b)
        for (int a = 0; a <= first_cap; ++a) {
            matrix& w = W[static_cast<std::size_t>(b) * rows + a];
            if (a == 0 && b == 0) {
                for (int i = 0; i < A.n; ++i) w(i, i) = 1;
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

double to_double(const mpq_class& x) {
    mpfr_t r;
    mpfr_init2(r, 53);
    mpfr_set_q(r, x.get_mpq_t(), MPFR_RNDN);
    const double d = mpfr_get_d(r, MPFR_RNDN);
    mpfr_clear(r);
    return d;
}

mpq_class of(double x) {
    mpq_class q;
    q = x;  // exact
    return q;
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
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(bits(got[i]), bits(want[i])) << what << " entry " << i << ": got " << bits_text(got[i]) << ", want "
                                               << bits_text(want[i]);
}
