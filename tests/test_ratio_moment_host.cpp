// The ratio-moment modules through the in-process host: one gateway
// sequence, a routine per module.  Every case runs through each module.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "hosts/test_host.hpp"
#include "tests/exact.hpp"

using namespace test_host;

namespace {

// Runs both ratio-moment modules on the same inputs (A, b, p, q, tol, max_order) and holds them to
// the same answers. An input list goes through run, which loads and calls the module, and then
// usually through values_of, which flattens value, err_bound and n_terms into one vector that the
// tests index as 0, 1 and 2. Results with a known value are compared bit for bit, while cancelling
// and non-finite cases get looser checks. Bad input has to come back as NaN in 1 x 1 outputs, not
// as a missing or empty output.
const char* const modules[] = {"orvenna", "orvalis"};

// The live_arrays check follows every call made here, so arrays left behind are reported by the
// test that caused them. nlhs defaults to 3 because values_of callers index all three outputs.
std::vector<output> run(const std::string& name, const std::vector<input>& inputs, int nlhs = 3) {
    auto result = call(load_module(name), nlhs, inputs);
    EXPECT_EQ(live_arrays(), 0u);
    return result;
}

// The three outputs as one vector of doubles, each 1 x 1.
std::vector<double> values_of(const std::vector<output>& out, const std::string& what) {
    std::vector<double> v;
    for (const output& o : out) {
        EXPECT_TRUE(o.present && o.rows == 1 && o.columns == 1) << what;
        // An empty output is recorded as -1 so that the vector keeps one entry per output and the
        // callers' indexing stays in range. As -1 is not NaN, an empty output also fails the
        // bad-input test.
        v.push_back(o.values.empty() ? -1 : o.values[0]);
    }
    return v;
}

// Every entry is equal, so the column-major order of the data does not matter here. Tests that use
// other matrices have to list them column by column.
const input half = matrix(2, 2, {0.5, 0.5, 0.5, 0.5});
const input b12 = column({1, 2});

}  // namespace

TEST(RatioMomentHost, ExamplesThroughTheGateway) {
    // The last case can be checked by hand: with m = 1, A = 3, b = 2, p = 3 and q = 1 the ratio is
    // 27 x^6 / (2 x^2) = 13.5 x^4, and the fourth moment of a standard normal is 3, which gives
    // 40.5. The rounded case relies on halves going away from zero: 1.5, 0.5 and 2.5 become 2, 1
    // and 3, so it must repeat the worked example.
    const struct {
        const char* what;
        std::vector<input> inputs;
        std::vector<double> want;  // value, err_bound (-1: not compared), n_terms
    } cases[] = {
        {"worked example", {half, b12, scalar(2), scalar(1), scalar(1e-10), scalar(3)}, {0.51513671875, -1, 3}},
        {"rounded parameters", {half, b12, scalar(1.5), scalar(0.5), scalar(1e-10), scalar(2.5)}, {0.51513671875, -1, 3}},
        {"q = 0", {half, b12, scalar(2), scalar(0), scalar(1e-10), scalar(3)}, {3, 0, 0}},
        {"extra columns of A, a row b, only first values read",
         {matrix(2, 3, {0.5, 0.5, 0.5, 0.5, 9, 9}), row({1, 2, 7}), row({2, 9}), column({1, 9}), row({1e-10, 5}),
          row({3, -1})},
         {0.51513671875, -1, 3}},
        {"A = -I, p = 1, q = 0", {matrix(3, 3, {-1, 0, 0, 0, -1, 0, 0, 0, -1}), column({1, 1, 1}), scalar(1), scalar(0),
                                  scalar(0), scalar(4)}, {-3, 0, 0}},
        {"A = 0", {matrix(2, 2, {0, 0, 0, 0}), b12, scalar(1), scalar(1), scalar(1e-10), scalar(4)}, {0, 0, 0}},
        {"m = 1", {scalar(3), scalar(2), scalar(3), scalar(1), scalar(1e-10), scalar(4)}, {40.5, 0, 0}},
    };
    for (const char* name : modules)
        for (const auto& c : cases) {
            const std::string what = std::string(name) + ": " + c.what;
            std::vector<double> got = values_of(run(name, c.inputs), what);
            // Overwriting the computed bound with the same marker lets the whole vector still be
            // compared in one call. Where want holds 0, the bound itself is checked.
            if (c.want[1] == -1) got[1] = -1;
            expect_bits(got, c.want, what);
        }
}

TEST(RatioMomentHost, TolIsNotRounded) {
    // A tol of 0.04 stops the worked example early; rounded it would be 0.
    for (const char* name : modules) {
        const auto stopped = values_of(run(name, {half, b12, scalar(2), scalar(1), scalar(0.04), scalar(3)}), name);
        const auto zero = values_of(run(name, {half, b12, scalar(2), scalar(1), scalar(0), scalar(3)}), name);
        // With tol = 0 the series runs to max_order, so n_terms is 3. If 0.04 were rounded to 0,
        // both calls would report 3 and this strict comparison would fail.
        EXPECT_LT(stopped[2], zero[2]) << name;
        EXPECT_EQ(zero[2], 3) << name;
    }
}

TEST(RatioMomentHost, OneOutputAsked) {
    for (const char* name : modules) {
        const auto out = run(name, {half, b12, scalar(2), scalar(1), scalar(1e-10), scalar(3)}, 1);
        ASSERT_EQ(out.size(), 1u);
        expect_bits({out[0].values.at(0)}, {0.51513671875}, name);
        // With nlhs = 0 the module still has to fill the first output, as a call that assigns
        // nothing can still use the result.
        const auto none = run(name, {half, b12, scalar(2), scalar(1), scalar(1e-10), scalar(3)}, 0);
        expect_bits({none[0].values.at(0)}, {0.51513671875}, name);
    }
}

