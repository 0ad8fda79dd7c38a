// The LAPACK routine DSYEV as the host's library provides it, for the
// eigenvalue step: MATLAB's libmwlapack.dll under Windows, whose integers
// have the pointer width (64-bit in the x86-64 build, 32-bit in the x86
// build), or Debian's LAPACK (reference or OpenBLAS) here, with 32-bit
// integers.  The build names the entry (LAPACK_DSYEV, from DSYEV_NAME in the
// top CMakeLists.txt); JOBZ and UPLO are strings of length 1, whose lengths
// follow the other arguments.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
using lapack_int = std::intptr_t;
#else
using lapack_int = std::int32_t;
#endif

#ifndef LAPACK_DSYEV
#error "LAPACK_DSYEV must name the host library's DSYEV"
#endif

extern "C" void LAPACK_DSYEV(const char* jobz, const char* uplo, const lapack_int* n, double* a, const lapack_int* lda,
                             double* w, double* work, const lapack_int* lwork, lapack_int* info,
                             std::size_t jobz_length, std::size_t uplo_length);
