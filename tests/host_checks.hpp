// Checks shared by the tests that call modules through the in-process host.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/test_host.hpp"

// Output 1 of one call with one output slot; every array of the call must be
// released afterwards.
inline test_host::output first_output(test_host::mex_entry entry, const std::vector<test_host::input>& inputs) {
    auto result = test_host::call(entry, 1, inputs);
    EXPECT_EQ(test_host::live_arrays(), 0u);
    return result[0];
}

// Expects a rows x columns output holding NaN in every entry.
inline void expect_all_nan(const test_host::output& out, std::int64_t rows, std::int64_t columns) {
    ASSERT_TRUE(out.present);
    EXPECT_EQ(out.rows, rows);
    EXPECT_EQ(out.columns, columns);
    for (double v : out.values) EXPECT_TRUE(std::isnan(v));
}

// Expects an output of rows x columns.
inline void expect_shape(const test_host::output& out, std::int64_t rows, std::int64_t columns,
                         const std::string& what) {
    ASSERT_TRUE(out.present) << what;
    EXPECT_EQ(out.rows, rows) << what;
    EXPECT_EQ(out.columns, columns) << what;
}
