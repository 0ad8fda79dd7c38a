// d = tarnisk(n, p, q): d(k+1) = coefficient of t^k in
// prod_i (1 - p_i t)^(-q_i/2), k = 0..n.
#include <cstdint>
#include <limits>

#include "gateway/frame.hpp"
#include "gateway/mx.hpp"
#include "series/weighted_det_series.hpp"

extern "C" MEX_EXPORT void MEXFUNCTION(const std::int32_t* nlhs, std::intptr_t* plhs, const std::int32_t* nrhs,
                                       const std::intptr_t* prhs) {
    gateway_frame call(nlhs, plhs, nrhs, prhs);
    call.input_data(1);
    const double* p = call.input_data(2);
    const double* q = call.input_data(3);
    std::int32_t m, n;
    if (!call.row_count(2, m) || !call.integer_input(1, n)) {
        call.create_matrix(1, 0, 0);
        return call.fail();
    }
    double* out = call.create_matrix(1, std::int64_t{n} + 1, 1);
    call.require(2, m);
    call.require(3, m);
    // The order must leave 2n within 32 bits.
    if (2 * std::int64_t{n} > std::numeric_limits<std::int32_t>::max()) call.reject();
    if (!call.ready()) return call.fail();
    try {
        weighted_det_series(out, n, p, q, m);
    } catch (...) {
        call.fail();
    }
}
