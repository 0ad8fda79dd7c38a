/*
 * Computes the series coefficients in binary128 and converts them to the output at the end.
 * Matrices of order 1 go straight to the closed form. Otherwise the power sums are built in graded
 * order, which the trace build relies on through the successor table, and are then moved to box
 * order for the convolution. That last pass overwrites the traces in the result column one by one,
 * reading only entries already finished.
 */
#include "series/multivariate_det_series_full.hpp"

#include <algorithm>

#include "numeric/arithmetic.hpp"
#include "series/multi_index.hpp"
#include "series/multivariate_trace_build.hpp"
#include "series/odometer_step.hpp"

void multivariate_det_series_full(double* out, const double* A, const std::int32_t* orders,
                                  const std::int32_t* input_dims, std::int32_t n, std::int32_t M) {
    work_array<binary128> box_coefficients(M);
    // The output is touched only after this returns, so an allocation failure inside it leaves out
    // unwritten.
    full_box_coefficients(box_coefficients, A, orders, input_dims, n);
    coefficient_output_loop(out, box_coefficients, M, 1);
}

void full_box_coefficients(work_array<binary128>& box_coefficients, const double* A, const std::int32_t* orders,
                           const std::int32_t* input_dims, std::int32_t n) {
    const std::int32_t p = input_dims[0];
    const auto M = static_cast<std::int32_t>(box_coefficients.size());
    work_array<binary128> matrices_q(p, p, n);
    convert_input(matrices_q, A);
    work_array<std::int32_t> index_counter(n);

    if (p == 1) {
        scalar_case(matrices_q.data(), orders, n, M, box_coefficients);
        return;
    }

    // The graded list of the whole box: bounds k, top degree S.
    work_array<std::int32_t> order_sums(n);
    for (std::int32_t j = 1; j <= n; ++j) order_sums(j) = (j == 1 ? 0 : order_sums(j - 1)) + orders[j - 1];
    const std::int32_t S = n >= 1 ? order_sums(n) : 0;
    // S rows are enough: the list is the whole box, so its length M is known without row S + 1.
    work_array<std::int32_t> T(S, n);
    T.zero_fill();
    bounded_count_table(T, orders, n, S);
    work_array<std::int32_t> output_strides(n);
    set_output_strides(output_strides, orders, n);
    work_array<std::int32_t> prefix_sums(n), list_positions(M);
    prefix_sums.zero_fill();
    // One row for each element of degree below S. When S >= 1 that is M - 1 rows, since only c = k
    // reaches degree S.
    work_array<std::int32_t> successor_rank_table(S >= 1 ? T(S, n) : 0, n);
    successor_rank_table.zero_fill();
    graded_enumeration(list_positions, successor_rank_table, prefix_sums, T, orders, order_sums.data(), n, S, M,
                       output_strides, nullptr);

    // Power sums in list order, then scattered to their box positions.
    work_array<binary128> generalized_traces(M);
    generalized_traces.zero_fill();
    work_array<std::int32_t> sizes(S - 1);
    degree_sizes(sizes, T, n, S);
    trace_build(matrices_q, p, n, orders, S, T, successor_rank_table, sizes, generalized_traces);
    {
        // The reordering is a permutation, so writing in place without a copy would destroy traces
        // not yet moved.
        work_array<binary128> scatter(M);
        std::copy(generalized_traces.data(), generalized_traces.data() + M, scatter.data());
        for (std::int32_t g = 1; g <= M; ++g) generalized_traces(list_positions(g)) = scatter(g);
    }

    std::copy(generalized_traces.data(), generalized_traces.data() + M, box_coefficients.data());
    box_coefficients(1) = 1;

    // The convolution in box order.  For each c the sub-index b runs over the
    // digits i0..n (those below the raised digit i0 are 0 in c) and keeps its
    // position; c - b sits at P + 1 - (position of b).
    for (std::int32_t j = 1; j <= n; ++j) index_counter(j) = 0;
    std::int32_t total = 0;
    // The graded walk is over, so its state array can serve as the sub-index.
    auto& b = prefix_sums;
    for (std::int32_t P = 2; P <= M; ++P) {
        const std::int32_t i0 = odometer_step(index_counter.data(), orders, n, total);
        binary128 acc = box_coefficients(P);  // tr W(c): the term of b = 0, d(0) = 1
        std::int32_t steps = 1;
        for (std::int32_t l = i0; l <= n; ++l) {
            steps = steps * (index_counter(l) + 1);
            b(l) = 0;
        }
        // Leaves out b = 0, already in acc, and b = c, which is the unknown itself. For c = (2, 1)
        // that is 3 x 2 - 2 = 4 terms; for a unit index it is none.
        steps = steps - 2;
        std::int32_t position = 1;
        for (std::int32_t step = 1; step <= steps; ++step) {
            for (std::int32_t l = i0; l <= n; ++l) {
                if (b(l) < index_counter(l)) {
                    b(l) = b(l) + 1;
                    position = position + output_strides(l);
                    break;
                }
                // Digit l is at its limit c_l, so this takes its whole share out of position
                // before the carry. The walk stops short of b = c, so the carry never runs past
                // digit n.
                position = position - index_counter(l) * output_strides(l);
                b(l) = 0;
            }
            // Positions are linear in the index, so no carry arises in c - b. With orders (2, 2),
            // c = (2, 1) is at 6 and b = (1, 1) at 5, so c - b = (1, 0) is at 6 + 1 - 5 = 2.
            acc = acc + box_coefficients(position) * generalized_traces(P + 1 - position);
        }
        box_coefficients(P) = divide_by_integer(acc, 2 * total);
    }
}
