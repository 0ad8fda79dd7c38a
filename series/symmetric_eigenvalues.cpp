/*
 * Passes the caller's buffers straight to DSYEV, without allocating.
 */
#include "series/symmetric_eigenvalues.hpp"

void symmetric_eigenvalues(const char* jobz, lapack_int n, double* matrix_copy, double* eigenvalues,
                           double* lapack_work) {
    if (n <= 0) return;
    const lapack_int lda = n;
    // DSYEV requires at least 3n - 1.
    const lapack_int lwork = 3 * n;
    lapack_int info = 0;
    LAPACK_DSYEV(jobz, "U", &n, matrix_copy, &lda, eigenvalues, lapack_work, &lwork, &info, 1, 1);
}
