// d = tarnisk(n, p, q) through the in-process host.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "hosts/test_host.hpp"
#include "tests/exact.hpp"

namespace {

using namespace test_host;

const double not_a_number = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

output tarnisk(const std::vector<input>& inputs) {
    static const mex_entry entry = load_module("tarnisk");
    output result = call(entry, 1, inputs)[0];
    EXPECT_EQ(live_arrays(), 0u);
    return result;
}

void expect_column(const output& d, const std::vector<double>& want) {
    ASSERT_TRUE(d.present);
    EXPECT_EQ(d.rows, static_cast<std::int64_t>(want.size()));
    EXPECT_EQ(d.columns, 1);
    expect_bits(d.values, want);
}

void expect_all_nan(const output& d, std::int64_t rows, std::int64_t columns) {
    ASSERT_TRUE(d.present);
    EXPECT_EQ(d.rows, rows);
    EXPECT_EQ(d.columns, columns);
    ASSERT_EQ(d.values.size(), static_cast<std::size_t>(rows * columns));
    for (double v : d.values) EXPECT_TRUE(std::isnan(v));
}

}  // namespace

TEST(Tarnisk, Examples) {
    expect_column(tarnisk({scalar(5), column({0.5, 0.25, -0.3}), column({1, 2, 3})}),
                  {1, 0.05000000000000002, 0.1625, 0.020625000000000004, 0.02565625, 0.005874062500000001});
    expect_column(tarnisk({scalar(4), column({0.5, 0.25}), column({1.5, 1.5})}), {1, 0.75, 0.4375, 0.234375, 0.12109375});
    expect_column(tarnisk({scalar(4), row({0.5, 0.25}), row({1.5, 1.5})}), {1, 0.5, 0.25, 0.125, 0.0625});
    // The order is rounded: 4.5 gives 5, -0.4 gives 0.
    expect_column(tarnisk({scalar(-0.4), column({0.5, 0.25, -0.3}), column({1, 2, 3})}), {1});
    EXPECT_EQ(tarnisk({scalar(4.5), column({0.5}), column({1})}).rows, 6);
}

TEST(Tarnisk, EqualWeightsAreRounded) {
    const input p = column({0.5, 0.25, -0.625});
    EXPECT_EQ(tarnisk({scalar(7), p, column({2.5, 2.5, 2.5})}).values,
              tarnisk({scalar(7), p, column({3, 3, 3})}).values);
    expect_bits(tarnisk({scalar(7), p, column({1.5, 1.5, 1.5})}).values,
                tarnisk({scalar(7), p, column({2, 2, 2})}).values);
    expect_bits(tarnisk({scalar(7), p, column({2.5, 2.5, 2.5})}).values,
                exact::to_doubles(exact::det_series(7, exact::of({0.5, 0.25, -0.625}), exact::of({3, 3, 3}))));
    // A single weight is always rounded; one that rounds to 0 gives -0.
    expect_column(tarnisk({scalar(3), column({0.5}), column({0.4})}), {1, -0.0, -0.0, -0.0});
    // NaN weights after the first are passed over.
    expect_bits(tarnisk({scalar(7), p, column({2, not_a_number, 2})}).values,
                tarnisk({scalar(7), p, column({2, 2, 2})}).values);
}

TEST(Tarnisk, NaNWeightsInTheGeneralBranch) {
    const input p = column({0.5, 0.25, -0.75});
    for (const std::vector<input>& pq : std::vector<std::vector<input>>{{scalar(0.5), scalar(not_a_number)},
                                                                         {p, column({not_a_number, 2, 2})},
                                                                         {p, column({not_a_number, not_a_number, 1})}}) {
        const output d = tarnisk({scalar(3), pq[0], pq[1]});
        ASSERT_EQ(d.values.size(), 4u);
        EXPECT_EQ(bits(d.values[0]), bits(1.0));
        for (int k = 1; k <= 3; ++k) EXPECT_TRUE(std::isnan(d.values[k])) << k;
    }
}

