// Exact rational arithmetic for test oracles, and comparisons of doubles by
// their bits.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <string>
#include <vector>

#include "numeric/binary128.hpp"

namespace exact {

// A square matrix of rationals, column-major.
struct matrix {
    int n = 0;
    std::vector<mpq_class> a;
    explicit matrix(int order = 0) : n(order), a(static_cast<std::size_t>(order) * order) {}
    mpq_class& operator()(int i, int j) { return a[static_cast<std::size_t>(j) * n + i]; }  // 0-based
    const mpq_class& operator()(int i, int j) const { return a[static_cast<std::size_t>(j) * n + i]; }
};

matrix from_doubles(int n, const std::vector<double>& column_major);
matrix diagonal(const std::vector<double>& d);
matrix product(const matrix& x, const matrix& y);
matrix sum(const matrix& x, const matrix& y);
mpq_class trace(const matrix& x);

// p(a,b) = tr W(a,b) for 0 <= a, b <= caps; table[b * (rows) + a] with rows = first_cap + 1.
std::vector<mpq_class> power_sums(const matrix& A, const matrix& S, int first_cap, int second_cap);

// det(x), by Gaussian elimination in rationals.
mpq_class determinant(matrix x);

// The inverse of a nonsingular x, by Gauss-Jordan elimination in rationals.
matrix inverse(matrix x);

// c(a,b) = coefficient of s^a t^b in det(I - sA - tS), table[b * (n+1) + a]
// for 0 <= a, b <= n.  Found without power sums: det(I - iA - jS) at the
// integer grid 0 <= i, j <= n, then exact interpolation in each variable.
std::vector<mpq_class> det_coefficients(const matrix& A, const matrix& S);

// The first `rows` rows of that table rounded once to double, column-major
// (rows x (n+1)), as the determinant tables return it when every step is
// exact: c(0,0) = 1, a zero coefficient with 1 <= a+b <= n is -0 (the
// negated quotient of an exactly cancelling sum, which is +0), and the
// entries with a+b > n are +0.
std::vector<double> rounded_det_table(const matrix& A, const matrix& S, int rows);

// The rational rounded once to the nearest binary128, ties to even.
binary128 to_binary128(const mpq_class& x);

// The exact value of a binary128.
mpq_class of(binary128 x);

// d(i,j), the coefficient of s^i t^j in det(I - sA - tS)^(-1/2), for
// i <= degree_a, j <= degree_b; table[j * (degree_a + 1) + i].  Exact: from the
// exact power sums by 2(i+j) d(i,j) = sum over a <= i, b <= j of d(a,b) p(i-a, j-b).
std::vector<mpq_class> det_series(const matrix& A, const matrix& S, int degree_a, int degree_b);

// The rational rounded once to the nearest double, ties to even.
double to_double(const mpq_class& x);

// The exact value of a double (every double is a rational).
mpq_class of(double x);

// The exact values of doubles.
std::vector<mpq_class> of(const std::vector<double>& x);

// c_0..c_w of prod_i (1 - r_i t), truncated at degree w.
std::vector<mpq_class> root_polynomial(const std::vector<mpq_class>& roots, int w);

// d_0..d_n of prod_i (1 - p_i t)^(-q_i/2) for rational p_i and q_i: the product
// of the binomial series (1 - x)^(-a) = sum_k (a)_k / k! x^k, a = q_i/2, at
// x = p_i t, truncated at degree n.
std::vector<mpq_class> det_series(int n, const std::vector<mpq_class>& p, const std::vector<mpq_class>& q);

// Each rational rounded once to the nearest double.
std::vector<double> to_doubles(const std::vector<mpq_class>& x);

// d(c) for every multi-index 0 <= c <= orders of det(I - sum_k t_k A_k)^(-1/2)
// for the square matrices A_1..A_K of one order, in box order: c at position
// c_1 + c_2 S_2 + ... (0-based), S_1 = 1, S_(k+1) = S_k (orders_k + 1).  Exact:
// p(b), the coefficient of t^b in tr((sum_k t_k A_k)^|b|), from exact matrix
// polynomial powers, then 2|c| d(c) = sum over 0 != b <= c of p(b) d(c - b).
std::vector<mpq_class> box_det_series(const std::vector<matrix>& A, const std::vector<int>& orders);

// That box for the p x p x n array A of doubles (matrix after matrix, each
// column-major, n = the number of orders), each coefficient rounded once to
// double.
std::vector<double> rounded_box_det_series(int p, const std::vector<double>& A, const std::vector<int>& orders);

}  // namespace exact

// The 64-bit pattern of a double, so that comparisons see signed zeros and NaN payloads.
std::uint64_t bits(double x);
// Hex form of a double's bits, for messages.
std::string bits_text(double x);

// Expects got == want bit for bit, entry by entry.
void expect_bits(const std::vector<double>& got, const std::vector<double>& want, const std::string& what = "");
