// The n-matrix series through the in-process host: the dimension vector of
// A, the orders, the box output, and bad input.  Every case runs through each
// module of the shared gateway.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "hosts/test_host.hpp"
#include "tests/host_checks.hpp"
#include "tests/exact.hpp"

using namespace test_host;

namespace {

// Both modules are held to the same expected values in every test below, so they must agree with
// each other to the last bit.
const char* const modules[] = {"kesmoral", "kestrin"};

// Keeps only the first output of the call.
output run(const std::string& name, const std::vector<input>& inputs) {
    return first_output(load_module(name), inputs);
}

// The reference for cases whose values are not written out by hand. It takes no matrix count:
// orders has one entry per matrix in A, already rounded to integers.
std::vector<double> exact_box(int p, const std::vector<double>& A, const std::vector<int>& orders) {
    return exact::rounded_box_det_series(p, A, orders);
}

const std::vector<double> two = {0.5, 0.25, 0.25, -0.5, 1, 0, 0, 0.5};
const input A2 = array({2, 2, 2}, two);
// The box of A2 with orders (2, 1).
const std::vector<double> box2 = {1, 0, 0.15625, 0.75, 0.125, 0.3515625};

// A = [1 2; -1 1]: det(I - tA) = 1 - 2t + 3t^2, whose series has d_2 = 0
// exactly, from the power sums tr A^2 = -2 and tr A = 2 that cancel.  Twice
// over, the series is that of s = t_1 + t_2: every entry of degree 2 is 0.
const std::vector<double> cancelling = {1, -1, 2, 1, 1, -1, 2, 1};

}  // namespace

// A box has (k_1 + 1)...(k_n + 1) rows with k_1 running fastest, so orders (2, 1) give 6. Orders
// round to the nearest integer with halves away from zero: 0.5 counts as 1, and -0.4 as 0, which
// is still valid. In the 1 x 1 case the last entry is (3/8) * 2 * 0.5 * (-0.25) = -0.09375.
TEST(MultivariateHost, ExamplesAndRoundedOrders) {
    const struct {
        const char* what;
        std::vector<input> inputs;
        std::vector<double> box;
    } cases[] = {
        {"two 2 x 2, orders (2, 1)", {A2, row({2, 1})}, box2},
        {"orders 2.4 and 0.5 are 2 and 1", {A2, row({2.4, 0.5})}, box2},
        {"orders as a column, extra values not read", {A2, column({2, 1, 7})}, box2},
        {"further dimensions of A are not read", {array({2, 2, 2, 1}, two), row({2, 1})}, box2},
        {"A with two dimensions is one matrix", {matrix(2, 2, {1, 0, 2, 3}), scalar(2)}, {1, 2, 4.5}},
        {"no matrices", {array({2, 2, 0}, {}), matrix(0, 0, {})}, {1}},
        {"matrices of order 0", {array({0, 0, 2}, {}), row({2, 1})}, {1, 0, 0, 0, 0, 0}},
        {"1 x 1 matrices", {array({1, 1, 2}, {0.5, -0.25}), row({1, 1})}, {1, 0.25, -0.125, -0.09375}},
        {"every order 0", {A2, row({0, -0.4})}, {1}},
        {"cancelling power sums", {array({2, 2, 1}, {1, -1, 2, 1}), scalar(3)}, exact_box(2, {1, -1, 2, 1}, {3})},
        {"cancelling power sums, twice", {array({2, 2, 2}, cancelling), row({2, 2})},
         exact_box(2, cancelling, {2, 2})},
    };
    // The entries of degree 2 of the cancelling boxes are +0.
    EXPECT_EQ(bits(cases[9].box[2]), bits(0.0));
    // Position k_1 + 3 k_2 in the 3 x 3 box: 2, 4 and 6 are the orders (2, 0), (1, 1) and (0, 2).
    // The indices 9 and 10 follow the order of the table, so a case inserted before them shifts
    // both.
    for (int P : {2, 4, 6}) EXPECT_EQ(bits(cases[10].box[P]), bits(0.0));
    for (const char* name : modules)
        for (const auto& c : cases) {
            const std::string what = std::string(name) + ": " + c.what;
            const output out = run(name, c.inputs);
            expect_shape(out, static_cast<std::int64_t>(c.box.size()), 1, what);
            // Compared by bits, without a tolerance, so a -0 where the box holds +0 fails.
            expect_bits(out.values, c.box, what);
        }
}

