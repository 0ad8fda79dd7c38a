// The gateway sequence of [value, err_bound, n_terms] = orvalis(A, b, p, q,
// tol, max_order) and of orvenna with the same arguments.  The two functions
// run it step for step and differ only in the routine that they call
// afterwards.  Sizes and copies go through the names of the build's pointer
// width (pointer_width_frame).
#pragma once

#include <cstdint>

#include "gateway/frame.hpp"

// What the routine is called with: the three output data, the data of A and
// b, the integer parameters p, q and max_order, tol as given, and the order m
// of A.
struct ratio_moment_arguments {
    double* value = nullptr;
    double* err_bound = nullptr;
    double* n_terms = nullptr;
    const double* A = nullptr;
    const double* b = nullptr;
    std::int32_t p = 0;
    std::int32_t q = 0;
    double tol = 0;
    std::int32_t max_order = 0;
    std::int64_t m = 0;
};

// Takes the data addresses of inputs 1..6, creates the three 1 x 1 outputs,
// then reads the row count m of A, p, q (inputs 3 and 4, integer
// parameters), tol (input 5, not rounded) and max_order (input 6, an integer
// parameter), and fills `arguments`.  Returns true when the routine is to
// run; false, with NaN in every output, when an input is missing, single or
// sparse, A holds fewer than m x m doubles or b fewer than m, or m is out of
// range.
inline bool ratio_moment_gateway(pointer_width_frame& call, ratio_moment_arguments& arguments) {
    arguments.A = call.input_data(1);
    arguments.b = call.input_data(2);
    for (int k = 3; k <= 6; ++k) call.input_data(k);
    double* outputs[3];
    call.create_scalars(3, 0, outputs);
    arguments.value = outputs[0];
    arguments.err_bound = outputs[1];
    arguments.n_terms = outputs[2];

    std::int32_t m = 0;
    const bool have_m = call.row_count(1, m);
    const bool have_p = call.integer_input(3, arguments.p);
    const bool have_q = call.integer_input(4, arguments.q);
    const bool have_tol = call.double_input(5, arguments.tol);
    const bool have_max_order = call.integer_input(6, arguments.max_order);
    if (have_m && have_p && have_q && have_tol && have_max_order) {
        arguments.m = m;
        call.require(1, std::int64_t{m} * m);
        call.require(2, m);
    } else {
        call.reject();
    }
    if (!call.ready()) {
        call.fail();
        return false;
    }
    return true;
}
