/*
 * Plain scalar loops add, multiply, compare and convert in one fixed order, because each binary128
 * addition rounds and another order could change the last bits.
 */
#include "numeric/arithmetic.hpp"

#include <cfloat>
#include <cstddef>
#include <limits>

binary128 ascending_sum(const binary128* x, std::int32_t n) {
    binary128 s = 0;
    for (std::int32_t i = 0; i < n; ++i) s = s + x[i];
    return s;
}

binary128 row_dot(const binary128* matrix, std::int32_t k, const binary128* v, std::int32_t m) {
    binary128 s = 0;
    // Row k's elements lie m apart: k = 2, m = 3 reads offsets 1, 4, 7.
    for (std::int32_t l = 1; l <= m; ++l)
        s = s + matrix[static_cast<std::ptrdiff_t>(l - 1) * m + (k - 1)] * v[l - 1];
    return s;
}

void matrix_vector(binary128* y, const binary128* matrix, const binary128* v, std::int32_t m) {
    // Clearing y before v is read is why the two must not overlap.
    for (std::int32_t i = 0; i < m; ++i) y[i] = 0;
    // Each y(i) gathers its products in row_dot's order, so both give the same bits.
    for (std::int32_t l = 0; l < m; ++l) {
        const binary128* column = matrix + static_cast<std::ptrdiff_t>(l) * m;
        const binary128 factor = v[l];
        for (std::int32_t i = 0; i < m; ++i) y[i] = y[i] + column[i] * factor;
    }
}

double maximum_of(const double* x, std::int64_t n) {
    // Differs from a non-empty list of only NaN, which returns -inf.
    if (n <= 0) return -DBL_MAX;
    double running = -std::numeric_limits<double>::infinity();
    for (std::int64_t i = 0; i < n; ++i)
        if (x[i] > running) running = x[i];
    return running;
}

double minimum_of(const double* x, std::int64_t n) {
    if (n <= 0) return DBL_MAX;
    // For NaN, 3, 2 this runs +inf, 3, 2.
    double running = std::numeric_limits<double>::infinity();
    for (std::int64_t i = 0; i < n; ++i)
        if (x[i] < running) running = x[i];
    return running;
}

void convert_input(work_array<binary128>& target, const double* source) {
    for (std::ptrdiff_t e = 0; e < target.size(); ++e) target.data()[e] = to_binary128(source[e]);
}

void coefficient_output_loop(double* out, const work_array<binary128>& table, std::int32_t rows,
                             std::int32_t columns) {
    // The stride in out is rows, so with rows = 2 table(1,2) lands in out[2].
    for (std::int32_t j = 1; j <= columns; ++j)
        for (std::int32_t i = 1; i <= rows; ++i)
            out[static_cast<std::ptrdiff_t>(j - 1) * rows + (i - 1)] = to_double(table(i, j));
}