// The sign is judged after rounding: -0.6 becomes -1 and empties the column, unlike -0.4 above.
// One such order is enough, whatever the other is, and NaN and 1e300 are treated the same way.
TEST(MultivariateHost, NegativeOrdersGiveTheEmptyColumn) {
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    for (const char* name : modules)
        for (const std::vector<double>& orders :
             std::vector<std::vector<double>>{{-1, 2}, {2, -0.6}, {-3, -7}, {nan, 1}, {1, 1e300}, {-inf, 0}}) {
            // Nothing is computed, so even a short A is never read.
            for (const input& A : {A2, array({2, 1, 2}, {1, 2, 3, 4})}) {
                const output out = run(name, {A, row(orders)});
                expect_shape(out, 0, 1, std::string(name) + " orders " + std::to_string(orders[0]) + ", " +
                                            std::to_string(orders[1]));
            }
        }
}

// Two outcomes are told apart. When the orders are usable but the values of A are not, the column
// keeps its box size, 3 * 2 = 6 or 3, filled with NaN. When no box can be formed, the result is 0
// x 0, not the 0 x 1 of negative orders. The limits are separate: order 1073741824 gives only 2^30
// + 1 positions, but its double is 2^31, one past the largest signed 32-bit value.
TEST(MultivariateHost, BadInputGivesNaN) {
    const struct {
        const char* what;
        std::vector<input> inputs;
        std::int64_t rows, columns;
    } cases[] = {
        {"A short of p x p x n", {array({2, 1, 2}, {0.5, 0.25, 1, 0}), row({2, 1})}, 6, 1},
        {"single A", {single_precision(2, 2, {1, 0, 2, 3}), scalar(2)}, 3, 1},
        {"sparse A", {sparse(2, 2), scalar(2)}, 3, 1},
        {"orders shorter than n", {A2, scalar(2)}, 0, 0},
        {"orders missing", {A2}, 0, 0},
        {"orders empty", {A2, matrix(0, 0, {})}, 0, 0},
        {"single orders", {A2, single_precision(1, 2, {2, 1})}, 0, 0},
        {"sparse orders", {A2, sparse(1, 2)}, 0, 0},
        {"A missing", {absent(), row({2, 1})}, 0, 0},
        {"no input", {}, 0, 0},
        {"a box of 2^32 positions", {A2, row({65535, 65535})}, 0, 0},
        {"a box of 2^31 positions", {matrix(2, 2, {1, 0, 2, 3}), scalar(2147483647)}, 0, 0},
        {"2(k_1 + ... + k_n) beyond 32 bits", {matrix(2, 2, {1, 0, 2, 3}), scalar(1073741824)}, 0, 0},
    };
    for (const char* name : modules)
        for (const auto& c : cases) {
            const std::string what = std::string(name) + ": " + c.what;
            const output out = run(name, c.inputs);
            expect_shape(out, c.rows, c.columns, what);
            // A 0 x 0 result has no values to test, so there the shape check above decides.
            expect_all_nan(out, c.rows, c.columns);
        }
}

TEST(MultivariateHost, NoOutputSlotRequested) {
    for (const char* name : modules) {
        // Zero outputs are requested, yet the first one must still be computed and returned.
        const auto result = call(load_module(name), 0, {A2, row({2, 1})});
        // Checked while result is still in scope, so the count must be zero even with the returned
        // values held.
        EXPECT_EQ(live_arrays(), 0u);
        expect_bits(result[0].values, box2, name);
    }
}
