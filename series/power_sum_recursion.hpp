// The series of prod_i (1 - r_i t)^(-u_i/2) from the weighted power sums
// S_k = sum_i u_i r_i^k of its roots.
#pragma once

#include <cstdint>

#include "numeric/binary128.hpp"
#include "numeric/work_array.hpp"

// For k = 1..K: the running powers step once (running_powers(i) times r_i),
// power_sums(k) = S_k is their sum, and series(k+1) = d_k.  On entry
// running_powers(1..root_count) holds the weights u_i (ones for unit weights)
// and series(1) = d_0 = 1; power_sums has at least K entries, series at
// least K+1.  2K must fit in 32 bits.
void power_sum_recursion(const binary128* roots, work_array<binary128>& running_powers, std::int32_t root_count,
                         std::int32_t K, work_array<binary128>& power_sums, work_array<binary128>& series);

// One power step: running_powers(i) = running_powers(i) x r_i for i
// ascending, then the sum (((+0 + P_1) + P_2) + ...) + P_R, returned.
binary128 power_sum_step(const binary128* roots, work_array<binary128>& running_powers, std::int32_t root_count);

// d_k = s / 2k with s = sum over l = 1..k ascending, from +0, of
// d_{l-1} x S_{k+1-l}: series(k+1) from series(1..k) and power_sums(1..k).
void series_step(work_array<binary128>& series, const work_array<binary128>& power_sums, std::int32_t k);