TEST(Tarnisk, SizesFromTheInputs) {
    // m is the row count of p: a row vector is one factor.
    expect_bits(tarnisk({scalar(6), row({0.5, 0.25, -0.75}), row({3, 1, 2})}).values,
                tarnisk({scalar(6), scalar(0.5), scalar(3)}).values);
    // No factors: [1; 0; ...].
    expect_column(tarnisk({scalar(3), matrix(0, 0, {}), matrix(0, 0, {})}), {1, 0, 0, 0});
    expect_column(tarnisk({scalar(0), matrix(0, 0, {}), matrix(0, 0, {})}), {1});
    expect_column(tarnisk({scalar(0), column({0.5, 0.25}), column({1, 7})}), {1});
    // q is read as the first m doubles, whatever its shape.
    expect_bits(tarnisk({scalar(5), column({0.5, 0.25}), matrix(2, 2, {1, 3, 8, 9})}).values,
                tarnisk({scalar(5), column({0.5, 0.25}), column({1, 3})}).values);
    // n < 0 (NaN and infinities among them) gives an empty 0 x 1 result.
    for (double n : {-1.0, -2.5, -1e300, not_a_number, inf, -inf, 2147483647.5}) {
        const output d = tarnisk({scalar(n), column({0.5}), column({1})});
        EXPECT_TRUE(d.present);
        EXPECT_EQ(d.rows, 0) << n;
        EXPECT_EQ(d.columns, 1) << n;
    }
}

TEST(Tarnisk, WeightsBeyondThe32BitRangeGiveNaN) {
    // A common weight that rounds outside 32 bits, and multipliers
    // I k + (2 - I) j beyond 32 bits.
    expect_all_nan(tarnisk({scalar(2), column({0.5}), column({2147483647.5})}), 3, 1);
    expect_all_nan(tarnisk({scalar(2), column({0.5, 0.25}), column({inf, inf})}), 3, 1);
    expect_all_nan(tarnisk({scalar(2), column({0.5}), column({-1e10})}), 3, 1);
    expect_all_nan(tarnisk({scalar(2), column({0.5}), column({2147483646})}), 3, 1);
    expect_all_nan(tarnisk({scalar(2), column({0.5, 0.25}), column({-2147483648.0, -2147483648.0})}), 3, 1);
    // Just inside: v = I + 2 at k = 2 is 2^31 - 1.
    expect_column(tarnisk({scalar(2), column({0.5}), column({2147483645})}),
                  exact::to_doubles(exact::det_series(2, exact::of(std::vector<double>{0.5}), exact::of(std::vector<double>{2147483645}))));
}

TEST(Tarnisk, BadInputGivesNaN) {
    const input n = scalar(3), p = column({0.5, 0.25}), q = column({1, 3});
    // No order or no p: no shape can be formed.
    for (const std::vector<input>& inputs :
         std::vector<std::vector<input>>{{}, {n}, {absent(), p, q}, {matrix(0, 0, {}), p, q},
                                         {single_precision(1, 1, {3}), p, q}, {sparse(1, 1), p, q}, {n, absent(), q}}) {
        const output d = tarnisk(inputs);
        EXPECT_TRUE(d.present);
        EXPECT_EQ(d.values.size(), 0u);
    }
    // The order is known: (n+1) x 1 NaN.
    for (const std::vector<input>& inputs :
         std::vector<std::vector<input>>{{n, p},
                                         {n, p, absent()},
                                         {n, p, column({1})},
                                         {n, p, single_precision(2, 1, {1, 3})},
                                         {n, p, sparse(2, 1)},
                                         {n, single_precision(2, 1, {0.5, 0.25}), q},
                                         {n, sparse(2, 1), q},
                                         {n, matrix(2, 0, {}), q},
                                         {n, matrix(0, 0, {})}})
        expect_all_nan(tarnisk(inputs), 4, 1);
    // An order whose n + 1 leaves 32 bits: no output can be created.
    const output d = tarnisk({scalar(2147483647), p, q});
    EXPECT_TRUE(d.present);
    EXPECT_EQ(d.values.size(), 0u);
}
