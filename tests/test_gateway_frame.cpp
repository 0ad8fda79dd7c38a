// The shared gateway steps: integer parameters, and the bounds a gateway keeps
// on a bad call, shown through a small gateway of the test's own.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gateway/frame.hpp"
#include "hosts/test_host.hpp"
#include "tests/exact.hpp"

TEST(IntegerParameter, RoundsHalvesAwayFromZeroAndMapsTheUnrepresentableToTheLowest) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double in;
        std::int32_t out;
    } cases[] = {
        {2.5, 3},           {-2.5, -3},          {1.4999, 1},          {-0.4, 0},
        {0.5, 1},           {-0.5, -1},          {3.0, 3},             {-0.0, 0},
        {2147483647.0, 2147483647},              {2147483647.4, 2147483647},
        {2147483647.5, INT32_MIN},               {-2147483648.4, INT32_MIN},
        {-2147483648.5, INT32_MIN},              {1e300, INT32_MIN},   {-1e300, INT32_MIN},
        {std::nan(""), INT32_MIN},               {inf, INT32_MIN},     {-inf, INT32_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(integer_parameter(c.in), c.out) << c.in;
}

namespace {

// A gateway of two inputs and up to three outputs: output k is a 2 x 1 matrix
// filled with k when input 1 holds at least 2 doubles and input 2 is a full
// double scalar.
extern "C" void probe_gateway(const std::int32_t* nlhs, std::intptr_t* plhs, const std::int32_t* nrhs,
                              const std::intptr_t* prhs) {
    gateway_frame call(nlhs, plhs, nrhs, prhs);
    const double* x = call.input_data(1);
    std::int32_t k = 0;
    const bool have_k = call.integer_input(2, k);
    double* out[3];
    for (int slot = 1; slot <= 3; ++slot) out[slot - 1] = call.create_matrix(slot, 2, 1);
    call.require(1, 2);
    if (!have_k) call.reject();
    if (!call.ready()) return call.fail();
    for (int slot = 0; slot < 3; ++slot) out[slot][0] = out[slot][1] = x[0] + k + slot;
}

}  // namespace

TEST(GatewayFrame, StoresOnlyTheOutputsThatHaveSlots) {
    using namespace test_host;
    for (int nlhs : {0, 1, 2, 3}) {
        auto result = call(probe_gateway, nlhs, {column({10, 20}), scalar(1)});
        ASSERT_EQ(result.size(), static_cast<std::size_t>(nlhs > 1 ? nlhs : 1));
        for (std::size_t slot = 0; slot < result.size(); ++slot) {
            ASSERT_TRUE(result[slot].present);
            EXPECT_EQ(result[slot].values, (std::vector<double>{11.0 + slot, 11.0 + slot}));
        }
        EXPECT_EQ(live_arrays(), 0u);
    }
}

TEST(GatewayFrame, MissingShortOrForeignInputsGiveNaNOutputs) {
    using namespace test_host;
    const std::vector<std::vector<input>> bad_calls = {
        {},                                          // nothing passed
        {column({10, 20})},                          // input 2 not passed
        {absent(), scalar(1)},                       // a null handle
        {column({10}), scalar(1)},                   // too short
        {single_precision(2, 1, {10, 20}), scalar(1)},
        {sparse(2, 1), scalar(1)},
        {column({10, 20}), single_precision(1, 1, {1})},
        {column({10, 20}), matrix(0, 0, {})},        // an empty scalar
    };
    for (const auto& inputs : bad_calls) {
        auto result = call(probe_gateway, 3, inputs);
        for (const auto& out : result) {
            ASSERT_TRUE(out.present);
            ASSERT_EQ(out.values.size(), 2u);
            for (double v : out.values) EXPECT_TRUE(std::isnan(v));
        }
    }
    EXPECT_EQ(live_arrays(), 0u);
}

namespace {

// A gateway that reports what the frame reads of input 1: output 1 is
// [ok, rows], output 2 the first three dimensions, output 3 the first two
// values of input 1 as integer parameters, or NaN where the read failed.
template <class frame>
void size_probe(const std::int32_t* nlhs, std::intptr_t* plhs, const std::int32_t* nrhs, const std::intptr_t* prhs) {
    frame call(nlhs, plhs, nrhs, prhs);
    call.input_data(1);
    double* rows_out = call.create_matrix(1, 2, 1);
    double* dims_out = call.create_matrix(2, 3, 1);
    double* values_out = call.create_matrix(3, 2, 1);
    const double nan = std::nan("");
    std::int32_t rows = -7;
    const bool have_rows = call.row_count(1, rows);
    rows_out[0] = have_rows;
    rows_out[1] = have_rows ? rows : nan;
    std::int64_t dims[3];
    const bool have_dims = call.dimensions(1, dims, 3);
    for (int d = 0; d < 3; ++d) dims_out[d] = have_dims ? static_cast<double>(dims[d]) : nan;
    std::int32_t values[2];
    const bool have_values = call.integer_vector(1, 2, values);
    for (int v = 0; v < 2; ++v) values_out[v] = have_values ? values[v] : nan;
}

extern "C" void narrow_probe(const std::int32_t* nlhs, std::intptr_t* plhs, const std::int32_t* nrhs,
                             const std::intptr_t* prhs) {
    size_probe<gateway_frame>(nlhs, plhs, nrhs, prhs);
}
extern "C" void wide_probe(const std::int32_t* nlhs, std::intptr_t* plhs, const std::int32_t* nrhs,
                           const std::intptr_t* prhs) {
    size_probe<pointer_width_frame>(nlhs, plhs, nrhs, prhs);
}

}  // namespace

TEST(GatewayFrame, SizesBeyondThirtyTwoBitsNeverPassForSmallOnes) {
    using namespace test_host;
    const double nan = std::nan("");
    const std::int64_t two31 = std::int64_t{1} << 31, two32 = std::int64_t{1} << 32;
    const struct {
        input in;
        std::vector<double> rows, narrow_dims, wide_dims, values;
    } cases[] = {
        {matrix(2, 1, {2.5, -0.4}), {1, 2}, {2, 1, 1}, {2, 1, 1}, {3, 0}},
        {array({1, 2, 3}, {1, 2, 3, 4, 5, 6}), {1, 1}, {1, 2, 3}, {1, 2, 3}, {1, 2}},
        {matrix(1, 1, {4}), {1, 1}, {1, 1, 1}, {1, 1, 1}, {nan, nan}},  // too short for two values
        // Rows beyond 32 bits: never a row count, never a wrapped dimension
        // through the 700 names; the true extent through the 730 names.
        {matrix(two31, 0, {}), {0, nan}, {nan, nan, nan}, {double(two31), 0, 1}, {nan, nan}},
        {matrix(two32, 0, {}), {0, nan}, {nan, nan, nan}, {double(two32), 0, 1}, {nan, nan}},
        {array({2, 0, two32 + 1}, {}), {1, 2}, {nan, nan, nan}, {2, 0, double(two32 + 1)}, {nan, nan}},
    };
    for (const auto& c : cases) {
        for (bool wide : {false, true}) {
            const auto result = call(wide ? wide_probe : narrow_probe, 3, {c.in});
            EXPECT_EQ(live_arrays(), 0u);
            const auto& dims = wide ? c.wide_dims : c.narrow_dims;
            // A failed read fails the call: the frame's fail() is not called by
            // the probe, so the outputs hold what the probe wrote.
            for (int k = 0; k < 2; ++k) {
                if (std::isnan(c.rows[k])) EXPECT_TRUE(std::isnan(result[0].values[k]));
                else EXPECT_EQ(result[0].values[k], c.rows[k]) << wide;
            }
            for (int d = 0; d < 3; ++d) {
                if (std::isnan(dims[d])) EXPECT_TRUE(std::isnan(result[1].values[d])) << wide << " " << d;
                else EXPECT_EQ(result[1].values[d], dims[d]) << wide << " " << d;
            }
            for (int v = 0; v < 2; ++v) {
                if (std::isnan(c.values[v])) EXPECT_TRUE(std::isnan(result[2].values[v]));
                else EXPECT_EQ(result[2].values[v], c.values[v]);
            }
        }
    }
}

TEST(GatewayFrame, ANegativeRequiredCountFailsTheCall) {
    using namespace test_host;
    struct probe {
        static void entry(const std::int32_t* nlhs, std::intptr_t* plhs, const std::int32_t* nrhs,
                          const std::intptr_t* prhs) {
            gateway_frame call(nlhs, plhs, nrhs, prhs);
            call.input_data(1);
            double* out = call.create_matrix(1, 1, 1);
            call.require(1, -1);
            if (!call.ready()) return call.fail();
            out[0] = 1;
        }
    };
    const auto result = call(probe::entry, 1, {column({1, 2})});
    EXPECT_TRUE(std::isnan(result[0].values[0]));
}
