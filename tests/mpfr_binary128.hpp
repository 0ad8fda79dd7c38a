// MPFR with its binary128 conversions, for tests: mpfr_set_float128 and
// mpfr_get_float128 take and give GCC's __float128, whose bytes are those of
// our binary128; the overload below takes a binary128 as it stands.
#pragma once

#include <stdint.h>  // before mpfr.h, for the intmax_t conversions

#define MPFR_WANT_FLOAT128
#define _Float128 __float128  // GCC 12's C++ knows the type only as __float128
#include <mpfr.h>
#undef _Float128

#include "numeric/binary128.hpp"

inline int mpfr_set_float128(mpfr_ptr r, binary128 x, mpfr_rnd_t rounding) {
    return mpfr_set_float128(r, static_cast<__float128>(x), rounding);
}
