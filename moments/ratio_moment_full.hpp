// [value, err_bound, n_terms] = orvalis(A, b, p, q, tol, max_order): the
// ratio-moment series with its coefficients from traces of word sums.
#pragma once

#include <cstdint>

// The frame of ratio_moment_frame.hpp with word_sum_engine: writes value,
// err_bound and n_terms.  Throws allocation_failure when a work array cannot
// be had (its tables grow with max_order).
void ratio_moment_full(double* value, double* err_bound, double* n_terms, const double* A, const double* b,
                       std::int32_t p, std::int32_t q, double tol, std::int32_t max_order, std::int64_t m);
