// The one-variable series d_0..d_n of prod_i (1 - p_i t)^(-q_i/2), from the
// factor values p and the weights q.
#pragma once

#include <cstdint>

// Thrown when the weights need integers beyond 32 bits: a common weight that
// rounds outside -2147483648..2147483647, or a multiplier I k + (2 - I) j of
// the equal-weight recurrence that leaves that range.  The gateway turns it
// into NaN outputs.
struct outside_supported_range {};

// How the series is computed, chosen on the double weights.
enum class series_branch {
    power_sums,                   // unequal weights, m > n: the weighted power sums alone
    tail_recurrence,              // unequal weights, m <= n: power sums up to m, then the tail recurrence
    reciprocal_recurrence,        // equal weights rounding to 2: 1 / prod_i (1 - p_i t)
    polynomial_power_recurrence,  // other equal weights I: (prod_i (1 - p_i t))^(-I/2)
};

// The branch for weights q(1..m) and order n.  The weights count as equal when
// their smallest and largest values that are not NaN compare equal and q(1)
// is not NaN; common_exponent is then q(1) rounded to the nearest integer,
// halves away from zero (it is left unchanged otherwise).  Throws
// outside_supported_range when that rounded value does not fit in 32 bits.
series_branch choose_series_branch(const double* q, std::int32_t m, std::int32_t n, std::int32_t& common_exponent);

// Writes out(k+1) = d_k for k = 0..n (nothing for n < 0).  p and q hold m
// values each.  2n must fit in 32 bits.  Throws allocation_failure when a work
// array cannot be had and outside_supported_range as above; out is then not
// written.
void weighted_det_series(double* out, std::int32_t n, const double* p, const double* q, std::int32_t m);
