// C = sabrevo(P, Q): the coefficient table of det(I - sP - tQ) for two full
// matrices; Q is read with the order m of P.
#include <cstdint>

#include "gateway/frame.hpp"
#include "gateway/mx.hpp"
#include "tables/bivariate_det_dense.hpp"

extern "C" MEX_EXPORT void MEXFUNCTION(const std::int32_t* nlhs, std::intptr_t* plhs, const std::int32_t* nrhs,
                                       const std::intptr_t* prhs) {
    gateway_frame call(nlhs, plhs, nrhs, prhs);
    const double* P = call.input_data(1);
    const double* Q = call.input_data(2);
    std::int32_t m;
    if (!call.row_count(1, m)) {
        call.create_matrix(1, 0, 0);
        return;
    }
    double* out = call.create_matrix(1, std::int64_t{m} + 1, std::int64_t{m} + 1);
    call.require(1, std::int64_t{m} * m);
    call.require(2, std::int64_t{m} * m);
    if (!call.ready()) return call.fail();
    try {
        bivariate_det_dense(out, P, Q, m);
    } catch (...) {
        call.fail();
    }
}
