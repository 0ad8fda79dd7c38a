#include "tables/det_polynomial_recursion.hpp"

#include <algorithm>

#include "numeric/arithmetic.hpp"

void det_polynomial_recursion(work_array<binary128>& c, const work_array<binary128>& p, std::int32_t Amax,
                              std::int32_t Bmax, std::int32_t D) {
    for (std::int32_t a = 0; a <= Amax; ++a) {
        const std::int32_t last_b = std::min(Bmax, D - a);
        for (std::int32_t b = (a == 0 ? 1 : 0); b <= last_b; ++b) {
            // Every coefficient read here is final: the rows above are complete
            // up to a column >= b, and the entries to the left come earlier.
            // The last term multiplies the entry itself, still 0, by p(0,0) = 0.
            binary128 s = 0;
            for (std::int32_t d = 0; d <= b; ++d)
                for (std::int32_t c_row = 0; c_row <= a; ++c_row)
                    s = s + c(c_row + 1, d + 1) * p(a - c_row + 1, b - d + 1);
            c(a + 1, b + 1) = negated_quotient(s, a + b);
        }
    }
}
