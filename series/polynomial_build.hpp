// The truncated polynomial prod_i (1 - r_i t) from its roots.
#pragma once

#include <cstdint>

#include "numeric/binary128.hpp"
#include "numeric/work_array.hpp"

// Multiplies the roots r(1..root_count), in the order given, into the
// coefficients c_1..c_w of prod_i (1 - r_i t) truncated at degree w.  The
// coefficients are stored reversed: coefficients(w+1-j) holds c_j
// (c_0 = 1 is not stored).  The caller passes w zero-filled entries.  The
// order of the roots fixes the last bits of the coefficients.
void polynomial_build(const binary128* roots, std::int32_t root_count, std::int32_t degree_bound,
                      work_array<binary128>& coefficients);
