// sabrevinta through the in-process host: rows 0..min(k, m) of the
// coefficient table of det(I - sP - t diag(q)).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "hosts/test_host.hpp"
#include "tests/exact.hpp"
#include "tests/host_checks.hpp"

using namespace test_host;

namespace {

mex_entry sabrevinta() {
    static const mex_entry entry = load_module("sabrevinta");
    return entry;
}

mex_entry sabrevo() {
    static const mex_entry entry = load_module("sabrevo");
    return entry;
}

output run(const std::vector<input>& inputs) { return first_output(sabrevinta(), inputs); }

// diag(q) as a full m x m matrix, column-major.
std::vector<double> diagonal_matrix(const std::vector<double>& q) {
    const std::size_t m = q.size();
    std::vector<double> Q(m * m, 0.0);
    for (std::size_t i = 0; i < m; ++i) Q[i * m + i] = q[i];
    return Q;
}

// Rows 1..rows of a table, column-major.
std::vector<double> first_rows(const output& table, std::int64_t rows) {
    std::vector<double> part;
    for (std::int64_t j = 1; j <= table.columns; ++j)
        for (std::int64_t i = 1; i <= rows; ++i) part.push_back(table(i, j));
    return part;
}

}  // namespace

TEST(Sabrevinta, ExamplesBitForBit) {
    const double z = -0.0;
    const input P3 = matrix(3, 3, {1, 0, 4, 2, 1, 0, 0, 3, 1});
    const input q3 = column({1, 2, 3});
    const std::vector<double> full3 = {1, -3, 3, -25, -6, 12, -6, 0, 11, -11, 0, 0, -6, 0, 0, 0};
    const struct {
        const char* what;
        std::vector<input> inputs;
        std::int64_t rows, columns;
        std::vector<double> table;  // column-major
    } cases[] = {
        {"empty P, k = 0", {matrix(0, 0, {}), column({}), scalar(0)}, 1, 1, {1}},
        {"empty P, k = 3 becomes 0", {matrix(0, 0, {}), column({}), scalar(3)}, 1, 1, {1}},
        {"k = 0: prod (1 - q_i t)", {scalar(5), scalar(7), scalar(0)}, 1, 2, {1, -7}},
        {"1 x 1, k = 1", {scalar(5), scalar(7), scalar(1)}, 2, 2, {1, -5, -7, 0}},
        // q_1 + q_2 = 0, so c(0,1) = -(+0 / 1) = -0; a+b > 2 gives +0.
        {"2 x 2, k = 2", {matrix(2, 2, {-2, 1, 3, 3}), row({3, -3}), scalar(2)}, 3, 3, {1, -1, -9, z, 15, 0, -9, 0, 0}},
        {"2 x 2, k = 5 is taken as 2", {matrix(2, 2, {-2, 1, 3, 3}), row({3, -3}), scalar(5)}, 3, 3,
         {1, -1, -9, z, 15, 0, -9, 0, 0}},
        {"3 x 3, k = 3", {P3, q3, scalar(3)}, 4, 4, full3},
        {"3 x 3, k = 1", {P3, q3, scalar(1)}, 2, 4, {1, -3, -6, 12, 11, -11, -6, 0}},
        {"k = 1.5 is taken as 2", {P3, q3, scalar(1.5)}, 3, 4, {1, -3, 3, -6, 12, -6, 11, -11, 0, -6, 0, 0}},
        {"k = 2.5 is taken as 3", {P3, q3, scalar(2.5)}, 4, 4, full3},
        {"k = -0.4 is taken as 0", {P3, q3, scalar(-0.4)}, 1, 4, {1, -6, 11, -6}},
        {"k = 2147483647 is taken as m", {P3, q3, scalar(2147483647)}, 4, 4, full3},
        {"k from the first entry of a vector", {P3, q3, row({1, 7})}, 2, 4, {1, -3, -6, 12, 11, -11, -6, 0}},
    };
    for (const auto& c : cases) {
        const output out = run(c.inputs);
        ASSERT_TRUE(out.present) << c.what;
        EXPECT_EQ(out.rows, c.rows) << c.what;
        EXPECT_EQ(out.columns, c.columns) << c.what;
        expect_bits(out.values, c.table, c.what);
    }
}

