// The project's own MEX host for tests: an in-process array store that
// provides the MX operations, and calls into a module's MEXFUNCTION the way
// MATLAB does.  Every array of a call is created in the store; after the call
// the outputs are read back and every array the call created or was given is
// released, returned or not, as MATLAB releases the arrays of a call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Under Windows the store is the stand-in libmx.dll, which exports these
// functions to the case host beside the MX operations.
#if defined(_WIN32) && defined(TEST_HOST_STORE)
#define TEST_HOST_API __declspec(dllexport)
#elif defined(_WIN32)
#define TEST_HOST_API __declspec(dllimport)
#else
#define TEST_HOST_API
#endif

namespace test_host {

using mex_entry = void (*)(const std::int32_t*, std::intptr_t*, const std::int32_t*, const std::intptr_t*);

enum class array_class { full_double, single, sparse_double, absent };

// An input as the caller passes it.  `absent` puts a null handle in its slot.
struct input {
    array_class kind = array_class::full_double;
    std::vector<std::int64_t> dimensions;
    std::vector<double> values;  // column-major, the product of the dimensions in number
};

TEST_HOST_API input matrix(std::int64_t rows, std::int64_t columns, std::vector<double> column_major);
TEST_HOST_API input column(std::vector<double> values);
TEST_HOST_API input row(std::vector<double> values);
TEST_HOST_API input scalar(double value);
TEST_HOST_API input array(std::vector<std::int64_t> dimensions, std::vector<double> column_major);
TEST_HOST_API input single_precision(std::int64_t rows, std::int64_t columns, std::vector<double> values);
TEST_HOST_API input sparse(std::int64_t rows, std::int64_t columns);
TEST_HOST_API input absent();

// An output as the caller receives it.
struct output {
    bool present = false;  // false when the slot was left empty
    std::int64_t rows = 0, columns = 0;
    std::vector<double> values;
    double operator()(std::int64_t i, std::int64_t j) const { return values[(j - 1) * rows + (i - 1)]; }
};

// Calls entry with nlhs outputs (max(nlhs, 1) slots) and the given inputs.
TEST_HOST_API std::vector<output> call(mex_entry entry, int nlhs, const std::vector<input>& inputs);

// Loads build/host/<name>.so and returns its MEXFUNCTION.
TEST_HOST_API mex_entry load_module(const std::string& name);

// Arrays the store holds at this moment (0 between calls).
TEST_HOST_API std::size_t live_arrays();

}  // namespace test_host
