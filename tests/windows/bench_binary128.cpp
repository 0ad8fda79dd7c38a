// Our binary128 beside libgcc's __float128 in one Windows build, run by hand
// under Wine (not a CTest test):
//     wine build/windows/stand-ins/x86/bench_binary128.exe   (and .../x64/...)
// The Linux benchmark (tests/bench_binary128.cpp) does the same with Google
// Benchmark, which the MinGW builds do not have; this one times with the
// steady clock and prints, for each case, the median, the fastest and the
// slowest of several repetitions (Wine timings are noisy):
//   add, multiply: chained (each result the next left operand) and
//     independent (y(i) = a(i) op b(i)) over 1024 operands, ns per operation;
//   multiply_add: the dot-product pair s = s + a(i) * b(i), ns per pair;
//   kesmoraldel: bivariate_det_series_full at m = 20, orders (20, 20), ms;
//   sabrevo: bivariate_det_dense at m = 20, ms;
// the two routines compiled once against each layer (the libgcc one in
// bench_routines_libgcc.dll, from tests/bench/).
//
// Measured with it on 32-bit x86 (this machine, -O2 and -O3, -msse2
// -mfpmath=sse): the 64 x 64 -> 128-bit products done with SSE2's pmuludq
// (two 32 x 32-bit products an instruction) made a multiply about 20 % faster
// but both routines only 10-12 % faster; all 16 partial products of the
// significands in SSE2 with column sums, and the 128-bit integer held in an
// SSE2 register for the other wide steps, were slower than the general
// registers.  The 32-bit path keeps its 32-bit pieces in general registers.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "numeric/binary128.hpp"
#include "tests/bench/operands.hpp"
#include "series/bivariate_det_series_full.hpp"
#include "tables/bivariate_det_dense.hpp"

extern "C" {
void kesmoraldel_routine_libgcc(double*, const double*, const double*, std::int32_t, std::int32_t, std::int32_t);
void sabrevo_routine_libgcc(double*, const double*, const double*, std::int32_t);
}

namespace {

constexpr int count = bench_operand_count;

template <class T>
std::vector<T> operands(unsigned seed) {
    return bench_operands<T>(seed);
}

// Runs f once to warm up, then repetitions times, each time scaled by unit.
template <class F>
void report(const char* name, int repetitions, double unit, const char* unit_name, F f) {
    f();
    std::vector<double> times;
    for (int r = 0; r < repetitions; ++r) {
        const auto start = std::chrono::steady_clock::now();
        f();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        times.push_back(elapsed.count() / unit);
    }
    std::sort(times.begin(), times.end());
    std::printf("%-36s median %9.2f  min %9.2f  max %9.2f %s\n", name, times[times.size() / 2], times.front(),
                times.back(), unit_name);
    std::fflush(stdout);
}

template <class T>
void keep(const T& x) {
    asm volatile("" : : "g"(&x) : "memory");
}

template <class T>
void operations(const char* layer) {
    const std::vector<T> a = operands<T>(1), b = operands<T>(2);
    std::vector<T> c = operands<T>(3), y(count);
    for (int i = 1; i < count; i += 2) c[i] = T(1) / c[i - 1];  // the running product stays near 1
    constexpr int rounds = 2000, repetitions = 15;
    const double ns = 1e-9 * count * rounds;
    char name[64];
    std::snprintf(name, sizeof name, "add/chained/%s", layer);
    report(name, repetitions, ns, "ns", [&] {
        for (int k = 0; k < rounds; ++k) {
            T s = 0;
            for (int i = 0; i < count; ++i) s = s + a[i];
            keep(s);
        }
    });
    std::snprintf(name, sizeof name, "add/independent/%s", layer);
    report(name, repetitions, ns, "ns", [&] {
        for (int k = 0; k < rounds; ++k) {
            for (int i = 0; i < count; ++i) y[i] = a[i] + b[i];
            keep(y);
        }
    });
    std::snprintf(name, sizeof name, "multiply/chained/%s", layer);
    report(name, repetitions, ns, "ns", [&] {
        for (int k = 0; k < rounds; ++k) {
            T p = 1;
            for (int i = 0; i < count; ++i) p = p * c[i];
            keep(p);
        }
    });
    std::snprintf(name, sizeof name, "multiply/independent/%s", layer);
    report(name, repetitions, ns, "ns", [&] {
        for (int k = 0; k < rounds; ++k) {
            for (int i = 0; i < count; ++i) y[i] = a[i] * b[i];
            keep(y);
        }
    });
    std::snprintf(name, sizeof name, "multiply_add/%s", layer);
    report(name, repetitions, ns, "ns", [&] {
        for (int k = 0; k < rounds; ++k) {
            T s = 0;
            for (int i = 0; i < count; ++i) s = s + a[i] * b[i];
            keep(s);
        }
    });
}

// Entries in (-1/m, 1/m), fixed for every run.
std::vector<double> entries(std::size_t n, std::int32_t m, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> entry(-1.0 / m, 1.0 / m);
    std::vector<double> x(n);
    for (double& v : x) v = entry(generator);
    return x;
}

}  // namespace

int main() {
    operations<binary128>("ours");
    operations<__float128>("libgcc");

    const std::int32_t m = 20, order = 20;
    const std::vector<double> A = entries(static_cast<std::size_t>(m) * m, m, 42), b = entries(m, m, 43);
    const std::vector<double> P = entries(static_cast<std::size_t>(m) * m, m, 44),
                              Q = entries(static_cast<std::size_t>(m) * m, m, 45);
    std::vector<double> out(static_cast<std::size_t>(order + 1) * (order + 1)), table((m + 1) * (m + 1));
    constexpr int repetitions = 9;
    report("kesmoraldel/m20/orders20x20/ours", repetitions, 1e-3, "ms",
           [&] { bivariate_det_series_full(out.data(), A.data(), b.data(), m, order, order); });
    report("kesmoraldel/m20/orders20x20/libgcc", repetitions, 1e-3, "ms",
           [&] { kesmoraldel_routine_libgcc(out.data(), A.data(), b.data(), m, order, order); });
    report("sabrevo/m20/ours", repetitions, 1e-3, "ms", [&] { bivariate_det_dense(table.data(), P.data(), Q.data(), m); });
    report("sabrevo/m20/libgcc", repetitions, 1e-3, "ms",
           [&] { sabrevo_routine_libgcc(table.data(), P.data(), Q.data(), m); });
}
