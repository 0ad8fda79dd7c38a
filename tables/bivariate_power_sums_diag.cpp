/*
 * Widens A and b to binary128, has trace_build accumulate the traces in that precision, then
 * writes the finished table to out.
 */
#include "tables/bivariate_power_sums_diag.hpp"

#include "numeric/arithmetic.hpp"
#include "tables/trace_build.hpp"

void bivariate_power_sums_diag(double* out, const double* A, const double* b, std::int32_t n) {
    work_array<binary128> matrix_q(n, n);
    work_array<binary128> diagonal_q(n);
    work_array<binary128> degree_vectors(n, n);
    work_array<binary128> power_sums(n + 1, n + 1);

    convert_input(matrix_q, A);
    convert_input(diagonal_q, b);

    // trace_build adds into its table, so leftover values would corrupt the sums.
    power_sums.zero_fill();
    trace_build(power_sums, degree_vectors, matrix_q.data(), diagonal_q.data(), n, second_matrix_form::diagonal, n, n,
                n, n);
    coefficient_output_loop(out, power_sums, n + 1, n + 1);
}
