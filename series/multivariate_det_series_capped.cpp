#include "series/multivariate_det_series_capped.hpp"

#include <algorithm>

#include "numeric/arithmetic.hpp"
#include "numeric/work_array.hpp"
#include "series/multi_index.hpp"
#include "series/multivariate_trace_build.hpp"
#include "series/odometer_step.hpp"

namespace {

using path = capped_series_record::path;

// The term of list element b (degree |b|, determinant coefficient U(b)) in
// the Euler-operator sum of the entry c of degree |c| > p:
// (d(c - b) x U(b)) x ((|b| / 2|c|) - 1).
binary128 euler_term(binary128 d_of_difference, binary128 U_of_b, std::int32_t degree_b, std::int32_t degree_c) {
    const binary128 weight = divide_by_integer(to_binary128(degree_b), 2 * degree_c) - binary128(1);
    return (d_of_difference * U_of_b) * weight;
}

}  // namespace

void multivariate_det_series_capped(double* out, const double* A, const std::int32_t* orders,
                                    const std::int32_t* input_dims, std::int32_t n, std::int32_t M) {
    work_array<binary128> box_coefficients(M);
    capped_box_coefficients(box_coefficients, A, orders, input_dims, n, nullptr);
    coefficient_output_loop(out, box_coefficients, M, 1);
}

