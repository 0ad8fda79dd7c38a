// Inputs that claim more rows (or dimensions) than 32 bits hold cost nothing
// to make when they are empty: zeros(2^31, 0) is one keystroke away.  Through
// the 32-bit MX names such an extent must never pass for a small or negative
// size: every function returns NaN or empty outputs, writes nothing out of
// bounds, and keeps no array.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/test_host.hpp"

using namespace test_host;

namespace {

struct valid_call {
    std::string name;
    int outputs;
    std::vector<input> inputs;  // a valid call; each input in turn is replaced
};

const std::vector<valid_call>& valid_calls() {
    static const std::vector<valid_call> calls = {
        {"lumivard", 1, {matrix(2, 2, {1, 2, 3, 4}), column({1, 2})}},
        {"sabrevo", 1, {matrix(2, 2, {1, 2, 3, 4}), matrix(2, 2, {0, 1, 1, 0})}},
        {"sabrevinta", 1, {matrix(2, 2, {1, 2, 3, 4}), column({1, 2}), scalar(1)}},
        {"tarnisk", 1, {scalar(3), column({1, 2}), column({1, 3})}},
        {"kesmoraldel", 1, {matrix(2, 2, {1, 2, 3, 4}), column({1, 2}), scalar(2), scalar(1)}},
        {"kestrindel", 1, {matrix(2, 2, {1, 2, 3, 4}), column({1, 2}), scalar(2), scalar(1)}},
        {"vantolum", 1, {array({2, 2, 2}, {1, 0, 0, 0, 0, 0, 0, 1}), row({1, 1})}},
        {"orvenna", 3, {matrix(2, 2, {2, 1, 1, 3}), column({1, 2}), scalar(2), scalar(1), scalar(1e-10), scalar(5)}},
        {"orvalis", 3, {matrix(2, 2, {2, 1, 1, 3}), column({1, 2}), scalar(2), scalar(1), scalar(1e-10), scalar(5)}},
        {"kesmoral", 1, {array({2, 2, 2}, {1, 2, 3, 4, 0, 1, 1, 0}), row({2, 1})}},
        {"kestrin", 1, {array({2, 2, 2}, {1, 2, 3, 4, 0, 1, 1, 0}), row({2, 1})}},
    };
    return calls;
}

// Empty arrays whose extents leave the 32-bit range or wrap to small ones.
// (An array of 0 rows is a valid input of order 0, whatever its other extents.)
const std::vector<std::vector<std::int64_t>>& huge_shapes() {
    const std::int64_t two31 = std::int64_t{1} << 31, two32 = std::int64_t{1} << 32;
    static const std::vector<std::vector<std::int64_t>> shapes = {
        {two31, 0}, {two32 - 2, 0}, {two32 - 1, 0}, {two32, 0}, {two32 + 1, 0}, {3000000000, 0},
        {1, 0, two31}, {two32, 0, 3},
    };
    return shapes;
}

}  // namespace

TEST(HugeExtents, EveryInputOfEveryFunctionGivesNaNOrEmptyOutputs) {
    for (const valid_call& valid : valid_calls()) {
        const mex_entry entry = load_module(valid.name);
        for (std::size_t position = 0; position < valid.inputs.size(); ++position)
            for (const auto& shape : huge_shapes()) {
                std::vector<input> inputs = valid.inputs;
                inputs[position] = array(shape, {});
                const auto result = call(entry, valid.outputs, inputs);
                EXPECT_EQ(live_arrays(), 0u);
                for (const output& out : result) {
                    ASSERT_TRUE(out.present) << valid.name;
                    for (double v : out.values)
                        EXPECT_TRUE(std::isnan(v)) << valid.name << " input " << position + 1 << " rows " << shape[0];
                }
            }
    }
}

TEST(HugeExtents, TheValidCallsOfTheTableComputeSomething) {
    // So that the test above sees the failure of the replaced input, not a
    // call that never computes.
    for (const valid_call& valid : valid_calls()) {
        const auto result = call(load_module(valid.name), valid.outputs, valid.inputs);
        ASSERT_FALSE(result[0].values.empty()) << valid.name;
        for (double v : result[0].values) EXPECT_FALSE(std::isnan(v)) << valid.name;
    }
}
