// The gateway sequence of D = kesmoraldel(A, b, degree_a, degree_b) and
// D = kestrindel(A, b, degree_a, degree_b).  The two functions run it step for
// step and differ only in the routine that they call afterwards.
#pragma once

#include <cstdint>
#include <limits>

#include "gateway/frame.hpp"

// What the routine is called with: the output data, the data of A and b, the
// order m of A and the two orders.
struct bivariate_series_arguments {
    double* out = nullptr;
    const double* A = nullptr;
    const double* b = nullptr;
    std::int32_t m = 0;
    std::int32_t degree_a = 0;
    std::int32_t degree_b = 0;
};

// Reads the inputs in their order (the data of A and b, the row count m of A,
// then the first double of inputs 3 and 4 as integer parameters), creates the
// (degree_a + 1) x (degree_b + 1) output and fills `arguments`.  Returns true
// when the routine is to run.  Returns false when the call is complete without
// it:
// - a negative order: the empty result, no rows for degree_a < 0 and no
//   columns for degree_b < 0, nothing computed;
// - a bad call (an input missing or too short, single or sparse; an order for
//   which degree + 1 or 2(degree_a + degree_b) leaves the 32-bit range): the
//   output holds NaN, and is 0 x 0 where no shape can be formed.
inline bool bivariate_series_gateway(gateway_frame& call, bivariate_series_arguments& arguments) {
    arguments.A = call.input_data(1);
    arguments.b = call.input_data(2);
    call.input_data(3);
    call.input_data(4);
    std::int32_t m = 0, degree_a = 0, degree_b = 0;
    const bool have_m = call.row_count(1, m);
    const bool have_a = call.integer_input(3, degree_a);
    const bool have_b = call.integer_input(4, degree_b);
    if (!have_m || !have_a || !have_b) {
        call.create_matrix(1, 0, 0);
        call.fail();
        return false;
    }

    const std::int64_t rows = std::int64_t{degree_a} + 1, columns = std::int64_t{degree_b} + 1;
    if (degree_a < 0 || degree_b < 0) {
        call.create_matrix(1, rows, columns);  // a negative extent counts as 0
        return false;
    }
    if (2 * (std::int64_t{degree_a} + degree_b) > std::numeric_limits<std::int32_t>::max()) {
        call.create_matrix(1, 0, 0);
        call.fail();
        return false;
    }

    arguments.out = call.create_matrix(1, rows, columns);
    arguments.m = m;
    arguments.degree_a = degree_a;
    arguments.degree_b = degree_b;
    call.require(1, std::int64_t{m} * m);
    call.require(2, m);
    if (!call.ready()) {
        call.fail();
        return false;
    }
    return true;
}
