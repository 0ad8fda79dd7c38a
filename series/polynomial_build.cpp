#include "series/polynomial_build.hpp"

void polynomial_build(const binary128* roots, std::int32_t root_count, std::int32_t degree_bound,
                      work_array<binary128>& coefficients) {
    const std::int32_t w = degree_bound;
    if (w <= 0) return;  // no coefficient to update (a negative bound counts as 0)
    work_array<binary128>& C = coefficients;
    for (std::int32_t i = 1; i <= root_count; ++i) {
        const binary128 r = roots[i - 1];
        // c_j <- c_j - r c_{j-1} for j = 2..min(i, w), from the coefficients
        // before this root: C(l) takes C(l+1) (that is c_{j-1}), which the
        // ascending walk has not yet replaced.  Entries below l = w - i + 1
        // are still zero and stay so.
        const std::int32_t first = (w - i > 0 ? w - i : 0) + 1;
        for (std::int32_t l = first; l <= w - 1; ++l) C(l) = C(l) - (r * C(l + 1));
        // c_1 <- c_1 - r.
        C(w) = C(w) - r;
    }
}
