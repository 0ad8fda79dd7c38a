#include "tables/bivariate_det_dense.hpp"

#include "numeric/arithmetic.hpp"
#include "tables/det_polynomial_recursion.hpp"
#include "tables/trace_build.hpp"

void bivariate_det_dense(double* out, const double* P, const double* Q, std::int32_t m) {
    work_array<binary128> matrix_q(m, m);
    work_array<binary128> second_matrix_q(m, m);
    work_array<binary128> degree_vectors(m, m);
    work_array<binary128> power_sums(std::int64_t{m} + 1, std::int64_t{m} + 1);
    work_array<binary128> bivariate_det_coefficients(std::int64_t{m} + 1, std::int64_t{m} + 1);

    convert_input(matrix_q, P);
    convert_input(second_matrix_q, Q);

    // Power sums p(a,b) of P and Q for 1 <= a+b <= m.
    power_sums.zero_fill();
    trace_build(power_sums, degree_vectors, matrix_q.data(), second_matrix_q.data(), m, second_matrix_form::full, m, m,
                m, m);

    // The Newton identities turn them into the coefficients of det(I - sP - tQ).
    bivariate_det_coefficients.zero_fill();
    bivariate_det_coefficients(1, 1) = 1;
    det_polynomial_recursion(bivariate_det_coefficients, power_sums, m, m, m);

    coefficient_output_loop(out, bivariate_det_coefficients, m + 1, m + 1);
}
