// The stand-in libmwlapack.dll: DSYEV with the integers of the build's
// pointer width, answered by our Jacobi eigensolver.  A test double for
// running the modules under Wine; never a deliverable.
#include <exception>

#include "gateway/lapack.hpp"
#include "hosts/jacobi_eigenvalues.hpp"

extern "C" void LAPACK_DSYEV(const char* jobz, const char* uplo, const lapack_int* n, double* a, const lapack_int* lda,
                             double* w, double*, const lapack_int* lwork, lapack_int* info, std::size_t,
                             std::size_t) {
    const bool vectors = *jobz == 'V' || *jobz == 'v';
    const bool upper = *uplo == 'U' || *uplo == 'u';
    const lapack_int order = *n;
    const lapack_int least = order > 0 ? order : 1;
    if (!vectors && *jobz != 'N' && *jobz != 'n') *info = -1;
    else if (!upper && *uplo != 'L' && *uplo != 'l') *info = -2;
    else if (order < 0) *info = -3;
    else if (*lda < least) *info = -5;
    else if (*lwork < (3 * order - 1 > 1 ? 3 * order - 1 : 1)) *info = -8;
    else {
        try {
            *info = static_cast<lapack_int>(jacobi_eigenvalues(vectors, upper, order, a, *lda, w));
        } catch (const std::exception&) {
            *info = order + 1;  // no memory for the working copy
        }
    }
}
