// sabrevo through the in-process host: the coefficient table of
// det(I - sP - tQ) for two full matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "hosts/test_host.hpp"
#include "tests/exact.hpp"
#include "tests/host_checks.hpp"

using namespace test_host;

namespace {

// Checks the table that sabrevo returns for det(I - sP - tQ), where out(a + 1, b + 1) holds
// c(a,b), the coefficient of s^a t^b. For m x m inputs the table has m + 1 rows and columns, is
// stored column by column with a running fastest, and holds +0 wherever a + b > m. Most tests send
// inputs through run, which takes the first output of a module loaded once and then reused.
// Expected values come from hand-sized examples or exact rational arithmetic, and the rest covers
// NaN, bad shapes and output counts.
mex_entry sabrevo() {
    static const mex_entry entry = load_module("sabrevo");
    return entry;
}

output run(const std::vector<input>& inputs) { return first_output(sabrevo(), inputs); }

}  // namespace

TEST(Sabrevo, ExamplesBitForBit) {
    // Negative zero needs its own name because the tables are compared by bits, where -0 and +0
    // differ.
    const double z = -0.0;
    // In the 2 x 2 case c(1,1) = tr P tr Q - tr(PQ) = 1 * 0 - (-25) = 25, and c(2,0) = det P = -9.
    // With the columns laid end to end, these are entries 5 and 3 of the list.
    const struct {
        const char* what;
        std::vector<input> inputs;
        std::int64_t order;
        std::vector<double> table;  // column-major
    } cases[] = {
        {"empty matrices", {matrix(0, 0, {}), matrix(0, 0, {})}, 1, {1}},
        {"1 x 1: degree one only", {scalar(5), scalar(7)}, 2, {1, -5, -7, 0}},
        // tr Q = 0, so c(0,1) = -(+0 / 1) = -0; a+b > 2 gives +0.
        {"2 x 2", {matrix(2, 2, {-2, 1, 3, 3}), matrix(2, 2, {3, -3, -1, -3})}, 3, {1, -1, -9, z, 25, 0, -12, 0, 0}},
        {"3 x 3",
         {matrix(3, 3, {2, 1, 0, 1, -1, 2, 0, 3, 1}), matrix(3, 3, {1, 0, 1, 0, 3, 1, 2, -1, 0})},
         4,
         {1, -2, -8, 15, -4, 8, -4, 0, 2, -7, 0, 0, 5, 0, 0, 0}},
        // Q = 0: the first column is det(I - sP); every other entry of degree
        // at most 3 is -0, the entries beyond are +0.
        {"3 x 3 with Q = 0",
         {matrix(3, 3, {2, 1, 0, 1, -1, 2, 0, 3, 1}), matrix(3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0})},
         4,
         {1, -2, -8, 15, z, z, z, 0, z, z, 0, 0, z, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const output out = run(c.inputs);
        // Stops before the shape and values are read if the module produced no output.
        ASSERT_TRUE(out.present) << c.what;
        EXPECT_EQ(out.rows, c.order) << c.what;
        EXPECT_EQ(out.columns, c.order) << c.what;
        expect_bits(out.values, c.table, c.what);
    }
}

TEST(Sabrevo, EqualsTheExactCoefficientsOnRandomIntegerAndDyadicMatrices) {
    std::mt19937 rng(31);
    std::uniform_int_distribution<int> pick(-4, 4);
    for (int trial = 0; trial < 28; ++trial) {
        // Sizes run from 0 to 6, four trials each. As 7 is odd, a size meets even and odd trials
        // in turn, so it gets two integer and two quarter-step matrices.
        const int m = trial % 7;
        const double scale = trial % 2 ? 0.25 : 1.0;
        std::vector<double> P(m * m), Q(m * m);
        for (double& x : P) x = pick(rng) * scale;
        for (double& x : Q) x = pick(rng) * scale;
        // The coefficients are worked out from the exact values of the doubles and rounded only at
        // the end. The last argument is the number of rows wanted, m + 1 for the full table.
        const auto want = exact::rounded_det_table(exact::from_doubles(m, P), exact::from_doubles(m, Q), m + 1);
        expect_bits(run({matrix(m, m, P), matrix(m, m, Q)}).values, want, "trial " + std::to_string(trial));
    }
}

TEST(Sabrevo, NaNFlowsThroughButLeavesTheEntriesBeyondTheDegreeAtPlusZero) {
    const double nan = std::nan("");
    const output out = run({matrix(3, 3, {nan, 1, 0, 2, 1, 0, 0, 1, 2}), matrix(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1})});
    // Has to be fatal, since the loops below index up to row and column 4.
    ASSERT_EQ(out.rows, 4);
    for (int b = 0; b <= 3; ++b)
        for (int a = 0; a <= 3; ++a) {
            if (a + b > 3) {
                EXPECT_EQ(bits(out(a + 1, b + 1)), bits(0.0)) << a << "," << b;
            } else if (a >= 1) {
                // The NaN sits in P, so it reaches the entries with a power of s. Those with a = 0
                // depend on Q alone and are compared after the loops.
                EXPECT_TRUE(std::isnan(out(a + 1, b + 1))) << a << "," << b;
            }
        }
    // Without P the first row is det(I - tI) = (1 - t)^3.
    expect_bits({out(1, 1), out(1, 2), out(1, 3), out(1, 4)}, {1, -3, 3, -1});
}

