// The eigenvalue step: the eigenvalues (and, where asked, the eigenvectors)
// of a real symmetric double matrix through the host library's DSYEV.
#pragma once

#include "gateway/lapack.hpp"

// The eigenvalues of the symmetric n x n matrix held in matrix_copy
// (column-major, leading dimension n; only the upper triangle with the
// diagonal is read) into eigenvalues(1..n), ascending, as DSYEV returns them.
// jobz is "N" (eigenvalues only) or "V" (matrix_copy then holds the
// orthonormal eigenvectors, column j belonging to eigenvalue j; otherwise it
// is left overwritten).  lapack_work holds 3n doubles.  DSYEV's status is not
// read.  A matrix of order 0 has no eigenvalues: DSYEV is not called, since
// the library rejects a leading dimension of 0 (Debian's LAPACK stops the
// process there).
void symmetric_eigenvalues(const char* jobz, lapack_int n, double* matrix_copy, double* eigenvalues,
                           double* lapack_work);
