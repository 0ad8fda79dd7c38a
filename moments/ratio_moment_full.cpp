/*
 * Instantiates the frame's ratio_moment template with word_sum_engine as the source of the
 * coefficients, passing every argument on unchanged.
 */
#include "moments/ratio_moment_full.hpp"

#include "moments/ratio_moment_frame.hpp"
#include "moments/word_sum_engine.hpp"

void ratio_moment_full(double* value, double* err_bound, double* n_terms, const double* A, const double* b,
                       std::int32_t p, std::int32_t q, double tol, std::int32_t max_order, std::int64_t m) {
    ratio_moment<word_sum_engine>(value, err_bound, n_terms, A, b, p, q, tol, max_order, m);
}
