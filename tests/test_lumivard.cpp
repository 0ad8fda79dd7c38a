// lumivard through the in-process host: the power-sum table of A and diag(b).
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "hosts/test_host.hpp"
#include "tests/exact.hpp"
#include "tests/host_checks.hpp"

using namespace test_host;

namespace {

// The static entry loads the module once, and the tests of this file share it.
mex_entry lumivard() {
    static const mex_entry entry = load_module("lumivard");
    return entry;
}

output run(const std::vector<input>& inputs) { return first_output(lumivard(), inputs); }

}  // namespace

TEST(Lumivard, ExamplesBitForBit) {
    const struct {
        const char* what;
        std::vector<input> inputs;
        std::int64_t order;
        // Row j and column l, counted from 0, hold the power sum of degree j in A and l in b,
        // summed over the orderings of the factors. In the 3 x 3 case tr(A diag(b)) = 1 - 1 + 4 =
        // 4, and the two orderings give the 8 in row 1, column 1. Entries with j + l > n stay 0,
        // as does the corner (0, 0).
        std::vector<double> table;  // column-major
    } cases[] = {
        {"empty matrix", {matrix(0, 0, {}), column({})}, 1, {0}},
        {"1 x 1: degree one only", {scalar(3), scalar(-4)}, 2, {0, 3, -4, 0}},
        // T(1,2) = -0.5 + 0.5 is +0.
        {"2 x 2", {matrix(2, 2, {-1, 0.5, 0.5, -1}), row({-0.5, 0.5})}, 3, {0, -2, 2.5, 0, 0, 0, 0.5, 0, 0}},
        {"3 x 3, not symmetric",
         {matrix(3, 3, {1, 0, 1, 2, 1, 0, 0, 1, 2}), column({1, -1, 2})},
         4,
         {0, 4, 6, 16, 2, 8, 24, 0, 6, 30, 0, 0, 8, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const output out = run(c.inputs);
        ASSERT_TRUE(out.present) << c.what;
        EXPECT_EQ(out.rows, c.order) << c.what;
        EXPECT_EQ(out.columns, c.order) << c.what;
        expect_bits(out.values, c.table, c.what);
    }
}

TEST(Lumivard, EqualsTheExactPowerSumsOnRandomIntegerAndDyadicMatrices) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> pick(-4, 4);
    for (int trial = 0; trial < 24; ++trial) {
        // The order cycles through 2 to 6 and the scale alternates, so any ten trials in a row
        // pair each order with both scales. Small integers and quarters are exact doubles, which
        // lets the oracle start from the same matrices.
        const int n = 2 + trial % 5;
        const double scale = trial % 2 ? 0.25 : 1.0;
        std::vector<double> A(n * n), b(n);
        for (double& x : A) x = pick(rng) * scale;
        for (double& x : b) x = pick(rng) * scale;
        const auto p = exact::power_sums(exact::from_doubles(n, A), exact::diagonal(b), n, n);
        std::vector<double> want(p.size(), 0.0);
        for (int l = 0; l <= n; ++l)
            for (int j = 0; j + l <= n; ++j)
                if (j + l >= 1) want[l * (n + 1) + j] = exact::to_double(p[l * (n + 1) + j]);
        expect_bits(run({matrix(n, n, A), column(b)}).values, want, "trial " + std::to_string(trial));
    }
}

TEST(Lumivard, ReadsOnlyTheRowCountAndTheLeadingData) {
    // A 3 x 4 input: n = 3 from the rows, the first 9 doubles are the matrix;
    // b longer than n: its first 3 entries are read.
    const output wide = run({matrix(3, 4, {1, 0, 1, 2, 1, 0, 0, 1, 2, 7, 7, 7}), column({1, -1, 2, 9, 9})});
    expect_bits(wide.values, {0, 4, 6, 16, 2, 8, 24, 0, 6, 30, 0, 0, 8, 0, 0, 0});
}

TEST(Lumivard, BadInputGivesNaNOutputsAndNeverReadsOutOfBounds) {
    const input A = matrix(2, 2, {-1, 0.5, 0.5, -1});
    const struct {
        const char* what;
        std::vector<input> inputs;
    } cases[] = {
        {"b missing", {A}},
        {"b null", {A, absent()}},
        {"b too short", {A, column({1})}},
        {"b single", {A, single_precision(2, 1, {1, 2})}},
        {"b sparse", {A, sparse(2, 1)}},
        {"A single", {single_precision(2, 2, {1, 2, 3, 4}), column({1, 2})}},
        {"A sparse", {sparse(2, 2), column({1, 2})}},
        {"A shorter than n x n", {matrix(2, 1, {1, 2}), column({1, 2})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // In each case A has two rows, so the shape 3 x 3 is known even when A itself is single,
        // sparse or too short, and only the values turn to NaN.
        expect_all_nan(run(c.inputs), 3, 3);
    }
}

TEST(Lumivard, NoShapeGivesAnEmptyOutput) {
    // No input at all, or a null first input: no row count, so no shape.
    for (const auto& inputs : {std::vector<input>{}, std::vector<input>{absent(), column({1})}}) {
        const output out = run(inputs);
        ASSERT_TRUE(out.present);
        // The product accepts any empty shape, whichever extent is 0.
        EXPECT_EQ(out.rows * out.columns, 0);
    }
    // A row count whose table size n + 1 leaves the 32-bit range.
    const output huge = run({array({2147483647, 0}, {}), column({})});
    ASSERT_TRUE(huge.present);
    EXPECT_EQ(huge.rows * huge.columns, 0);
}

TEST(Lumivard, OutputSlotsFollowNlhs) {
    const std::vector<input> inputs = {scalar(3), scalar(-4)};
    // For nlhs = 0 the host still offers one slot, and the table must land there; for nlhs = 2 the
    // second slot must stay unset, since the gateway has a single output.
    for (int nlhs : {0, 1, 2}) {
        auto result = call(lumivard(), nlhs, inputs);
        ASSERT_EQ(result.size(), static_cast<std::size_t>(std::max(nlhs, 1)));
        expect_bits(result[0].values, {0, 3, -4, 0});
        if (nlhs == 2) {
            EXPECT_FALSE(result[1].present);
        }
    }
    EXPECT_EQ(live_arrays(), 0u);
}
