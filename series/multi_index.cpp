/*
 * Counts, lays out and walks bounded multi-indices. The box side turns orders into a length and
 * strides. The graded side fills the count table first, because differences of its rows give both
 * the degree sizes and the ranks found during the graded walk. The scalar closed form uses neither
 * and follows the box walk alone. Work arrays are indexed from 1 and raw pointers from 0, hence
 * the shifted subscripts.
 */
#include "series/multi_index.hpp"

#include <algorithm>
#include <limits>

#include "series/odometer_step.hpp"

bool output_length(const std::int32_t* orders, std::int32_t n, std::int32_t& M) {
    std::uint32_t wrapped = 1;
    std::int64_t exact = 1;
    bool fits = true;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int64_t factor = std::int64_t{orders[i]} + 1;
        // Unsigned, so that overflow wraps instead of being undefined. Orders (65535, 65535) give
        // 2^32: M becomes 0 and exact reports the misfit.
        wrapped = wrapped * static_cast<std::uint32_t>(factor);
        if (factor < 1) fits = false;  // a negative order
        if (fits) {
            exact = exact * factor;  // both at most 2^31, so no 64-bit overflow
            if (exact > std::numeric_limits<std::int32_t>::max()) fits = false;
        }
    }
    M = static_cast<std::int32_t>(wrapped);
    return fits;
}

void set_output_strides(work_array<std::int32_t>& output_strides, const std::int32_t* orders, std::int32_t n) {
    if (n >= 1) output_strides(1) = 1;
    for (std::int32_t i = 1; i < n; ++i) output_strides(i + 1) = output_strides(i) * (orders[i - 1] + 1);
}

namespace {


}  // namespace

void scalar_case(const binary128* a, const std::int32_t* orders, std::int32_t n, std::int32_t M,
                 work_array<binary128>& box_coefficients) {
    // 64-bit factorials are exact up to 20!.
    constexpr std::int32_t exact_factorials = 20;

    std::int32_t S = 0, K = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        S = S + orders[i];
        K = std::max(K, orders[i]);
    }
    work_array<binary128> half_rising_factorials(S);
    if (S >= 1) half_rising_factorials(1) = 0.5;
    for (std::int32_t j = 2; j <= S; ++j)
        half_rising_factorials(j) = half_rising_factorials(j - 1) * (to_binary128(j) - binary128(0.5));

    // Factorials are looked up only where divides is set, so for orders of at most 20.
    const std::int32_t F = std::min(K, exact_factorials);
    work_array<std::int64_t> factorials(F + 1);  // factorials(j + 1) = j!
    factorials(1) = 1;
    for (std::int32_t j = 1; j <= F; ++j) factorials(j + 1) = factorials(j) * j;

    // Per digit: a_i^k_i, whether the reset can divide by it, and the running
    // product as it stood when the digit was last raised from 0.
    work_array<binary128> reset_power(n), restart(n);
    work_array<std::int32_t> divides(n), index_counter(n);
    for (std::int32_t i = 1; i <= n; ++i) {
        reset_power(i) = integer_power(a[i - 1], orders[i - 1]);
        // A zero power (a_i = 0, or a power that rounds to 0) would give 0/0;
        // an infinite or NaN power divides as the arithmetic has it.
        divides(i) = orders[i - 1] <= exact_factorials && reset_power(i) != 0;
        index_counter(i) = 0;
    }

    box_coefficients(1) = 1;
    binary128 coef = 1;
    std::int32_t total = 0;
    for (std::int32_t P = 2; P <= M; ++P) {
        const std::int32_t i = odometer_step(index_counter.data(), orders, n, total);
        // These digits are already back at 0, so the factor to remove comes from their full
        // orders. With a = (2, 3) and orders (1, 1), P = 3 takes coef from 2 to 2 x 1! / 2 = 1,
        // then to 3, and stores 0.5 x 3 = 1.5.
        for (std::int32_t l = 1; l < i; ++l) {
            if (divides(l))
                coef = (coef * to_binary128(factorials(orders[l - 1] + 1))) / reset_power(l);
            else
                coef = restart(l);
        }
        // Digits below i are 0 here, so coef holds just the factors of the digits above i; save it
        // before a_i enters.
        if (index_counter(i) == 1) restart(i) = coef;
        coef = (coef * a[i - 1]) / to_binary128(index_counter(i));
        box_coefficients(P) = half_rising_factorials(total) * coef;
    }
}

