// The project's own MEX host for tests: an in-process array store that
// provides the MX operations, and calls into a module's MEXFUNCTION the way
// MATLAB does.  Every array of a call is created in the store; after the call
// the outputs are read back and every array the call created or was given is
// released, returned or not, as MATLAB releases the arrays of a call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_host {

using mex_entry = void (*)(const std::int32_t*, std::intptr_t*, const std::int32_t*, const std::intptr_t*);

enum class array_class { full_double, single, sparse_double, absent };

// An input as the caller passes it.  `absent` puts a null handle in its slot.
struct input {
    array_class kind = array_class::full_double;
    std::vector<std::int64_t> dimensions;
    std::vector<double> values;  // column-major, the product of the dimensions in number
};

input matrix(std::int64_t rows, std::int64_t columns, std::vector<double> column_major);
input column(std::vector<double> values);
input row(std::vector<double> values);
input scalar(double value);
input array(std::vector<std::int64_t> dimensions, std::vector<double> column_major);
input single_precision(std::int64_t rows, std::int64_t columns, std::vector<double> values);
input sparse(std::int64_t rows, std::int64_t columns);
input absent();

// An output as the caller receives it.
struct output {
    bool present = false;  // false when the slot was left empty
    std::int64_t rows = 0, columns = 0;
    std::vector<double> values;
    double operator()(std::int64_t i, std::int64_t j) const { return values[(j - 1) * rows + (i - 1)]; }
};

// Calls entry with nlhs outputs (max(nlhs, 1) slots) and the given inputs.
std::vector<output> call(mex_entry entry, int nlhs, const std::vector<input>& inputs);

// Loads build/host/<name>.so and returns its MEXFUNCTION.
mex_entry load_module(const std::string& name);

// Arrays the store holds at this moment (0 between calls).
std::size_t live_arrays();

}  // namespace test_host
