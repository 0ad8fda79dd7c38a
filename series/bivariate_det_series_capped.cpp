/*
 * Converts the inputs to binary128, then fills three tables in a fixed order: power sums,
 * determinant coefficients, series, each stage reading the one before. Only the series table has
 * the full requested size; the other two stop growing once a degree passes m. The output is
 * written from the finished series table alone, so an allocation that fails here leaves out
 * untouched.
 */
#include "series/bivariate_det_series_capped.hpp"

#include <algorithm>

#include "numeric/arithmetic.hpp"
#include "series/det_inverse_sqrt_recursion.hpp"
#include "tables/det_polynomial_recursion.hpp"
#include "tables/trace_build.hpp"

// For m = 3, degree_a = 5, degree_b = 1 this gives K1 = 4, K2 = 2, T = 3, L = 2. The degree sum is
// formed in 64 bits because it could overflow before min caps it at m.
capped_series_sizes capped_sizes(std::int32_t m, std::int32_t degree_a, std::int32_t degree_b) {
    const std::int64_t total = std::int64_t{degree_a} + degree_b;
    return {std::min(degree_a, m) + 1, std::min(degree_b, m) + 1, static_cast<std::int32_t>(std::min<std::int64_t>(total, m)),
            static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{degree_b} + 1, m))};
}

void bivariate_det_series_capped(double* out, const double* A, const double* b, std::int32_t m,
                                 std::int32_t degree_a, std::int32_t degree_b) {
    if (degree_a < 0 || degree_b < 0) return;
    const capped_series_sizes size = capped_sizes(m, degree_a, degree_b);
    const std::int32_t rows = degree_a + 1, columns = degree_b + 1;

    work_array<binary128> matrix_q(m, m);
    work_array<binary128> diagonal_q(m);
    work_array<binary128> degree_vectors(m, size.L);
    work_array<binary128> power_sums(size.K1, size.K2);
    work_array<binary128> bivariate_det_coefficients(size.K1, size.K2);
    work_array<binary128> double_series_table(rows, columns);

    convert_input(matrix_q, A);
    convert_input(diagonal_q, b);

    // p(a,b) for a <= K1 - 1, b <= K2 - 1, 1 <= a + b <= T.
    power_sums.zero_fill();
    // For m = 0 the power sums stay zero and both capped tables shrink to the single entry (1,1).
    if (m >= 1)
        trace_build(power_sums, degree_vectors, matrix_q.data(), diagonal_q.data(), m, second_matrix_form::diagonal,
                    size.K1 - 1, size.K2 - 1, size.T, size.L);

    // c(a,b) of det(I - sA - t diag(b)), which has no terms beyond total degree m.
    bivariate_det_coefficients.zero_fill();
    bivariate_det_coefficients(1, 1) = 1;
    det_polynomial_recursion(bivariate_det_coefficients, power_sums, size.K1 - 1, size.K2 - 1, size.T);

    double_series_table.zero_fill();
    double_series_table(1, 1) = 1;
    det_inverse_sqrt_recursion(double_series_table, bivariate_det_coefficients, m, degree_a, degree_b);

    coefficient_output_loop(out, double_series_table, rows, columns);
}
