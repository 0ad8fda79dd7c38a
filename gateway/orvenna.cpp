// [value, err_bound, n_terms] = orvenna(A, b, p, q, tol, max_order): the
// series for E[(x'Ax)^p / (x'Bx)^q], B = diag(b), with its coefficients from
// the determinant polynomial of A and B, its truncation-error bound and the
// order of its last term.
#include <cstdint>

#include "gateway/frame.hpp"
#include "gateway/mx.hpp"
#include "gateway/ratio_moment_gateway.hpp"
#include "moments/ratio_moment_capped.hpp"

extern "C" MEX_EXPORT void MEXFUNCTION(const std::int32_t* nlhs, std::intptr_t* plhs, const std::int32_t* nrhs,
                                       const std::intptr_t* prhs) {
    pointer_width_frame call(nlhs, plhs, nrhs, prhs);
    ratio_moment_arguments x;
    if (!ratio_moment_gateway(call, x)) return;
    try {
        ratio_moment_capped(x.value, x.err_bound, x.n_terms, x.A, x.b, x.p, x.q, x.tol, x.max_order, x.m);
    } catch (...) {
        call.fail();
    }
}