TEST(Sabrevinta, NegativeKGivesAnEmptyTableOfMPlusOneColumns) {
    const double inf = std::numeric_limits<double>::infinity();
    const input P = matrix(3, 3, {1, 0, 4, 2, 1, 0, 0, 3, 1});
    for (double k : {-1.0, -0.5, std::nan(""), 1e10, -1e10, inf, -inf, 2147483647.5, -2147483648.4}) {
        SCOPED_TRACE(k);
        const output out = run({P, column({1, 2, 3}), scalar(k)});
        ASSERT_TRUE(out.present);
        EXPECT_EQ(out.rows, 0);
        EXPECT_EQ(out.columns, 4);
        // Nothing is computed, so nothing else is needed: no NaN table even without q.
        const output bare = run({P, absent(), scalar(k)});
        EXPECT_EQ(bare.rows, 0);
        EXPECT_EQ(bare.columns, 4);
    }
}

TEST(Sabrevinta, EqualsTheExactCoefficientsOnRandomIntegerAndDyadicMatrices) {
    std::mt19937 rng(41);
    std::uniform_int_distribution<int> pick(-4, 4);
    for (int trial = 0; trial < 28; ++trial) {
        const int m = trial % 7;
        const double scale = trial % 2 ? 0.25 : 1.0;
        std::vector<double> P(m * m), q(m);
        for (double& x : P) x = pick(rng) * scale;
        for (double& x : q) x = pick(rng) * scale;
        const auto Pq = exact::from_doubles(m, P);
        const auto D = exact::diagonal(q);
        for (int k = 0; k <= m; ++k)
            expect_bits(run({matrix(m, m, P), column(q), scalar(k)}).values, exact::rounded_det_table(Pq, D, k + 1),
                        "trial " + std::to_string(trial) + " k=" + std::to_string(k));
    }
}

TEST(Sabrevinta, RowsDoNotDependOnK) {
    // Inexact finite inputs: rows 0..k equal bit for bit the first k+1 rows for k = m.
    std::mt19937 rng(43);
    std::uniform_real_distribution<double> pick(-1, 1);
    for (int m = 0; m <= 7; ++m) {
        std::vector<double> P(m * m), q(m);
        for (double& x : P) x = pick(rng) / 3;
        for (double& x : q) x = pick(rng) * 0.1;
        const output full = run({matrix(m, m, P), column(q), scalar(m)});
        for (int k = 0; k < m; ++k)
            expect_bits(run({matrix(m, m, P), column(q), scalar(k)}).values, first_rows(full, k + 1),
                        "m=" + std::to_string(m) + " k=" + std::to_string(k));
    }
}

TEST(Sabrevinta, AgreesWithSabrevoOnDiagQExceptInTheMixedTopDegree) {
    // sabrevo forms the top degree by dot products, sabrevinta from full
    // vectors; below the top degree, and for c(m,0) and c(0,m), the two
    // agree bit for bit.
    std::mt19937 rng(47);
    std::uniform_real_distribution<double> pick(-1, 1);
    for (int trial = 0; trial < 60; ++trial) {
        const int m = trial % 6;
        std::vector<double> P(m * m), q(m);
        for (double& x : P) x = pick(rng);
        for (double& x : q) x = pick(rng) * 0.3;
        const output diag = run({matrix(m, m, P), column(q), scalar(m)});
        const output dense = first_output(sabrevo(), {matrix(m, m, P), matrix(m, m, diagonal_matrix(q))});
        ASSERT_EQ(diag.values.size(), dense.values.size());
        for (int b = 0; b <= m; ++b)
            for (int a = 0; a <= m; ++a)
                if (!(a + b == m && a >= 1 && b >= 1)) {
                    EXPECT_EQ(bits(diag(a + 1, b + 1)), bits(dense(a + 1, b + 1)))
                        << "trial " << trial << " c(" << a << "," << b << ")";
                }
    }
}

