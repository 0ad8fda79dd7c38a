#include "gateway/frame.hpp"

#include <cmath>
#include <cstddef>
#include <limits>

#include "gateway/mx.hpp"

std::int32_t integer_parameter(double x) {
    const double rounded = std::round(x);  // halves away from zero
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

gateway_frame::gateway_frame(const std::int32_t* nlhs, std::intptr_t* plhs, const std::int32_t* nrhs,
                             const std::intptr_t* prhs)
    : output_slots_(*nlhs > 1 ? *nlhs : 1), plhs_(plhs), inputs_(*nrhs > 0 ? *nrhs : 0), prhs_(prhs) {}

std::intptr_t gateway_frame::handle_of(int k) const {
    if (k < 1 || k > inputs_ || prhs_ == nullptr) return 0;
    return prhs_[k - 1];
}

namespace {

bool full_double(const std::intptr_t& handle) {
    return handle != 0 && MXISDOUBLE(&handle) != 0 && MXISSPARSE(&handle) == 0;
}

// Number of elements of an array: the product of its dimensions, saturated
// at the largest 64-bit value.
std::int64_t element_count(const std::intptr_t& handle) {
    const std::int32_t dimensions = MXGETNUMBEROFDIMENSIONS700(&handle);
    if (dimensions <= 0) return 0;
    const std::intptr_t address = MXGETDIMENSIONS700(&handle);
    const std::int32_t one = 1;
    std::int64_t count = 1;
    for (std::int32_t d = 0; d < dimensions; ++d) {
        const std::intptr_t entry = address + static_cast<std::intptr_t>(d) * static_cast<std::intptr_t>(sizeof(std::int32_t));
        std::int32_t extent;
        MXCOPYPTRTOINTEGER4700(&entry, &extent, &one);
        if (extent <= 0) return 0;
        if (__builtin_mul_overflow(count, std::int64_t{extent}, &count)) return std::numeric_limits<std::int64_t>::max();
    }
    return count;
}

}  // namespace

const double* gateway_frame::input_data(int k) {
    const std::intptr_t handle = handle_of(k);
    const double* data = full_double(handle) ? reinterpret_cast<const double*>(MXGETPR(&handle)) : nullptr;
    if (k >= 1 && k <= max_inputs) {
        input_data_[k - 1] = data;
        input_taken_[k - 1] = true;
    }
    return data;
}

bool gateway_frame::row_count(int k, std::int32_t& rows) {
    const std::intptr_t handle = handle_of(k);
    if (handle == 0) return false;
    rows = MXGETM700(&handle);
    return true;
}

bool gateway_frame::integer_input(int k, std::int32_t& value) {
    const std::intptr_t handle = handle_of(k);
    if (!full_double(handle) || element_count(handle) < 1) return false;
    const bool taken = k <= max_inputs && input_taken_[k - 1];
    const std::intptr_t data = reinterpret_cast<std::intptr_t>(taken ? input_data_[k - 1] : input_data(k));
    const std::int32_t one = 1;
    double x;
    MXCOPYPTRTOREAL8700(&data, &x, &one);
    value = integer_parameter(x);
    return true;
}

void gateway_frame::require(int k, std::int64_t count) {
    const std::intptr_t handle = handle_of(k);
    if (!full_double(handle) || element_count(handle) < count) failed_ = true;
}

double* gateway_frame::keep(int slot, std::intptr_t handle, std::int64_t count) {
    if (handle == 0) {  // the host could not create it
        failed_ = true;
        return nullptr;
    }
    if (slot <= output_slots_) plhs_[slot - 1] = handle;
    double* data = reinterpret_cast<double*>(MXGETPR(&handle));
    if (slot >= 1 && slot <= max_outputs) {
        output_data_[slot - 1] = data;
        output_count_[slot - 1] = count;
    }
    return data;
}

double* gateway_frame::create_matrix(int slot, std::int64_t rows, std::int64_t columns) {
    if (rows < 0) rows = 0;
    if (columns < 0) columns = 0;
    if (rows > std::numeric_limits<std::int32_t>::max() || columns > std::numeric_limits<std::int32_t>::max()) {
        failed_ = true;
        rows = columns = 0;
    }
    const std::int32_t m = static_cast<std::int32_t>(rows), n = static_cast<std::int32_t>(columns), real = 0;
    return keep(slot, MXCREATEDOUBLEMATRIX700(&m, &n, &real), rows * columns);
}

double* gateway_frame::create_scalar(int slot, double value) { return keep(slot, MXCREATEDOUBLESCALAR(&value), 1); }

void gateway_frame::fail() {
    failed_ = true;
    for (int i = 0; i < max_outputs; ++i)
        for (std::int64_t e = 0; e < output_count_[i]; ++e) output_data_[i][e] = std::numeric_limits<double>::quiet_NaN();
}
