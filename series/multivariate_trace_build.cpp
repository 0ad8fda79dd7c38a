#include "series/multivariate_trace_build.hpp"

#include <algorithm>
#include <cstddef>

#include "numeric/arithmetic.hpp"

void trace_build(const work_array<binary128>& matrices, std::int32_t p, std::int32_t n, const std::int32_t* K,
                 std::int32_t L, const work_array<std::int32_t>& T, const work_array<std::int32_t>& I,
                 const work_array<std::int32_t>& sizes, work_array<binary128>& generalized_traces) {
    if (p <= 0 || L <= 0) return;
    const std::ptrdiff_t matrix_size = static_cast<std::ptrdiff_t>(p) * p;
    auto matrix = [&](std::int32_t j) { return matrices.data() + (j - 1) * matrix_size; };
    auto& traces = generalized_traces;

    // Degree 1: tr A_j at the entry of e_j (list index 1 + its rank).
    for (std::int32_t j = n; j >= 1; --j) {
        // A bound of zero keeps e_j out of the list, so its table entry must not be used as a
        // position.
        if (K[j - 1] < 1) continue;
        binary128& entry = traces(1 + I(1, j));
        for (std::int32_t i = 1; i <= p; ++i) entry = entry + matrices(i, i, j);
    }
    // The traces are complete here; the top-degree step below would read T(0, n).
    if (L == 1) return;

    // Degree L needs no vector storage, so the widest degree up to L-1 sets the column count.
    std::int32_t D = 0;
    for (std::int32_t d = 1; d <= L - 1; ++d) D = std::max(D, sizes(d));
    work_array<binary128> word_vectors(p, D), word_vectors_prev(p, D), product(p);
    word_vectors_prev.zero_fill();

    for (std::int32_t col = 1; col <= p; ++col) {
        // Degree 1: W(e_j) e_col = A_j e_col, the column col of A_j.
        word_vectors.zero_fill();
        for (std::int32_t j = 1; j <= n; ++j) {
            if (K[j - 1] < 1) continue;
            const binary128* column = matrix(j) + static_cast<std::ptrdiff_t>(col - 1) * p;
            std::copy(column, column + p, word_vectors.column(I(1, j)));
        }

        for (std::int32_t d = 2; d <= L - 1; ++d) {
            // Only the live columns are copied; later ones may be stale but g never reaches them.
            std::copy(word_vectors.data(), word_vectors.data() + static_cast<std::ptrdiff_t>(sizes(d - 1)) * p,
                      word_vectors_prev.data());
            word_vectors.zero_fill();
            // T(d, n) counts the elements of degree below d. With n = 2 and bounds of at least 2,
            // d = 2 gives first = 2, last = 3, and its traces start at entry 4.
            const std::int32_t first = T(d - 1, n) + 1, last = T(d, n);
            for (std::int32_t j = 1; j <= n; ++j)
                for (std::int32_t g = first; g <= last; ++g) {
                    const std::int32_t r = I(g, j);
                    // No successor within the bounds. Otherwise several pairs (g, j) can share r,
                    // as (1,1) is reached from both e_1 and e_2, hence the accumulation.
                    if (r <= 0) continue;
                    matrix_vector(product.data(), matrix(j), word_vectors_prev.column(g - first + 1), p);
                    binary128* target = word_vectors.column(r);
                    for (std::int32_t i = 0; i < p; ++i) target[i] = target[i] + product.data()[i];
                }
            const std::int32_t base = T(d, n);
            for (std::int32_t q = 1; q <= sizes(d); ++q) traces(base + q) = traces(base + q) + word_vectors(col, q);
        }

        // Degree L: only the col-th components, as dot products with row col.
        const std::int32_t first = T(L - 1, n) + 1, last = T(L, n), base = T(L, n);
        for (std::int32_t j = 1; j <= n; ++j)
            for (std::int32_t g = first; g <= last; ++g) {
                const std::int32_t r = I(g, j);
                if (r <= 0) continue;
                // The vector's entry is the left operand of each product.
                const binary128* vector = word_vectors.column(g - first + 1);
                const binary128* A_j = matrix(j);
                binary128 dot = 0;
                // Row col is read with stride p: for p = 3, col = 2 the offsets are 1, 4, 7.
                for (std::int32_t l = 1; l <= p; ++l)
                    dot = dot + vector[l - 1] * A_j[static_cast<std::ptrdiff_t>(l - 1) * p + (col - 1)];
                traces(base + r) = traces(base + r) + dot;
            }
    }
}
