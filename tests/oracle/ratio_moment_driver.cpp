// Calls a ratio-moment module (orvenna or orvalis) through the in-process
// host for each call read from standard input, and prints its three outputs,
// so that a script can hold them against an independent evaluation.
//
//   ratio_moment_driver <function>
//
// Input, per call: m p q tol max_order, then the m x m doubles of A
// (column-major), then the m doubles of b.  Output, per call, one line:
// value err_bound n_terms, each with 17 significant digits.
#include <cstdio>
#include <iostream>
#include <vector>

#include "hosts/test_host.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <function>\n", argv[0]);
        return 2;
    }
    const test_host::mex_entry entry = test_host::load_module(argv[1]);
    long long m;
    double p, q, tol, max_order;
    while (std::cin >> m >> p >> q >> tol >> max_order) {
        std::vector<double> A(static_cast<std::size_t>(m * m)), b(static_cast<std::size_t>(m));
        for (double& x : A) std::cin >> x;
        for (double& x : b) std::cin >> x;
        if (!std::cin) return 2;
        const auto out = test_host::call(entry, 3,
                                         {test_host::matrix(m, m, A), test_host::column(b), test_host::scalar(p),
                                          test_host::scalar(q), test_host::scalar(tol), test_host::scalar(max_order)});
        std::printf("%.17g %.17g %.17g\n", out[0].values[0], out[1].values[0], out[2].values[0]);
        if (test_host::live_arrays() != 0) return 3;
    }
    return 0;
}
