/*
 * Converts a double parameter to a 32-bit integer, with one sentinel for whatever does not fit.
 */
#include <cmath>
#include <limits>

#include "gateway/frame.hpp"

std::int32_t integer_parameter(double x) {
    const double rounded = std::round(x);  // halves away from zero
    // NaN fails both comparisons, so the negated form catches it before the cast, which would be
    // undefined.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}
