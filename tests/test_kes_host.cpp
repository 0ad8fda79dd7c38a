// kesmoraldel and kestrindel through the in-process host: one gateway
// sequence, two routines.  Every case runs through both modules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "hosts/test_host.hpp"
#include "tests/exact.hpp"

using namespace test_host;

namespace {

const char* const modules[] = {"kesmoraldel", "kestrindel"};

// Checks after each call that the host holds no live array, then hands back the first output,
// which exists even for nlhs = 0.
output run(const std::string& name, const std::vector<input>& inputs, int nlhs = 1) {
    auto result = call(load_module(name), nlhs, inputs);
    EXPECT_EQ(live_arrays(), 0u);
    return result[0];
}

// A failed ASSERT leaves only this helper, not the calling test, which goes on to compare the
// values.
void expect_shape(const output& out, std::int64_t rows, std::int64_t columns, const std::string& what) {
    ASSERT_TRUE(out.present) << what;
    EXPECT_EQ(out.rows, rows) << what;
    EXPECT_EQ(out.columns, columns) << what;
}

// Column-major: the rows are (2, -1, 0), (1, 3, 1) and (0, 2, -1). The trace 4 gives the entry 2
// in D3, and the sum 1.5 of b3 gives 0.75, half of each.
const input A3 = matrix(3, 3, {2, 1, 0, -1, 3, 2, 0, 1, -1});
const input b3 = column({0.5, -1, 2});
// D for A3, b3 and orders (3, 2), column-major.
const std::vector<double> D3 = {1, 2, 6, 14.5, 0.75, -0.5, -0.75, -16.875, 1.59375, 1.4375, 20.25, 54.421875};

}  // namespace

TEST(KesHost, ExamplesAndRoundedOrders) {
    const struct {
        const char* what;
        std::vector<input> inputs;
        std::int64_t rows, columns;
        // Rows run over the order in A and columns over the order in b, each from 0. For m = 1
        // with 5 and 7 the last entry is (1/2)(3/2) * 5 * 7 = 26.25.
        std::vector<double> table;  // column-major
    } cases[] = {
        {"3 x 3, orders (3, 2)", {A3, b3, scalar(3), scalar(2)}, 4, 3, D3},
        {"orders 2.5 and 1.5 are 3 and 2", {A3, b3, scalar(2.5), scalar(1.5)}, 4, 3, D3},
        {"a row b and extra columns of A are not read",
         {matrix(3, 4, {2, 1, 0, -1, 3, 2, 0, 1, -1, 9, 9, 9}), row({0.5, -1, 2, 7}), scalar(3), scalar(2)}, 4, 3, D3},
        {"only the first value of an order is read", {A3, b3, row({3, 9}), column({2, 9})}, 4, 3, D3},
        {"non-symmetric 2 x 2", {matrix(2, 2, {1, 3, 2, 4}), column({1, -1}), scalar(2), scalar(2)}, 3, 3,
         {1, 2.5, 10.375, 0, -1.5, -11.25, 0.5, 3.75, 28.3125}},
        {"m = 1", {scalar(5), scalar(7), scalar(1), scalar(1)}, 2, 2, {1, 2.5, 3.5, 26.25}},
        {"m = 0", {matrix(0, 0, {}), column({}), scalar(2), scalar(1)}, 3, 2, {1, 0, 0, 0, 0, 0}},
        {"orders 0, 0", {A3, b3, scalar(0), scalar(-0.4)}, 1, 1, {1}},
    };
    for (const char* name : modules)
        for (const auto& c : cases) {
            const std::string what = std::string(name) + ": " + c.what;
            const output out = run(name, c.inputs);
            expect_shape(out, c.rows, c.columns, what);
            expect_bits(out.values, c.table, what);
        }
}

