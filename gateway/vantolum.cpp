// y = vantolum(A, m): the coefficient of t_1^m_1 ... t_K^m_K in
// det(I - sum_k t_k A_k)^(-1/2) for the K symmetric n x n matrices
// A_k = A(:,:,k), by polarization over one-matrix coefficients.  The sizes
// come from the dimension vector of A (entries 1 and 3) through the MX names
// of the build's pointer width.
#include <cstdint>
#include <limits>

#include "gateway/frame.hpp"
#include "gateway/mx.hpp"
#include "numeric/work_array.hpp"
#include "series/mixed_det_series_coefficient.hpp"

extern "C" MEX_EXPORT void MEXFUNCTION(const std::int32_t* nlhs, std::intptr_t* plhs, const std::int32_t* nrhs,
                                       const std::intptr_t* prhs) {
    pointer_width_frame call(nlhs, plhs, nrhs, prhs);
    const double* A = call.input_data(1);
    call.input_data(2);
    // The whole dimension vector of A is copied (up to 8 entries, the most
    // the frame copies); only entries 1 and 3 are used, entry 3 being 1 for a
    // matrix.
    std::int64_t input_dims[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    const bool have_dims = call.dimensions(1, input_dims, 8);
    double* y = call.create_scalar(1, 0.0);

    // n and K count in 32 bits; the n x n x K values of A read, in 64.
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    const std::int64_t n = input_dims[0], K = input_dims[2];
    std::int64_t elements = 0;
    if (!have_dims || y == nullptr || n > limit || K > limit || __builtin_mul_overflow(n * n, K, &elements)) {
        call.fail();
        return;
    }
    // A must hold the n x n x K values and m the K degrees before anything
    // is allocated for them.
    call.require(1, elements);
    call.require(2, K);
    if (!call.ready()) {
        call.fail();
        return;
    }
    try {
        // The degrees: the first K values of m, each rounded to the nearest
        // integer, halves away from zero.
        work_array<std::int32_t> degrees(K);
        if (call.integer_vector(2, static_cast<std::int32_t>(K), degrees.data()) &&
            !mixed_degrees_supported(degrees.data(), static_cast<std::int32_t>(K)))
            call.reject();
        if (!call.ready()) {
            call.fail();
            return;
        }
        mixed_det_series_coefficient(y, A, degrees.data(), static_cast<std::int32_t>(n), static_cast<std::int32_t>(K));
    } catch (...) {
        call.fail();
    }
}
