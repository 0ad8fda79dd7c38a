// D = kestrindel(A, b, degree_a, degree_b): the coefficients of
// det(I - sA - t diag(b))^(-1/2) by the Euler-operator recurrence from the
// determinant polynomial.
#include <cstdint>

#include "gateway/bivariate_series_gateway.hpp"
#include "gateway/frame.hpp"
#include "gateway/mx.hpp"
#include "series/bivariate_det_series_capped.hpp"

extern "C" MEX_EXPORT void MEXFUNCTION(const std::int32_t* nlhs, std::intptr_t* plhs, const std::int32_t* nrhs,
                                       const std::intptr_t* prhs) {
    gateway_frame call(nlhs, plhs, nrhs, prhs);
    bivariate_series_arguments x;
    if (!bivariate_series_gateway(call, x)) return;
    try {
        bivariate_det_series_capped(x.out, x.A, x.b, x.m, x.degree_a, x.degree_b);
    } catch (...) {
        call.fail();
    }
}