TEST(Sabrevinta, MixedTopDegreeDiffersFromSabrevoInTheLastBits) {
    // Two cases where the association of the top degree shows in the double
    // result: a coefficient that cancels to (nearly) zero keeps the binary128
    // rounding errors of its terms.  Both results are the exact value to
    // within those errors; they are just not the same bits.
    const struct {
        const char* what;
        std::vector<double> P, q;
        int a, b;  // the entry that differs
    } cases[] = {
        // c(1,2) is exactly 0 for these doubles (P(2,2) = q_2 = 0 kill every term).
        {"3 x 3 of tenths", {0.5, -0.7, 0.8, 0.4, 0, 0, 0.9, 0, -0.6}, {0.2, 0, -0.2}, 1, 2},
        // Already at order 2: c(1,1) = P11 q2 + P22 q1 nearly cancels.
        {"2 x 2",
         {0x1.dbb079fcf7014p-1, 0x1.fc50517b62d2p-4, 0x1.f50e99a153ddep-1, -0x1.18ffee9c739cp-7},
         {0x1.91e4215a780f4p-2, 0x1.dacfa65309851p-9},
         1,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int m = static_cast<int>(c.q.size());
        const output diag = run({matrix(m, m, c.P), column(c.q), scalar(m)});
        const output dense = first_output(sabrevo(), {matrix(m, m, c.P), matrix(m, m, diagonal_matrix(c.q))});
        const std::vector<mpq_class> want =
            exact::det_coefficients(exact::from_doubles(m, c.P), exact::diagonal(c.q));
        for (int b = 0; b <= m; ++b)
            for (int a = 0; a <= m; ++a) {
                if (a == c.a && b == c.b) {
                    EXPECT_NE(bits(diag(a + 1, b + 1)), bits(dense(a + 1, b + 1)))
                        << bits_text(diag(a + 1, b + 1)) << " and " << bits_text(dense(a + 1, b + 1));
                    const mpq_class& value = want[static_cast<std::size_t>(b) * (m + 1) + a];
                    for (double got : {diag(a + 1, b + 1), dense(a + 1, b + 1)})
                        EXPECT_LT(std::fabs(exact::to_double(exact::of(got) - value)), 1e-33) << bits_text(got);
                } else {
                    EXPECT_EQ(bits(diag(a + 1, b + 1)), bits(dense(a + 1, b + 1))) << "c(" << a << "," << b << ")";
                }
            }
    }
}

TEST(Sabrevinta, NaNFlowsThroughButLeavesTheEntriesBeyondTheDegreeAtPlusZero) {
    const double nan = std::nan("");
    const output out = run({matrix(3, 3, {1, 0, 4, 2, 1, 0, 0, 3, 1}), column({1, nan, 3}), scalar(3)});
    for (int b = 0; b <= 3; ++b)
        for (int a = 0; a <= 3; ++a) {
            if (a + b > 3) {
                EXPECT_EQ(bits(out(a + 1, b + 1)), bits(0.0)) << a << "," << b;
            } else if (b >= 1) {
                EXPECT_TRUE(std::isnan(out(a + 1, b + 1))) << a << "," << b;
            }
        }
    // Without q the first column is det(I - sP).
    expect_bits({out(1, 1), out(2, 1), out(3, 1), out(4, 1)}, {1, -3, 3, -25});
}

TEST(Sabrevinta, ReadsOnlyTheRowCountAndTheLeadingData) {
    const output wide = run({matrix(3, 4, {1, 0, 4, 2, 1, 0, 0, 3, 1, 7, 7, 7}), column({1, 2, 3, 9}), scalar(3)});
    expect_bits(wide.values, {1, -3, 3, -25, -6, 12, -6, 0, 11, -11, 0, 0, -6, 0, 0, 0});
}

TEST(Sabrevinta, BadInputGivesNaNOutputsAndNeverReadsOutOfBounds) {
    const input P = matrix(2, 2, {-2, 1, 3, 3});
    const input q = row({3, -3});
    const struct {
        const char* what;
        std::vector<input> inputs;
    } cases[] = {
        {"q null", {P, absent(), scalar(1)}},
        {"q too short", {P, column({1}), scalar(1)}},
        {"q single", {P, single_precision(2, 1, {1, 2}), scalar(1)}},
        {"q sparse", {P, sparse(2, 1), scalar(1)}},
        {"P single", {single_precision(2, 2, {1, 2, 3, 4}), q, scalar(1)}},
        {"P sparse", {sparse(2, 2), q, scalar(1)}},
        {"P shorter than m x m", {matrix(2, 1, {1, 2}), q, scalar(1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expect_all_nan(run(c.inputs), 2, 3);
    }
    // A row count that fits but whose matrix is not there.
    expect_all_nan(run({array({300, 0}, {}), column({}), scalar(2)}), 3, 301);
}

TEST(Sabrevinta, NoShapeGivesAnEmptyOutput) {
    // Without k (or without P) there is no row count for the table.
    const input P = matrix(2, 2, {-2, 1, 3, 3});
    for (const auto& inputs : {std::vector<input>{}, std::vector<input>{P, row({3, -3})},
                               std::vector<input>{P, row({3, -3}), absent()},
                               std::vector<input>{P, row({3, -3}), single_precision(1, 1, {1})},
                               std::vector<input>{P, row({3, -3}), matrix(0, 0, {})},
                               std::vector<input>{absent(), row({3, -3}), scalar(1)}}) {
        const output out = run(inputs);
        ASSERT_TRUE(out.present);
        EXPECT_EQ(out.rows * out.columns, 0);
    }
    // A row count whose m + 1 columns leave the 32-bit range.
    const output huge = run({array({2147483647, 0}, {}), column({}), scalar(0)});
    ASSERT_TRUE(huge.present);
    EXPECT_EQ(huge.rows * huge.columns, 0);
}
