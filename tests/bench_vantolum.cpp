// Time per call of vantolum's routine, mixed_det_series_coefficient, at
// n = 10, K = 3, degrees (4, 4, 4): 125 lattice points, of which 62 are
// evaluated, each with one DSYEV on a 10 x 10 matrix and the one-matrix
// recurrence to order 12.  The counter "eigenvalue_steps" is the number of
// DSYEV calls per routine call, counted at the library entry itself (the
// link wraps it).  Built with the tests, run by hand:
//     build/tests/bench_vantolum
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "gateway/lapack.hpp"
#include "series/mixed_det_series_coefficient.hpp"

namespace {
std::int64_t dsyev_calls = 0;
}

// Every DSYEV call of the routine lands here first (-Wl,--wrap).
extern "C" void __real_dsyev_(const char*, const char*, const lapack_int*, double*, const lapack_int*, double*,
                              double*, const lapack_int*, lapack_int*, std::size_t, std::size_t);
extern "C" void __wrap_dsyev_(const char* jobz, const char* uplo, const lapack_int* n, double* a,
                              const lapack_int* lda, double* w, double* work, const lapack_int* lwork,
                              lapack_int* info, std::size_t jobz_length, std::size_t uplo_length) {
    ++dsyev_calls;
    __real_dsyev_(jobz, uplo, n, a, lda, w, work, lwork, info, jobz_length, uplo_length);
}

namespace {

// K random symmetric n x n matrices with entries in (-1/n, 1/n).
void mixed_coefficient(benchmark::State& state) {
    const std::int32_t n = 10, K = 3;
    const std::vector<std::int32_t> degrees = {4, 4, 4};
    std::mt19937 generator(42);
    std::uniform_real_distribution<double> entry(-1.0 / n, 1.0 / n);
    std::vector<double> A(static_cast<std::size_t>(n) * n * K);
    for (std::int32_t k = 0; k < K; ++k)
        for (std::int32_t j = 0; j < n; ++j)
            for (std::int32_t i = 0; i <= j; ++i)
                A[(k * n + j) * n + i] = A[(k * n + i) * n + j] = entry(generator);
    double y = 0;
    dsyev_calls = 0;
    for (auto _ : state) {
        mixed_det_series_coefficient(&y, A.data(), degrees.data(), n, K);
        benchmark::DoNotOptimize(y);
    }
    state.counters["eigenvalue_steps"] =
        benchmark::Counter(static_cast<double>(dsyev_calls) / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(mixed_coefficient)->Name("vantolum/n=10/K=3/m=(4,4,4)")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
