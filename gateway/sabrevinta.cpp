// C = sabrevinta(P, q, k): rows 0..min(k, m) of the coefficient table of
// det(I - sP - t diag(q)) for an m x m matrix P; a negative k (after
// rounding) gives the empty 0 x (m+1) table.
#include <algorithm>
#include <cstdint>

#include "gateway/frame.hpp"
#include "gateway/mx.hpp"
#include "tables/bivariate_det_diag.hpp"

extern "C" MEX_EXPORT void MEXFUNCTION(const std::int32_t* nlhs, std::intptr_t* plhs, const std::int32_t* nrhs,
                                       const std::intptr_t* prhs) {
    gateway_frame call(nlhs, plhs, nrhs, prhs);
    const double* P = call.input_data(1);
    const double* q = call.input_data(2);
    call.input_data(3);
    std::int32_t m, k;
    if (!call.row_count(1, m) || !call.integer_input(3, k)) {
        call.create_matrix(1, 0, 0);
        return;
    }
    k = std::min(k, m);
    if (k < 0) {
        // Nothing to compute: the empty table of m+1 columns.
        call.create_matrix(1, 0, std::int64_t{m} + 1);
        return;
    }
    double* out = call.create_matrix(1, std::int64_t{k} + 1, std::int64_t{m} + 1);
    call.require(1, std::int64_t{m} * m);
    call.require(2, m);
    if (!call.ready()) return call.fail();
    try {
        bivariate_det_diag(out, P, q, m, k);
    } catch (...) {
        call.fail();
    }
}
