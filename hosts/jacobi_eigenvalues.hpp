// A small symmetric eigensolver by cyclic Jacobi rotations: the test double
// behind the stand-in libmwlapack.dll under Wine.  Only + - * / and the
// square root of doubles, in a fixed order, so that it gives the same bits in
// the x86 and the x86-64 build.  Never part of a deliverable.
#pragma once

#include <cstdint>

// The eigenvalues of the symmetric n x n matrix held in one triangle of a
// (column-major, leading dimension lda; the upper triangle when upper is
// true) into w(1..n) in ascending order.  When vectors is true, a receives
// orthonormal eigenvectors, column j belonging to w(j); otherwise a is left
// overwritten.  Returns 0, or the number of off-diagonal entries not yet
// negligible when the sweeps ran out (a NaN input, for example).
std::int64_t jacobi_eigenvalues(bool vectors, bool upper, std::int64_t n, double* a, std::int64_t lda, double* w);
