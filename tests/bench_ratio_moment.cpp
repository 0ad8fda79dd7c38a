// Time per call of the ratio-moment routines on a fixed random positive
// definite A and b in [1/2, 3/2): m = 30 with p = 3, q = 2, and m = 100 with
// p = 2, q = 2, both to tol = 1e-12.  The counter n_terms is the order of the
// last term the call took.  Built with the tests, run by hand:
//     build/tests/bench_ratio_moment
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "moments/ratio_moment_capped.hpp"

namespace {

using routine = void (*)(double*, double*, double*, const double*, const double*, std::int32_t, std::int32_t, double,
                         std::int32_t, std::int64_t);

template <routine run>
void ratio_moment(benchmark::State& state) {
    const auto m = static_cast<std::int32_t>(state.range(0));
    const auto p = static_cast<std::int32_t>(state.range(1));
    std::mt19937 generator(42);
    std::uniform_real_distribution<double> entry(-1, 1), weight(0.5, 1.5);
    std::vector<double> G(static_cast<std::size_t>(m) * m), A(G.size()), b(m);
    for (double& x : G) x = entry(generator);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j) {
            double s = i == j ? 1 : 0;
            for (int l = 0; l < m; ++l) s += G[static_cast<std::size_t>(l) * m + i] * G[static_cast<std::size_t>(l) * m + j] / m;
            A[static_cast<std::size_t>(j) * m + i] = s;
        }
    for (double& x : b) x = weight(generator);
    double value = 0, err_bound = 0, n_terms = 0;
    for (auto _ : state) {
        run(&value, &err_bound, &n_terms, A.data(), b.data(), p, 2, 1e-12, 10000, m);
        benchmark::DoNotOptimize(value);
        benchmark::ClobberMemory();
    }
    state.counters["n_terms"] = n_terms;
}

}  // namespace

BENCHMARK(ratio_moment<ratio_moment_capped>)->Name("orvenna")->Args({30, 3})->Args({100, 2})
    ->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