TEST(RatioMomentHost, BadInputGivesNaNInEveryOutput) {
    const std::vector<input> valid = {half, b12, scalar(2), scalar(1), scalar(1e-10), scalar(3)};
    std::vector<std::pair<std::string, std::vector<input>>> calls;
    for (std::size_t k = 0; k < valid.size(); ++k) {
        // The explicit type on the first pair fixes the element type of the list, which lets the
        // other pairs be written as plain braces.
        for (const auto& [what, bad] : {std::pair<std::string, input>{"absent", absent()},
                                        {"single", single_precision(2, 2, {0.5, 0.5, 0.5, 0.5})},
                                        {"sparse", sparse(2, 2)},
                                        {"empty", matrix(0, 1, {})}}) {
            if (k == 0 && what == "empty") continue;  // an empty A is m = 0, below
            // Each case starts from a fresh copy of the valid list, so exactly one argument is bad
            // and a NaN can be blamed on it.
            std::vector<input> inputs = valid;
            inputs[k] = bad;
            calls.push_back({"input " + std::to_string(k + 1) + " " + what, inputs});
        }
    }
    calls.push_back({"too few inputs", {half, b12, scalar(2), scalar(1), scalar(1e-10)}});
    calls.push_back({"A short", {matrix(2, 1, {0.5, 0.5}), b12, scalar(2), scalar(1), scalar(1e-10), scalar(3)}});
    calls.push_back({"b short", {half, scalar(1), scalar(2), scalar(1), scalar(1e-10), scalar(3)}});
    calls.push_back({"m = 0", {matrix(0, 0, {}), column({}), scalar(2), scalar(1), scalar(1e-10), scalar(3)}});
    calls.push_back({"p < 0", {half, b12, scalar(-1), scalar(1), scalar(1e-10), scalar(3)}});
    calls.push_back({"q NaN", {half, b12, scalar(2), scalar(std::nan("")), scalar(1e-10), scalar(3)}});
    // Rounding comes before the sign test in effect: -0.6 becomes -1 and is refused, whereas a
    // value such as -0.4 would round to 0.
    calls.push_back({"max_order < 0", {half, b12, scalar(2), scalar(1), scalar(1e-10), scalar(-0.6)}});
    calls.push_back({"max_order beyond 32 bits", {half, b12, scalar(2), scalar(1), scalar(1e-10), scalar(1e10)}});
    // orvalis sizes its tables by max_order: (p + 1)(max_order + p + 1) values.
    calls.push_back({"tables beyond memory",
                     {half, b12, scalar(536870910), scalar(1), scalar(-1), scalar(536870910)}});
    for (const char* name : modules)
        for (const auto& [what, inputs] : calls) {
            // For orvalis the sizes are p + 1 = 536870911 and max_order + p + 1 = 1073741821,
            // about 5.8e17 values. The parameters and their sum still fit in 32 bits, so it is the
            // allocation that cannot succeed. The name is wrapped in std::string to compare text,
            // not pointers.
            if (what == "tables beyond memory" && std::string(name) == "orvenna") continue;  // its tables do not grow
            for (double v : values_of(run(name, inputs), std::string(name) + " " + what))
                EXPECT_TRUE(std::isnan(v)) << name << " " << what;
        }
}

TEST(RatioMomentHost, MirroredOddMomentIsZero) {
    // x -> (w, u) maps [X 0; 0 -X] to its negative and keeps diag(b, b): the
    // odd moments vanish, while the terms that cancel in them do not.
    const input A = matrix(4, 4, {1, 0.5, 0, 0, 0.5, -0.75, 0, 0, 0, 0, -1, -0.5, 0, 0, -0.5, 0.75});
    const input b = column({1, 0.5, 1, 0.5});
    for (const char* name : modules)
        for (double p : {1, 3, 5}) {
            const auto v = values_of(run(name, {A, b, scalar(p), scalar(1), scalar(1e-13), scalar(200)}), name);
            // The bound leaves room for rounding but is far below the 1e-16 or so that cancelling
            // terms of order one would typically leave in double arithmetic.
            EXPECT_LE(std::fabs(v[0]), 1e-27) << name << " p = " << p;
            // Staying below max_order shows that tol ended the series, even though the value it
            // converges to is zero.
            EXPECT_LT(v[2], 200) << name << " p = " << p;
        }
}

TEST(RatioMomentHost, NonFiniteEntriesPassThroughWithoutHarm) {
    // A NaN in A reaches the value; a NaN or infinite b (outside what the
    // moment needs) and NaN tol end the call normally, whatever it returns.
    const double nan = std::nan(""), inf = INFINITY;
    for (const char* name : modules) {
        // A NaN entry is not treated as bad input by this test: only the value is required to be
        // NaN, and the other two outputs are left open.
        const auto v = values_of(run(name, {matrix(2, 2, {2, nan, nan, 3}), b12, scalar(2), scalar(1), scalar(1e-10),
                                            scalar(50)}), name);
        EXPECT_TRUE(std::isnan(v[0])) << name;
        // The returned numbers are dropped on purpose, but the helpers still check that each call
        // gives 1 x 1 outputs and leaves no live arrays.
        for (const input& b : {column({nan, 2}), column({1, inf}), column({-1, -2}), column({0, 0})})
            values_of(run(name, {half, b, scalar(3), scalar(1), scalar(1e-10), scalar(50)}), name);
        values_of(run(name, {matrix(2, 2, {inf, 1, 1, 2}), b12, scalar(3), scalar(1), scalar(1e-10), scalar(50)}), name);
    }
}
