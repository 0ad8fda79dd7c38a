// T = lumivard(A, b): the power-sum table of A and diag(b).
#include <cstdint>

#include "gateway/frame.hpp"
#include "gateway/mx.hpp"
#include "tables/bivariate_power_sums_diag.hpp"

extern "C" MEX_EXPORT void MEXFUNCTION(const std::int32_t* nlhs, std::intptr_t* plhs, const std::int32_t* nrhs,
                                       const std::intptr_t* prhs) {
    gateway_frame call(nlhs, plhs, nrhs, prhs);
    const double* A = call.input_data(1);
    const double* b = call.input_data(2);
    std::int32_t n;
    if (!call.row_count(1, n)) {
        // A 0 x 0 output has no elements, so there is nothing to fill with NaN.
        call.create_matrix(1, 0, 0);
        return;
    }
    // Created before the inputs are checked, so that fail() has an output to fill.
    double* out = call.create_matrix(1, std::int64_t{n} + 1, std::int64_t{n} + 1);
    call.require(1, std::int64_t{n} * n);
    call.require(2, n);
    // A or b may be null until this test has passed.
    if (!call.ready()) return call.fail();
    try {
        bivariate_power_sums_diag(out, A, b, n);
    } catch (...) {
        call.fail();
    }
}