TEST(Sabrevo, ReadsOnlyTheRowCountAndTheLeadingData) {
    // P 3 x 4 gives m = 3 and its first 9 doubles; Q is read as 3 x 3 whatever its shape.
    const output wide = run({matrix(3, 4, {2, 1, 0, 1, -1, 2, 0, 3, 1, 7, 7, 7}),
                             row({1, 0, 1, 0, 3, 1, 2, -1, 0, 9, 9})});
    // This is the table of the 3 x 3 example, whose P and Q are the leading nine values here. The
    // trailing 7s and 9s would change it if they were used.
    expect_bits(wide.values, {1, -2, -8, 15, -4, 8, -4, 0, 2, -7, 0, 0, 5, 0, 0, 0});
}

TEST(Sabrevo, BadInputGivesNaNOutputsAndNeverReadsOutOfBounds) {
    const input P = matrix(2, 2, {-2, 1, 3, 3});
    const input Q = matrix(2, 2, {3, -3, -1, -3});
    const struct {
        const char* what;
        std::vector<input> inputs;
    } cases[] = {
        {"Q missing", {P}},
        {"Q null", {P, absent()}},
        {"Q too short", {P, column({1, 2, 3})}},
        {"Q single", {P, single_precision(2, 2, {1, 2, 3, 4})}},
        {"Q sparse", {P, sparse(2, 2)}},
        {"P single", {single_precision(2, 2, {1, 2, 3, 4}), Q}},
        {"P sparse", {sparse(2, 2), Q}},
        {"P shorter than m x m", {matrix(2, 1, {1, 2}), Q}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The row count of P is readable in all these cases, so m = 2 fixes a 3 x 3 result even
        // when the data of P or Q cannot be used.
        expect_all_nan(run(c.inputs), 3, 3);
    }
}

TEST(Sabrevo, NoShapeGivesAnEmptyOutput) {
    for (const auto& inputs : {std::vector<input>{}, std::vector<input>{absent(), matrix(1, 1, {1})}}) {
        const output out = run(inputs);
        ASSERT_TRUE(out.present);
        EXPECT_EQ(out.rows * out.columns, 0);
    }
    // A row count whose table size m + 1 leaves the 32-bit range.
    const output huge = run({array({2147483647, 0}, {}), column({})});
    ASSERT_TRUE(huge.present);
    EXPECT_EQ(huge.rows * huge.columns, 0);
    // A row count that fits but whose m x m matrix is not there.
    expect_all_nan(run({array({300, 0}, {}), column({})}), 301, 301);
}

TEST(Sabrevo, OutputSlotsFollowNlhs) {
    for (int nlhs : {0, 1, 2}) {
        auto result = call(sabrevo(), nlhs, {scalar(5), scalar(7)});
        // Asking for 0 outputs still yields one slot, and asking for 2 yields two. Only the first
        // is compared, as the table goes there.
        ASSERT_EQ(result.size(), static_cast<std::size_t>(std::max(nlhs, 1)));
        expect_bits(result[0].values, {1, -5, -7, 0});
    }
    // Checked once after the loop because these calls use the host directly, not run.
    EXPECT_EQ(live_arrays(), 0u);
}