void bounded_count_table(work_array<std::int32_t>& T, const std::int32_t* K, std::int32_t n, std::int32_t R) {
    if (n <= 0) return;
    for (std::int32_t r = 1; r <= R; ++r) T(r, 1) = static_cast<std::int32_t>(std::min<std::int64_t>(r, std::int64_t{K[0]} + 1));
    for (std::int32_t j = 2; j <= n; ++j) {
        if (R >= 1) T(1, j) = 1;
        for (std::int32_t r = 2; r <= R; ++r) {
            // The counts up to degree r - 1 whose b_j is within its bound: every
            // count fits, so the difference is formed first.
            std::int32_t count = T(r - 1, j);
            // Lowering a positive b_j by one lands in row r - 1, where elements with b_j = K_j
            // have no counterpart and are taken off. For K = (1, 2), T(4, 2) = 5 - T(1, 1) + T(4,
            // 1) = 5 - 1 + 2 = 6, the whole box.
            if (r - 1 > K[j - 1]) count = count - T(r - 1 - K[j - 1], j - 1);
            T(r, j) = count + T(r, j - 1);
        }
    }
}

void degree_sizes(work_array<std::int32_t>& sizes, const work_array<std::int32_t>& T, std::int32_t n,
                  std::int32_t L) {
    for (std::int32_t d = 1; d <= L - 1; ++d) sizes(d) = T(d + 1, n) - T(d, n);
}

void graded_enumeration(work_array<std::int32_t>& list_positions, work_array<std::int32_t>& successor_rank_table,
                        work_array<std::int32_t>& prefix_sums, const work_array<std::int32_t>& T,
                        const std::int32_t* K, const std::int32_t* B, std::int32_t n, std::int32_t L,
                        std::int32_t Nb, const work_array<std::int32_t>& strides,
                        work_array<std::int32_t>* position_degree) {
    auto& s = prefix_sums;
    auto& I = successor_rank_table;
    for (std::int32_t j = 1; j <= n; ++j) s(j) = 0;
    list_positions(1) = 1;
    if (position_degree != nullptr) (*position_degree)(1) = 0;

    for (std::int32_t g = 1; g <= Nb; ++g) {
        const std::int32_t degree = n >= 1 ? s(n) : 0;
        // Elements of top degree L have no successors in the list, hence no row.
        if (degree < L) {
            if (g == 1) {
                // The rank of e_j among the degree-1 elements e_n, .., e_1 (those with K_j >= 1).
                std::int32_t rank = 0;
                for (std::int32_t j = n; j >= 1; --j)
                    if (K[j - 1] >= 1) I(1, j) = ++rank;
            } else {
                std::int32_t r = g - T(degree, n);  // the rank of b_g within its degree
                for (std::int32_t i = n; i >= 2; --i) {
                    // f is the degree left below digit i if that digit stood at K_i. Such elements
                    // cannot take another unit in digit i, so they leave the rank; a negative f
                    // means there are none.
                    const std::int32_t f = s(i) - K[i - 1];
                    if (f > 0)
                        r = r + T(f, i - 1) - T(f + 1, i - 1);
                    else if (f == 0)
                        r = r - 1;
                    if (f < s(i - 1)) I(g, i) = r;  // b_i < K_i
                    // For a raise of digit i - 1 instead, the whole block sharing digits i..n with
                    // b comes before the target, so its size is added. T has no row 0, hence the
                    // test below.
                    r = r + T(s(i - 1) + 1, i - 1);
                    if (s(i - 1) > 0) r = r - T(s(i - 1), i - 1);
                }
                if (s(1) < K[0]) I(g, 1) = r;
            }
        }
        if (g == Nb) break;

        // Successor in graded order.
        std::int32_t j = n;
        // Finds the lowest l where a unit can move from digit l + 1 into digits 1..l; failing
        // that, j = n starts the next degree.
        for (std::int32_t l = 1; l <= n - 1; ++l)
            if (s(l) < s(l + 1) && s(l) < B[l - 1]) {
                j = l;
                break;
            }
        s(j) = s(j) + 1;
        // Packs what is left into the highest digits, which comes first in list order. For K = (1,
        // 2), b = (1, 0) is followed by (0, 2).
        for (std::int32_t l = j - 1; l >= 1; --l) s(l) = std::max(s(l + 1) - K[l], 0);

        std::int32_t position = s(1) + 1;
        for (std::int32_t l = 2; l <= n; ++l) position = position + (s(l) - s(l - 1)) * strides(l);
        list_positions(g + 1) = position;
        if (position_degree != nullptr) (*position_degree)(position) = s(n);
    }
}
