// Time per call of the ratio-moment routines, orvenna's ratio_moment_capped
// and orvalis's ratio_moment_full, on a fixed random positive definite A and
// b in [1/2, 3/2): m = 30 with p = 3, q = 2, and m = 100 with p = 2, q = 2,
// both to tol = 1e-12.  The counter n_terms is the order of the last term the
// call took; orvalis_over_orvenna times both on the same inputs in each
// iteration and reports the ratio of their times.  Built with the tests, run
// by hand:
//     build/tests/bench_ratio_moment
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "moments/ratio_moment_capped.hpp"
#include "moments/ratio_moment_full.hpp"

namespace {

using routine = void (*)(double*, double*, double*, const double*, const double*, std::int32_t, std::int32_t, double,
                         std::int32_t, std::int64_t);

// The fixed inputs: A = I + G G'/m with G uniform in [-1, 1), b uniform in [1/2, 3/2).
struct inputs {
    std::vector<double> A, b;
};

inputs make_inputs(std::int32_t m) {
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
    return {A, b};
}

// Seconds of one call; n_terms receives the call's third output.
double timed_call(routine run, const inputs& x, std::int32_t p, double& n_terms) {
    double value = 0, err_bound = 0;
    const auto start = std::chrono::steady_clock::now();
    run(&value, &err_bound, &n_terms, x.A.data(), x.b.data(), p, 2, 1e-12, 10000, static_cast<std::int64_t>(x.b.size()));
    benchmark::DoNotOptimize(value);
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <routine run>
void ratio_moment(benchmark::State& state) {
    const inputs x = make_inputs(static_cast<std::int32_t>(state.range(0)));
    double n_terms = 0;
    for (auto _ : state) timed_call(run, x, static_cast<std::int32_t>(state.range(1)), n_terms);
    state.counters["n_terms"] = n_terms;
}

void orvalis_over_orvenna(benchmark::State& state) {
    const inputs x = make_inputs(static_cast<std::int32_t>(state.range(0)));
    const auto p = static_cast<std::int32_t>(state.range(1));
    double capped = 0, full = 0, n_capped = 0, n_full = 0;
    for (auto _ : state) {
        capped += timed_call(ratio_moment_capped, x, p, n_capped);
        full += timed_call(ratio_moment_full, x, p, n_full);
    }
    state.counters["orvenna_s"] = capped / static_cast<double>(state.iterations());
    state.counters["orvalis_s"] = full / static_cast<double>(state.iterations());
    state.counters["ratio"] = full / capped;
    state.counters["n_terms"] = n_full;
}

}  // namespace

BENCHMARK(ratio_moment<ratio_moment_capped>)->Name("orvenna")->Args({30, 3})->Args({100, 2})
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ratio_moment<ratio_moment_full>)->Name("orvalis")->Args({30, 3})->Args({100, 2})
    ->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(orvalis_over_orvenna)->Args({30, 3})->Args({100, 2})->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
