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
