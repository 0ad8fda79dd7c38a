/*
 * Widens the double inputs to binary128, computes the coefficient table there and writes it out as
 * doubles.
 */
#include "tables/bivariate_det_diag.hpp"

#include "numeric/arithmetic.hpp"
#include "tables/bivariate_det_polynomial.hpp"

void bivariate_det_diag(double* out, const double* P, const double* q, std::int32_t m, std::int32_t k) {
    work_array<binary128> matrix_q(m, m);
    work_array<binary128> diagonal_q(m);
    convert_input(matrix_q, P);
    convert_input(diagonal_q, q);

    // With m = 3 and k = 1 the table is 2 x 4.
    work_array<binary128> bivariate_det_coefficients(std::int64_t{k} + 1, std::int64_t{m} + 1);
    bivariate_det_polynomial(bivariate_det_coefficients, matrix_q.data(), diagonal_q.data(), m, k);

    coefficient_output_loop(out, bivariate_det_coefficients, k + 1, m + 1);
}
