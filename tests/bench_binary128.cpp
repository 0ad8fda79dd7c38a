// Our binary128 beside libgcc's __float128, in one run:
//   add/<layer>, multiply/<layer>: chained (each result the next left
//     operand) and independent (y(i) = a(i) op b(i)) over 1024 operands;
//   multiply_add/<layer>: the dot-product pair s = s + a(i) * b(i);
//   kesmoraldel/<layer>: bivariate_det_series_full at m = 20, orders (20, 20);
//   sabrevo/<layer>: bivariate_det_dense at m = 20;
// the two routines compiled once against each layer (tests/bench/).  Built
// with the tests, run by hand (not a CTest test):
//     build/tests/bench_binary128
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "numeric/binary128.hpp"
#include "tests/bench/operands.hpp"

extern "C" {
// Defined in tests/bench/routines.cpp, compiled once per layer. C linkage keeps parameter types
// out of the symbol, so a signature that drifts from the definition would still link; change both
// together.
void kesmoraldel_routine_ours(double*, const double*, const double*, std::int32_t, std::int32_t, std::int32_t);
void kesmoraldel_routine_libgcc(double*, const double*, const double*, std::int32_t, std::int32_t, std::int32_t);
void sabrevo_routine_ours(double*, const double*, const double*, std::int32_t);
void sabrevo_routine_libgcc(double*, const double*, const double*, std::int32_t);
}

namespace {

constexpr int count = bench_operand_count;

// A given seed draws the same doubles for either T, so both layers work on the same values.
template <class T>
std::vector<T> operands(unsigned seed) {
    return bench_operands<T>(seed);
}

// Each addition needs the previous sum, so this times latency. The operands are positive and lie
// in [1/2, 2), so s grows to between 512 and about 2048 without cancellation.
template <class T>
void chained_add(benchmark::State& state) {
    const std::vector<T> a = operands<T>(1);
    for (auto _ : state) {
        T s = 0;
        for (int i = 0; i < count; ++i) s = s + a[i];
        benchmark::DoNotOptimize(s);
    }
    // Counts single additions, so the reported rate is per operation and not per pass over the
    // 1024 operands.
    state.SetItemsProcessed(state.iterations() * count);
}

// No sum depends on another, so the processor may overlap them and this shows throughput, unlike
// the chained form.
template <class T>
void independent_add(benchmark::State& state) {
    const std::vector<T> a = operands<T>(1), b = operands<T>(2);
    std::vector<T> y(count);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) y[i] = a[i] + b[i];
        // Exposing the buffer and then clobbering memory keeps the compiler from dropping the
        // stores to y, which nothing else reads.
        benchmark::DoNotOptimize(y.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

template <class T>
void chained_multiply(benchmark::State& state) {
    std::vector<T> a = operands<T>(3);
    // Each odd entry becomes the reciprocal of its left neighbour: with a[0] = 1.5 the product
    // runs 1, 1.5, about 1. The count is even, so every entry has a partner. The divisions come
    // before the timed loop.
    for (int i = 1; i < count; i += 2) a[i] = T(1) / a[i - 1];  // the running product stays near 1
    for (auto _ : state) {
        T p = 1;
        for (int i = 0; i < count; ++i) p = p * a[i];
        benchmark::DoNotOptimize(p);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

template <class T>
void independent_multiply(benchmark::State& state) {
    const std::vector<T> a = operands<T>(1), b = operands<T>(2);
    std::vector<T> y(count);
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) y[i] = a[i] * b[i];
        benchmark::DoNotOptimize(y.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The products are independent, but the additions chain through s. Each product lies in about
// [1/4, 4), so s ends between 256 and about 4096.
template <class T>
void multiply_add(benchmark::State& state) {
    const std::vector<T> a = operands<T>(1), b = operands<T>(2);
    for (auto _ : state) {
        T s = 0;
        for (int i = 0; i < count; ++i) s = s + a[i] * b[i];
        benchmark::DoNotOptimize(s);
    }
    // One item here is a multiplication together with its addition.
    state.SetItemsProcessed(state.iterations() * count);
}

// Entries in (-1/m, 1/m), fixed for every run.
std::vector<double> entries(std::size_t n, std::int32_t m, unsigned seed) {
    std::mt19937 generator(seed);
    // With m entries to a row, the absolute row sums stay at or below 1; for m = 20 each entry
    // lies within 0.05 of zero.
    std::uniform_real_distribution<double> entry(-1.0 / m, 1.0 / m);
    std::vector<double> x(n);
    for (double& v : x) v = entry(generator);
    return x;
}

using series_routine = void (*)(double*, const double*, const double*, std::int32_t, std::int32_t, std::int32_t);
using table_routine = void (*)(double*, const double*, const double*, std::int32_t);

// The routine is a template argument, so each layer gets its own instantiation with the same seeds
// and therefore identical inputs.
template <series_routine run>
void kesmoraldel(benchmark::State& state) {
    const std::int32_t m = 20, order = 20;
    const std::vector<double> A = entries(static_cast<std::size_t>(m) * m, m, 42), b = entries(m, m, 43);
    // Orders 0 to 20 in both variables give 21 * 21 = 441 coefficients.
    std::vector<double> out(static_cast<std::size_t>(order + 1) * (order + 1));
    for (auto _ : state) {
        run(out.data(), A.data(), b.data(), m, order, order);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

// Same scheme for two full 20 x 20 matrices; the output has 21 rows and columns, one for each
// power from 0 to m.
template <table_routine run>
void sabrevo(benchmark::State& state) {
    const std::int32_t m = 20;
    const std::vector<double> P = entries(static_cast<std::size_t>(m) * m, m, 44),
                              Q = entries(static_cast<std::size_t>(m) * m, m, 45);
    std::vector<double> out(static_cast<std::size_t>(m + 1) * (m + 1));
    for (auto _ : state) {
        run(out.data(), P.data(), Q.data(), m);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(chained_add<binary128>)->Name("add/chained/ours");
BENCHMARK(chained_add<__float128>)->Name("add/chained/libgcc");
BENCHMARK(independent_add<binary128>)->Name("add/independent/ours");
BENCHMARK(independent_add<__float128>)->Name("add/independent/libgcc");
BENCHMARK(chained_multiply<binary128>)->Name("multiply/chained/ours");
BENCHMARK(chained_multiply<__float128>)->Name("multiply/chained/libgcc");
BENCHMARK(independent_multiply<binary128>)->Name("multiply/independent/ours");
BENCHMARK(independent_multiply<__float128>)->Name("multiply/independent/libgcc");
BENCHMARK(multiply_add<binary128>)->Name("multiply_add/ours");
BENCHMARK(multiply_add<__float128>)->Name("multiply_add/libgcc");
// No item count is set for the two routines, so their figure is the time of one whole call, in
// milliseconds.
BENCHMARK(kesmoraldel<kesmoraldel_routine_ours>)->Name("kesmoraldel/m20/orders20x20/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(kesmoraldel<kesmoraldel_routine_libgcc>)->Name("kesmoraldel/m20/orders20x20/libgcc")->Unit(benchmark::kMillisecond);
BENCHMARK(sabrevo<sabrevo_routine_ours>)->Name("sabrevo/m20/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(sabrevo<sabrevo_routine_libgcc>)->Name("sabrevo/m20/libgcc")->Unit(benchmark::kMillisecond);

// Supplies main, which also reads the library's flags: --benchmark_filter=libgcc, for example,
// runs only the entries with that layer in their name.
BENCHMARK_MAIN();
