/*
 * Goes from the power sums straight to the series without a determinant polynomial, so both tables
 * have the full requested size and the vector workspace grows with degree_b. The inputs are
 * converted first, trace_build then fills power_sums, and trace_convolution reads them to build
 * the series.
 */
#include "series/bivariate_det_series_full.hpp"

#include "numeric/arithmetic.hpp"
#include "series/trace_convolution.hpp"
#include "tables/trace_build.hpp"

void bivariate_det_series_full(double* out, const double* A, const double* b, std::int32_t m, std::int32_t degree_a,
                               std::int32_t degree_b) {
    if (degree_a < 0 || degree_b < 0) return;
    const std::int32_t rows = degree_a + 1, columns = degree_b + 1;

    work_array<binary128> matrix_q(m, m);
    work_array<binary128> diagonal_q(m);
    work_array<binary128> degree_vectors(m, columns);
    work_array<binary128> power_sums(rows, columns);
    work_array<binary128> double_series_table(rows, columns);

    convert_input(matrix_q, A);
    convert_input(diagonal_q, b);

    // p(a,b) for every a <= degree_a, b <= degree_b: the top degree
    // degree_a + degree_b is the single entry p(degree_a, degree_b).
    power_sums.zero_fill();
    // An empty matrix has no traces, so for m = 0 the power sums simply stay zero.
    if (m >= 1)
        trace_build(power_sums, degree_vectors, matrix_q.data(), diagonal_q.data(), m, second_matrix_form::diagonal,
                    degree_a, degree_b, degree_a + degree_b, columns);

    double_series_table.zero_fill();
    // The constant term, det(I)^(-1/2) = 1, must be in place before the convolution starts.
    double_series_table(1, 1) = 1;
    trace_convolution(double_series_table, power_sums, degree_a, degree_b);

    coefficient_output_loop(out, double_series_table, rows, columns);
}