TEST(KesHost, NegativeOrdersGiveTheEmptyResult) {
    const double nan = std::nan("");
    const struct {
        // Orders are rounded before the shape is set: -0.5 becomes -1 and gives 0 rows, while 2
        // gives 3. Anything below -1 also gives 0, not a negative extent. NaN and 1e300 map to the
        // lowest 32-bit integer and so count as negative orders.
        double degree_a, degree_b;
        std::int64_t rows, columns;
    } cases[] = {
        {-0.5, 2, 0, 3}, {2, -0.5, 3, 0}, {-1, -1, 0, 0}, {-2, 2, 0, 3},        {2, -7, 3, 0},
        {-3, -7, 0, 0},  {nan, 2, 0, 3},  {2, 1e300, 3, 0}, {-2147483648.0, 1, 0, 2},
    };
    for (const char* name : modules)
        for (const auto& c : cases) {
            // Nothing is computed, so even a short A is never read.
            for (const input& A : {A3, column({1})}) {
                const output out = run(name, {A, b3, scalar(c.degree_a), scalar(c.degree_b)});
                expect_shape(out, c.rows, c.columns, std::string(name) + " orders " + std::to_string(c.degree_a) +
                                                         ", " + std::to_string(c.degree_b));
            }
        }
}

TEST(KesHost, BadInputGivesNaN) {
    const struct {
        const char* what;
        std::vector<input> inputs;
        // A bad A or b still leaves a 4 x 3 shape to fill with NaN, because the orders are
        // readable. Where an order cannot be read, A is missing or a size overflows, the result is
        // 0 x 0. The three overflow cases each reach 2^31, one more than a 32-bit integer holds:
        // 2147483647 + 1, 2 * (536870912 + 536870912) and 2 * 1073741824.
        std::int64_t rows, columns;
    } cases[] = {
        {"A a column: m = 8, b too short", {column({2, 1, 0, -1, 3, 2, 0, 1}), b3, scalar(3), scalar(2)}, 4, 3},
        {"A short of m x m", {matrix(3, 2, {2, 1, 0, -1, 3, 2}), b3, scalar(3), scalar(2)}, 4, 3},
        {"b too short", {A3, column({0.5, -1}), scalar(3), scalar(2)}, 4, 3},
        {"single A", {single_precision(3, 3, {2, 1, 0, -1, 3, 2, 0, 1, -1}), b3, scalar(3), scalar(2)}, 4, 3},
        {"sparse b", {A3, sparse(3, 1), scalar(3), scalar(2)}, 4, 3},
        {"b missing", {A3, absent(), scalar(3), scalar(2)}, 4, 3},
        {"order missing", {A3, b3, scalar(3)}, 0, 0},
        {"order empty", {A3, b3, scalar(3), matrix(0, 0, {})}, 0, 0},
        {"single order", {A3, b3, single_precision(1, 1, {3}), scalar(2)}, 0, 0},
        {"A missing", {absent(), b3, scalar(3), scalar(2)}, 0, 0},
        {"no input", {}, 0, 0},
        {"degree_a + 1 beyond 32 bits", {A3, b3, scalar(2147483647), scalar(0)}, 0, 0},
        {"2(degree_a + degree_b) beyond 32 bits", {A3, b3, scalar(536870912), scalar(536870912)}, 0, 0},
        {"2 degree_a beyond 32 bits", {A3, b3, scalar(1073741824), scalar(0)}, 0, 0},
    };
    for (const char* name : modules)
        for (const auto& c : cases) {
            const std::string what = std::string(name) + ": " + c.what;
            const output out = run(name, c.inputs);
            expect_shape(out, c.rows, c.columns, what);
            // For the 0 x 0 cases this loop has nothing to visit, so the shape check above is what
            // tests them.
            for (double v : out.values) EXPECT_TRUE(std::isnan(v)) << what;
        }
}

TEST(KesHost, NoOutputSlotRequested) {
    for (const char* name : modules) {
        // With nlhs = 0 the first output is still computed in full, so the whole table is
        // compared.
        const output out = run(name, {A3, b3, scalar(3), scalar(2)}, 0);
        expect_bits(out.values, D3, name);
    }
}
