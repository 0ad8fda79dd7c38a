// out = kesmoral(A, k): every coefficient of det(I - t_1 A_1 - ... - t_n A_n)^(-1/2)
// over the box 0 <= c <= k, by the convolution recurrence from power sums.
#include <cstdint>

#include "gateway/frame.hpp"
#include "gateway/multivariate_series_gateway.hpp"
#include "gateway/mx.hpp"
#include "series/multivariate_det_series_full.hpp"

extern "C" MEX_EXPORT void MEXFUNCTION(const std::int32_t* nlhs, std::intptr_t* plhs, const std::int32_t* nrhs,
                                       const std::intptr_t* prhs) {
    gateway_frame call(nlhs, plhs, nrhs, prhs);
    multivariate_series_arguments x;
    if (!multivariate_series_gateway(call, x)) return;
    try {
        multivariate_det_series_full(x.out, x.A, x.orders.data(), x.input_dims, x.n, x.M);
    } catch (...) {
        call.fail();
    }
}
