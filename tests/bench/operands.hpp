// The operands of the binary128 timing programs (tests/bench_binary128.cpp
// and tests/windows/bench_binary128.cpp), the same in both layers.
#pragma once

#include <random>
#include <vector>

constexpr int bench_operand_count = 1024;

// Operands in [1/2, 2) with all 113 significand bits random (products and
// sums of them stay normal however long the chain): x = d1 + d2 * 2^-60.
template <class T>
std::vector<T> bench_operands(unsigned seed) {
    std::mt19937_64 engine(seed);
    std::uniform_real_distribution<double> leading(0.5, 2.0), trailing(0.0, 1.0);
    std::vector<T> x(bench_operand_count);
    for (T& v : x) v = T(leading(engine)) + T(trailing(engine)) * T(0x1p-60);
    return x;
}
