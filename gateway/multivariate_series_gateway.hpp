// The gateway sequence of out = kesmoral(A, k) and out = kestrin(A, k), for a
// p x p x n array A and n orders k.  The two functions run it step for step
// and differ only in the routine that they call afterwards.
#pragma once

#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#include "gateway/frame.hpp"
#include "series/multi_index.hpp"

// What the routine is called with: the output data, the data of A, the
// orders, the first three entries of A's dimension vector (p, unused, n), n
// and the box size M.
struct multivariate_series_arguments {
    double* out = nullptr;
    const double* A = nullptr;
    std::vector<std::int32_t> orders;
    std::int32_t input_dims[3] = {0, 0, 0};
    std::int32_t n = 0;
    std::int32_t M = 0;
};

// Reads the inputs in their order (the data of A and k; the first three
// entries of A's dimension vector, p = entry 1 and n = entry 3, 1 for a
// two-dimensional A; the first n values of k as integer parameters), creates
// the M x 1 output, M = (k_1 + 1)...(k_n + 1), and fills `arguments`.  Returns
// true when the routine is to run.  Returns false when the call is complete
// without it:
// - a negative order (NaN and values beyond the 32-bit range among them): the
//   empty 0 x 1 result, nothing computed;
// - a bad call (A or k missing, single or sparse; k shorter than n values; A
//   shorter than p x p x n; a box of more than 2^31 - 1 positions, or orders
//   with 2(k_1 + ... + k_n) beyond 32 bits): the output holds NaN, and is 0 x 0
//   where no shape can be formed.
inline bool multivariate_series_gateway(gateway_frame& call, multivariate_series_arguments& arguments) {
    arguments.A = call.input_data(1);
    call.input_data(2);
    std::int64_t dims[3] = {0, 0, 0};
    bool sound = call.dimensions(1, dims, 3) && dims[0] <= std::numeric_limits<std::int32_t>::max() &&
                 dims[2] <= std::numeric_limits<std::int32_t>::max();
    if (sound) {
        for (int d = 0; d < 3; ++d) arguments.input_dims[d] = static_cast<std::int32_t>(dims[d]);
        arguments.n = arguments.input_dims[2];
        call.require(2, arguments.n);  // before the orders take memory for n values
        sound = call.ready();
    }
    if (sound) {
        try {
            arguments.orders.resize(static_cast<std::size_t>(arguments.n));
        } catch (const std::bad_alloc&) {
            sound = false;
        }
    }
    if (sound) sound = call.integer_vector(2, arguments.n, arguments.orders.data());
    if (!sound) {
        call.create_matrix(1, 0, 0);
        call.fail();
        return false;
    }

    for (std::int32_t order : arguments.orders)
        if (order < 0) {
            call.create_matrix(1, 0, 1);
            return false;
        }
    std::int64_t degree_sum = 0;
    for (std::int32_t order : arguments.orders) degree_sum += order;
    if (!output_length(arguments.orders.data(), arguments.n, arguments.M) ||
        2 * degree_sum > std::numeric_limits<std::int32_t>::max()) {
        call.create_matrix(1, 0, 0);
        call.fail();
        return false;
    }

    arguments.out = call.create_matrix(1, arguments.M, 1);
    const std::int64_t p = arguments.input_dims[0];
    std::int64_t count = 0;
    if (__builtin_mul_overflow(p * p, std::int64_t{arguments.n}, &count)) count = -1;  // more than any input holds
    call.require(1, count);
    if (!call.ready()) {
        call.fail();
        return false;
    }
    return true;
}
