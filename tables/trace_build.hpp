// Power sums p(a,b) = tr W(a,b) of a first matrix A and a second matrix S,
// where W(a,b) is the sum of all products of a factors A and b factors S
// (W(0,0) = I, W(a,b) = A W(a-1,b) + S W(a,b-1)), so that p(a,b) is the
// coefficient of s^a t^b in tr((sA + tS)^(a+b)).
#pragma once

#include <cstdint>

#include "numeric/binary128.hpp"
#include "numeric/work_array.hpp"

enum class second_matrix_form { full, diagonal };

// Fills power_sums(a+1, b+1) = p(a,b) for every a <= first_cap, b <= second_cap
// with 1 <= a+b <= top_degree, adding into a table that the caller has
// zero-filled; nothing else is written.  A is m x m column-major; S is m x m
// (full form) or its m diagonal values (diagonal form).  degree_vectors is the
// caller's m x vector_columns array, vector_columns >= min(top_degree,
// second_cap + 1), top_degree <= first_cap + second_cap.
//
// No matrix product is formed: for one unit vector e_k at a time the vectors
// W(a,b) e_k of one total degree are raised by matrix-vector products and
// their k-th components added into the table; the top degree takes only the
// k-th components, by dot products with row k of A and of S.
void trace_build(work_array<binary128>& power_sums, work_array<binary128>& degree_vectors, const binary128* A,
                 const binary128* S, std::int32_t m, second_matrix_form form, std::int32_t first_cap,
                 std::int32_t second_cap, std::int32_t top_degree, std::int32_t vector_columns);

// The degree-one traces p(1,0) = tr A (when first_cap >= 1) and p(0,1) = tr S
// (when second_cap >= 1), each a sum from +0 in ascending order.
void degree_one_traces(work_array<binary128>& power_sums, const binary128* A, const binary128* S, std::int32_t m,
                       second_matrix_form form, std::int32_t first_cap, std::int32_t second_cap);
