// Time per call of the n-matrix series routines: multivariate_det_series_full
// (kesmoral) at n = 3, p = 8, k = (5, 5, 5) and at n = 2, p = 20,
// k = (15, 15); multivariate_det_series_capped (kestrin) beside it on the same
// inputs at n = 2, p = 4, k = (30, 30) and n = 3, p = 8, k = (5, 5, 5), and the
// ratio of the two measured in one run.  Built with the tests, run by hand:
//     build/tests/bench_multivariate
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "series/multi_index.hpp"
#include "series/multivariate_det_series_capped.hpp"
#include "series/multivariate_det_series_full.hpp"

namespace {

using routine = void (*)(double*, const double*, const std::int32_t*, const std::int32_t*, std::int32_t,
                         std::int32_t);

// A fixed random p x p x n array, entries in (-1/p, 1/p), and its box.
struct problem {
    std::int32_t dims[3];
    std::vector<std::int32_t> orders;
    std::vector<double> A, out;
    std::int32_t M = 0;
    problem(std::int32_t p, std::int32_t n, std::int32_t order) : dims{p, p, n}, orders(n, order) {
        std::mt19937 generator(42);
        std::uniform_real_distribution<double> entry(-1.0 / p, 1.0 / p);
        A.resize(static_cast<std::size_t>(p) * p * n);
        for (double& x : A) x = entry(generator);
        output_length(orders.data(), n, M);
        out.resize(M);
    }
    void run(routine r) { r(out.data(), A.data(), orders.data(), dims, dims[2], M); }
};

// Arguments: n, p, order (every k_i the same).
template <routine r>
void series(benchmark::State& state) {
    problem x(static_cast<std::int32_t>(state.range(1)), static_cast<std::int32_t>(state.range(0)),
              static_cast<std::int32_t>(state.range(2)));
    for (auto _ : state) {
        x.run(r);
        benchmark::DoNotOptimize(x.out.data());
        benchmark::ClobberMemory();
    }
}

// Both routines in every iteration on the same input; the counter
// kestrin/kesmoral is the ratio of their total times.
void ratio(benchmark::State& state) {
    problem x(static_cast<std::int32_t>(state.range(1)), static_cast<std::int32_t>(state.range(0)),
              static_cast<std::int32_t>(state.range(2)));
    using clock = std::chrono::steady_clock;
    double capped = 0, full = 0;
    for (auto _ : state) {
        const auto start = clock::now();
        x.run(multivariate_det_series_capped);
        benchmark::DoNotOptimize(x.out.data());
        const auto middle = clock::now();
        x.run(multivariate_det_series_full);
        benchmark::DoNotOptimize(x.out.data());
        const auto end = clock::now();
        capped += std::chrono::duration<double>(middle - start).count();
        full += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["kestrin/kesmoral"] = capped / full;
}

}  // namespace

BENCHMARK(series<multivariate_det_series_full>)->Name("kesmoral")->Args({3, 8, 5})->Args({2, 20, 15})
    ->Args({2, 4, 30})->Unit(benchmark::kMillisecond);
BENCHMARK(series<multivariate_det_series_capped>)->Name("kestrin")->Args({2, 4, 30})->Args({3, 8, 5})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ratio)->Name("kestrin_and_kesmoral")->Args({2, 4, 30})->Args({3, 8, 5})->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