void capped_box_coefficients(work_array<binary128>& box_coefficients, const double* A, const std::int32_t* orders,
                             const std::int32_t* input_dims, std::int32_t n, capped_series_record* record) {
    const std::int32_t p = input_dims[0];
    const auto M = static_cast<std::int32_t>(box_coefficients.size());
    work_array<binary128> matrices_q(p, p, n);
    convert_input(matrices_q, A);
    box_coefficients.zero_fill();
    box_coefficients(1) = 1;
    work_array<std::int32_t> index_counter(n);

    if (p == 1) {
        scalar_case(matrices_q.data(), orders, n, M, box_coefficients);
        return;
    }

    // Bounds: the orders capped at p, their sums, the top degree L <= p.
    work_array<std::int32_t> capped_orders(n), capped_order_sums(n);
    for (std::int32_t i = 1; i <= n; ++i) {
        capped_orders(i) = std::min(orders[i - 1], p);
        capped_order_sums(i) = (i == 1 ? 0 : capped_order_sums(i - 1)) + capped_orders(i);
    }
    const std::int32_t L = std::min(n >= 1 ? capped_order_sums(n) : 0, p);

    // The graded list of the caps up to degree L.
    work_array<std::int32_t> T(L + 1, n);
    bounded_count_table(T, capped_orders.data(), n, L + 1);
    const std::int32_t Nb = n >= 1 ? T(L + 1, n) : 1;
    work_array<std::int32_t> successor_rank_table(L >= 1 ? T(L, n) : 0, n);
    successor_rank_table.zero_fill();
    work_array<std::int32_t> output_strides(n), prefix_sums(n), list_positions(Nb);
    set_output_strides(output_strides, orders, n);
    work_array<std::int32_t> position_degree(M);
    position_degree.zero_fill();
    graded_enumeration(list_positions, successor_rank_table, prefix_sums, T, capped_orders.data(),
                       capped_order_sums.data(), n, L, Nb, output_strides, &position_degree);

    work_array<binary128> box_det_coefficients(M), traces_by_position(M);

    // Power sums of the list, scattered to their box positions.
    {
        work_array<binary128> generalized_traces(Nb);
        generalized_traces.zero_fill();
        work_array<std::int32_t> sizes(L - 1);
        degree_sizes(sizes, T, n, L);
        trace_build(matrices_q, p, n, capped_orders.data(), L, T, successor_rank_table, sizes, generalized_traces);
        for (std::int32_t g = 1; g <= Nb; ++g) traces_by_position(list_positions(g)) = generalized_traces(g);
        if (record != nullptr) {
            record->max_list_degree = L;
            record->list_size = static_cast<std::int32_t>(generalized_traces.size());
            record->count_rows = static_cast<std::int32_t>(T.rows());
            record->vector_columns = 0;
            for (std::int32_t d = 1; d <= L - 1; ++d) record->vector_columns = std::max(record->vector_columns, sizes(d));
            if (L <= 1) record->vector_columns = 0;
        }
    }

    // box_recursion.  For each c the sub-box b_l <= lim_l = min(c_l, p) over
    // the digits from the raised one up is walked with its position Pb; c - b
    // sits at P - Pb + 1.
    work_array<std::int32_t> box_strides(n);
    box_det_coefficients.zero_fill();
    box_det_coefficients(1) = 1;
    for (std::int32_t j = 1; j <= n; ++j) index_counter(j) = 0;
    std::int32_t degree = 0;
    auto& lim = prefix_sums;
    auto& b = capped_order_sums;
    auto& U = box_det_coefficients;
    auto& d = box_coefficients;
    for (std::int32_t P = 2; P <= M; ++P) {
        const std::int32_t i = odometer_step(index_counter.data(), orders, n, degree);
        for (std::int32_t l = i; l <= n; ++l) {
            lim(l) = std::min(index_counter(l), p);
            box_strides(l) = (l == i ? 1 : box_strides(l - 1)) * (lim(l) + 1);
            b(l) = 0;
        }
        const std::int32_t total = box_strides(n) - 1;
        std::int32_t Pb = 1;
        // One advance of the sub-box walk from digit `from`; returns the digit it raised.
        auto advance = [&](std::int32_t from) {
            for (std::int32_t l = from; l <= n; ++l) {
                if (b(l) < lim(l)) {
                    b(l) = b(l) + 1;
                    Pb = Pb + output_strides(l);
                    return l;
                }
                Pb = Pb - b(l) * output_strides(l);
                b(l) = 0;
            }
            return n + 1;
        };
        capped_series_record::entry* seen = nullptr;
        if (record != nullptr) {
            record->entries.push_back({P, path::convolution, {}});
            seen = &record->entries.back();
        }

        if (degree <= p) {
            // Newton identity for U(c) and trace convolution for d(c), the trace of c last.
            for (std::int32_t step = 1; step <= total - 1; ++step) {
                advance(i);
                const binary128 t = traces_by_position(P - Pb + 1);
                U(P) = U(P) - (t * U(Pb));
                d(P) = d(P) + (t * d(Pb));
                if (seen != nullptr) seen->terms.push_back(Pb);
            }
            U(P) = divide_by_integer(U(P) - traces_by_position(P), degree);
            d(P) = divide_by_integer(d(P) + traces_by_position(P), 2 * degree);
            continue;
        }

        bool dominates = true;
        for (std::int32_t l = 1; l <= n; ++l) dominates = dominates && index_counter(l) >= capped_orders(l);
        if (dominates) {
            // Every list element b lies below c: the terms in graded order.
            if (seen != nullptr) seen->taken = path::list;
            for (std::int32_t g = 2; g <= Nb; ++g) {
                const std::int32_t Q = list_positions(g);
                d(P) = d(P) + euler_term(d(P - Q + 1), U(Q), position_degree(Q), degree);
                if (seen != nullptr) seen->terms.push_back(Q);
            }
            continue;
        }

        // The sub-box in box order: a b outside the list has degree above p,
        // and so has every later b that agrees with it above its raised digit
        // l with digit l at least as large; that tail of the block is counted
        // at once and passed over.
        if (seen != nullptr) seen->taken = path::sub_box;
        std::int32_t counted = 0;
        std::int32_t from = i;
        while (counted < total) {
            const std::int32_t l = advance(from);
            if (l > n) break;  // the sub-box is exhausted (the count reaches total first)
            if (position_degree(Pb) != 0) {
                d(P) = d(P) + euler_term(d(P - Pb + 1), U(Pb), position_degree(Pb), degree);
                if (seen != nullptr) seen->terms.push_back(Pb);
                counted = counted + 1;
                from = i;
            } else {
                counted = counted + (lim(l) - b(l) + 1) * (l == i ? 1 : box_strides(l - 1));
                Pb = Pb - b(l) * output_strides(l);
                b(l) = 0;
                from = l + 1;
            }
        }
    }

    if (record != nullptr) record->det_coefficients.assign(U.data(), U.data() + M);
}
