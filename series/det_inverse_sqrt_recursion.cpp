/*
 * Fills the series table in place, in an order that makes each entry draw only on finished ones:
 * d(i-a, j-b) has neither index larger and at least one smaller.
 */
#include "series/det_inverse_sqrt_recursion.hpp"

#include <algorithm>

void det_inverse_sqrt_recursion(work_array<binary128>& d, const work_array<binary128>& c, std::int32_t m,
                                std::int32_t degree_a, std::int32_t degree_b) {
    const binary128 one = 1;
    for (std::int32_t i = 0; i <= degree_a; ++i)
        for (std::int32_t j = 0; j <= degree_b; ++j) {
            if (i == 0 && j == 0) continue;
            const binary128 r = one / to_binary128(2 * (i + j));
            binary128& entry = d(i + 1, j + 1);
            for (std::int32_t b = 0; b <= std::min(j, m); ++b)
                for (std::int32_t a = (b == 0 ? 1 : 0); a <= std::min(i, m - b); ++a) {
                    // For i = j = 1, a = 1, b = 0: r = 1/4 and w = 1/4 - 1 = -3/4.
                    const binary128 w = (r * to_binary128(a + b)) - one;
                    const binary128 term = (w * c(a + 1, b + 1)) * d(i - a + 1, j - b + 1);
                    entry = entry + term;
                }
        }
}
