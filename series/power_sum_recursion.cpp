/*
 * Alternates two steps for each k: advance the running powers in place to get a power sum, then
 * extend the series by one coefficient from all earlier ones.
 */
#include "series/power_sum_recursion.hpp"

#include "numeric/arithmetic.hpp"

binary128 power_sum_step(const binary128* roots, work_array<binary128>& running_powers, std::int32_t root_count) {
    for (std::int32_t i = 1; i <= root_count; ++i) running_powers(i) = running_powers(i) * roots[i - 1];
    return ascending_sum(running_powers.data(), root_count);
}

void series_step(work_array<binary128>& series, const work_array<binary128>& power_sums, std::int32_t k) {
    binary128 s = 0;
    // For k = 2 this is d_0 S_2 + d_1 S_1, then divided by 4.
    for (std::int32_t l = 1; l <= k; ++l) s = s + (series(l) * power_sums(k + 1 - l));
    series(k + 1) = divide_by_integer(s, 2 * k);
}

void power_sum_recursion(const binary128* roots, work_array<binary128>& running_powers, std::int32_t root_count,
                         std::int32_t K, work_array<binary128>& power_sums, work_array<binary128>& series) {
    for (std::int32_t k = 1; k <= K; ++k) {
        // Must come first, since series_step reads power_sums(k) in its first term.
        power_sums(k) = power_sum_step(roots, running_powers, root_count);
        series_step(series, power_sums, k);
    }
}
