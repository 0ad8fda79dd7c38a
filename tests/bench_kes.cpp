// Time per call of the two roads to det(I - sA - t diag(b))^(-1/2):
// bivariate_det_series_full (kesmoraldel) and bivariate_det_series_capped
// (kestrindel), at m = 20 with orders (20, 20) and at m = 5 with orders
// (60, 60).  Built with the tests, run by hand:
//     build/tests/bench_kes
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "series/bivariate_det_series_capped.hpp"
#include "series/bivariate_det_series_full.hpp"

namespace {

using routine = void (*)(double*, const double*, const double*, std::int32_t, std::int32_t, std::int32_t);

// One call of the routine on a fixed random A (m x m) and b, entries in
// (-1/m, 1/m), with both orders equal to `order`.
template <routine run>
void series(benchmark::State& state) {
    const auto m = static_cast<std::int32_t>(state.range(0));
    const auto order = static_cast<std::int32_t>(state.range(1));
    std::mt19937 generator(42);
    std::uniform_real_distribution<double> entry(-1.0 / m, 1.0 / m);
    std::vector<double> A(static_cast<std::size_t>(m) * m), b(m);
    for (double& x : A) x = entry(generator);
    for (double& x : b) x = entry(generator);
    std::vector<double> out(static_cast<std::size_t>(order + 1) * (order + 1));
    for (auto _ : state) {
        run(out.data(), A.data(), b.data(), m, order, order);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(series<bivariate_det_series_full>)->Name("kesmoraldel")->Args({20, 20})->Args({5, 60})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(series<bivariate_det_series_capped>)->Name("kestrindel")->Args({20, 20})->Args({5, 60})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
