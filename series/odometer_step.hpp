// The walk over a box of multi-indices 0 <= c <= k in box order (the first
// index fastest).
#pragma once

#include <cstdint>

// One step of the odometer: for i = 1..n ascending, a digit below its limit
// is raised (c_i + 1, |c| + 1) and the step ends there; a digit at its limit
// is reset to 0 (|c| - k_i) and the next digit is tried.  Returns the index i
// (1-based) of the digit raised; every digit below i stood at its limit and
// is now 0, so a caller that keeps products over the digits updates them for
// the reset digits 1..i-1 and then for digit i, in that order.  Never taken at
// c = k.  digits and limits point at c_1 and k_1 (plain arrays of n values).
inline std::int32_t odometer_step(std::int32_t* digits, const std::int32_t* limits, std::int32_t n,
                                  std::int32_t& total) {
    for (std::int32_t i = 0; i < n; ++i) {
        if (digits[i] < limits[i]) {
            digits[i] = digits[i] + 1;
            total = total + 1;
            return i + 1;
        }
        total = total - limits[i];
        digits[i] = 0;
    }
    return n + 1;  // only at c = k, where the walk does not step
}
