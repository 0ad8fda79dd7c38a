// Power sums tr W(b) of n matrices A_1..A_n of order p for every element b of
// a graded list (series/multi_index.hpp), where W(b) is the sum of all
// products with b_i factors A_i (W(0) = I).
//
// No product of matrices is formed.  For one column index col at a time the
// vectors W(b) e_col of one total degree are raised to the next through
// W(b) e_col = sum over the j with b_j >= 1 of A_j (W(b - e_j) e_col), guided
// by the successor_rank_table, and their col-th components are added into the
// traces, tr W(b) = sum over col of the col-th component of W(b) e_col.  The
// top degree takes only those components, each as a dot product with row col
// of A_j.
#pragma once

#include <cstdint>

#include "numeric/binary128.hpp"
#include "numeric/work_array.hpp"

// generalized_traces(g) = tr W(b_g) for every element g of the list of bounds
// K (n of them) and top degree L, in list order; the caller zero-fills it, and
// entry 1 (b = 0) stays 0.  matrices holds A_j(i, l) at entry (i, l, j).  T is
// the bounded_count_table (at least L rows), I the successor_rank_table (rows
// 1..T(L, n)), sizes the degree_sizes (entries 1..L-1).  In this order:
//   1. degree 1: the entry of e_j is ((+0 + A_j(1,1)) + A_j(2,2)) + .. + A_j(p,p);
//   2. for col = 1..p (only when L >= 2): the vectors of degree 1 are the
//      columns col of the A_j; for d = 2..L-1, every target vector of degree d
//      starts at +0 and receives A_j (vector of b) for j ascending (outer) over
//      the elements b of degree d-1 (inner, list order) whose successor
//      b + e_j it is, each product column-oriented from +0 and then added
//      entry by entry; then the col-th component of each vector of degree d is
//      added to its trace; at degree L, for j ascending (outer) and the
//      elements of degree L-1 (inner), the dot product of row col of A_j with
//      the element's vector is added to the successor's trace.
void trace_build(const work_array<binary128>& matrices, std::int32_t p, std::int32_t n, const std::int32_t* K,
                 std::int32_t L, const work_array<std::int32_t>& T, const work_array<std::int32_t>& I,
                 const work_array<std::int32_t>& sizes, work_array<binary128>& generalized_traces);
