// The members of basic_gateway_frame, compiled once for each form of MX names
// (gateway/frame.cpp, gateway/frame_pointer_width.cpp).  Only those two
// sources include this file.
#pragma once

#include <cstddef>
#include <limits>
#include <type_traits>

#include "gateway/frame.hpp"
#include "gateway/mx.hpp"
#include "numeric/work_array.hpp"

namespace frame_detail {

// The size reads and copies through the 700 names: 32-bit sizes.
struct mx_700_calls {
    using size = std::int32_t;
    using dimension = std::int32_t;
    // The handle arrives by reference because the MX names take the address of the slot holding
    // it, so &handle is passed straight on.
    static size rows(const std::intptr_t& handle) { return MXGETM700(&handle); }
    static size dimension_count(const std::intptr_t& handle) { return MXGETNUMBEROFDIMENSIONS700(&handle); }
    static std::intptr_t dimension_address(const std::intptr_t& handle) { return MXGETDIMENSIONS700(&handle); }
    static void copy_dimensions(const std::intptr_t& address, dimension* destination, size count) {
        MXCOPYPTRTOINTEGER4700(&address, destination, &count);
    }
    // The count is taken by value here, so the call can pass the address of this local copy, as
    // the MX names need an address for it too.
    static void copy_doubles(const std::intptr_t& address, double* destination, size count) {
        MXCOPYPTRTOREAL8700(&address, destination, &count);
    }
};

// Through the 730 names: sizes of the pointer width, dimensions copied as
// 64-bit integers.
struct mx_730_calls {
    using size = std::intptr_t;
    using dimension = std::int64_t;
    static size rows(const std::intptr_t& handle) { return MXGETM730(&handle); }
    static size dimension_count(const std::intptr_t& handle) { return MXGETNUMBEROFDIMENSIONS730(&handle); }
    static std::intptr_t dimension_address(const std::intptr_t& handle) { return MXGETDIMENSIONS730(&handle); }
    static void copy_dimensions(const std::intptr_t& address, dimension* destination, size count) {
        MXCOPYPTRTOINTEGER8730(&address, destination, &count);
    }
    static void copy_doubles(const std::intptr_t& address, double* destination, size count) {
        MXCOPYPTRTOREAL8730(&address, destination, &count);
    }
};

// Both conditions must hold for the 730 calls. In a 32-bit build pointer_width therefore resolves
// to mx_700_calls, and the two instantiations read sizes in the same way.
template <size_names names>
using mx_calls = std::conditional_t<names == size_names::pointer_width && sizeof(void*) == 8, mx_730_calls, mx_700_calls>;

// The zero test comes first, so a missing input is rejected before its handle reaches an MX call.
inline bool full_double(const std::intptr_t& handle) {
    return handle != 0 && MXISDOUBLE(&handle) != 0 && MXISSPARSE(&handle) == 0;
}

}  // namespace frame_detail

// The slot count is at least 1 because the host supplies one output slot even when nlhs is 0. A
// negative nrhs counts as no inputs.
template <size_names names>
basic_gateway_frame<names>::basic_gateway_frame(const std::int32_t* nlhs, std::intptr_t* plhs, const std::int32_t* nrhs,
                                                const std::intptr_t* prhs)
    : output_slots_(*nlhs > 1 ? *nlhs : 1), plhs_(plhs), inputs_(*nrhs > 0 ? *nrhs : 0), prhs_(prhs) {}

// Returns 0 for an input that was not passed; the callers test for 0 instead of checking k
// themselves.
template <size_names names>
std::intptr_t basic_gateway_frame<names>::handle_of(int k) const {
    if (k < 1 || k > inputs_ || prhs_ == nullptr) return 0;
    return prhs_[k - 1];
}

// Number of elements of an array: the product of its dimensions, saturated
// at the largest 64-bit value; 0 when a dimension is 0 or reads as negative.
template <size_names names>
std::int64_t basic_gateway_frame<names>::element_count(const std::intptr_t& handle) const {
    using calls = frame_detail::mx_calls<names>;
    // Worked example: dimensions 3 x 4 x 2 take count from 1 to 3, 12 and 24.
    const typename calls::size dimensions = calls::dimension_count(handle);
    if (dimensions <= 0) return 0;
    const std::intptr_t address = calls::dimension_address(handle);
    std::int64_t count = 1;
    for (typename calls::size d = 0; d < dimensions; ++d) {
        // Entries are read one at a time from a computed address, so no buffer limits the number
        // of dimensions. The step is the size of the copied type, 4 bytes for the 700 names and 8
        // for the 730 names.
        const std::intptr_t entry = address + static_cast<std::intptr_t>(d) * static_cast<std::intptr_t>(sizeof(typename calls::dimension));
        typename calls::dimension extent;
        calls::copy_dimensions(entry, &extent, 1);
        if (extent <= 0) return 0;
        // The built-in reports overflow instead of wrapping, since a wrapped product could come
        // out small or negative and misstate the length.
        if (__builtin_mul_overflow(count, std::int64_t{extent}, &count)) return std::numeric_limits<std::int64_t>::max();
    }
    return count;
}

// A nullptr result is remembered as well, which is why a separate taken flag exists: data_of can
// tell a rejected input from one not yet asked for. A k above max_inputs still gets its address,
// but it is not remembered.
template <size_names names>
const double* basic_gateway_frame<names>::input_data(int k) {
    const std::intptr_t handle = handle_of(k);
    const double* data = frame_detail::full_double(handle) ? reinterpret_cast<const double*>(MXGETPR(&handle)) : nullptr;
    if (k >= 1 && k <= max_inputs) {
        input_data_[k - 1] = data;
        input_taken_[k - 1] = true;
    }
    return data;
}

// The data address of input k, from input_data(k) when the gateway took it.
template <size_names names>
const double* basic_gateway_frame<names>::data_of(int k) {
    const bool taken = k >= 1 && k <= max_inputs && input_taken_[k - 1];
    return taken ? input_data_[k - 1] : input_data(k);
}

// A missing input returns false without setting failed_, so the caller has to act on the result;
// an unusable count does set it. In both cases rows keeps its old value.
template <size_names names>
bool basic_gateway_frame<names>::row_count(int k, std::int32_t& rows) {
    const std::intptr_t handle = handle_of(k);
    if (handle == 0) return false;
    const auto count = frame_detail::mx_calls<names>::rows(handle);
    // The upper bound matters for the 730 names only, as a 700 count is already 32 bits wide.
    if (count < 0 || count > std::numeric_limits<std::int32_t>::max()) {
        failed_ = true;
        return false;
    }
    rows = static_cast<std::int32_t>(count);
    return true;
}

template <size_names names>
bool basic_gateway_frame<names>::dimensions(int k, std::int64_t* dims, int count) {
    using calls = frame_detail::mx_calls<names>;
    const std::intptr_t handle = handle_of(k);
    if (handle == 0) {
        failed_ = true;
        return false;
    }
    const typename calls::size available = calls::dimension_count(handle);
    const std::intptr_t address = calls::dimension_address(handle);
    // For a 3 x 3 input with count 3, available is 2, so two entries are copied and dims becomes
    // 3, 3, 1.
    const typename calls::size read = available < count ? available : static_cast<typename calls::size>(count);
    typename calls::dimension copy[8];
    // This has to come before the copy, because the buffer holds 8 entries.
    if (read > 8 || read < 0) {
        failed_ = true;
        return false;
    }
    if (read > 0) calls::copy_dimensions(address, copy, read);
    bool sound = true;
    // The loop runs on after a negative entry, so dims is completely filled even when the result
    // is false.
    for (int d = 0; d < count; ++d) {
        dims[d] = d < read ? std::int64_t{copy[d]} : 1;
        if (dims[d] < 0) sound = false;
    }
    if (!sound) failed_ = true;
    return sound;
}

// On false, value is unchanged and failed_ is not set here; the gateway decides what a missing
// parameter means.
template <size_names names>
bool basic_gateway_frame<names>::integer_input(int k, std::int32_t& value) {
    double x;
    if (!double_input(k, x)) return false;
    value = integer_parameter(x);
    return true;
}

template <size_names names>
bool basic_gateway_frame<names>::double_input(int k, double& value) {
    const std::intptr_t handle = handle_of(k);
    // Both tests precede the copy: the first rules out an input whose data address would be null,
    // the second an empty array with no double to read.
    if (!frame_detail::full_double(handle) || element_count(handle) < 1) return false;
    const std::intptr_t data = reinterpret_cast<std::intptr_t>(data_of(k));
    frame_detail::mx_calls<names>::copy_doubles(data, &value, 1);
    return true;
}

template <size_names names>
bool basic_gateway_frame<names>::integer_vector(int k, std::int32_t count, std::int32_t* values) {
    // ready() also reflects failures recorded earlier in the call, so the copy is skipped after
    // those too.
    require(k, count);
    if (!ready()) return false;
    try {
        // The copy is made even for count 0, into a buffer of at least one
        // double, so that every call reads the vector the same way.
        work_array<double> copied(count > 0 ? count : 1);
        const std::intptr_t data = reinterpret_cast<std::intptr_t>(data_of(k));
        frame_detail::mx_calls<names>::copy_doubles(data, copied.data(), count);
        for (std::int32_t i = 1; i <= count; ++i) values[i - 1] = integer_parameter(copied(i));
    } catch (const allocation_failure&) {
        // Turning the exception into a recorded failure lets the gateway take its usual NaN path.
        failed_ = true;
        return false;
    }
    return true;
}

// Nothing is returned: failures accumulate in failed_, and a gateway can state several
// requirements before asking ready() once. A count of 0 still demands a full double array. The
// multivariate gateway passes -1 when its product overflows, which fails here.
template <size_names names>
void basic_gateway_frame<names>::require(int k, std::int64_t count) {
    const std::intptr_t handle = handle_of(k);
    if (count < 0 || !frame_detail::full_double(handle) || element_count(handle) < count) failed_ = true;
}

// Stores a new output's handle into its slot when that slot exists; false,
// and a failure, when the host could not create it.
template <size_names names>
bool basic_gateway_frame<names>::store(int slot, std::intptr_t handle) {
    if (handle == 0) {
        failed_ = true;
        return false;
    }
    // Only the upper end is tested, so slot must be at least 1.
    if (slot <= output_slots_) plhs_[slot - 1] = handle;
    return true;
}

template <size_names names>
double* basic_gateway_frame<names>::keep(int slot, std::intptr_t handle, std::int64_t count) {
    // After a failed creation nothing is remembered, so the slot's count stays 0 and fail() skips
    // it.
    if (!store(slot, handle)) return nullptr;
    return address(slot, handle, count);
}

// The data address of a stored output, remembered for fail().
template <size_names names>
double* basic_gateway_frame<names>::address(int slot, std::intptr_t handle, std::int64_t count) {
    double* data = reinterpret_cast<double*>(MXGETPR(&handle));
    // The address is remembered even for an output the caller did not request. With nlhs 1, the
    // second and third outputs of a three-output gateway still have memory the routine can write
    // to.
    if (slot >= 1 && slot <= max_outputs) {
        output_data_[slot - 1] = data;
        output_count_[slot - 1] = count;
    }
    return data;
}

template <size_names names>
double* basic_gateway_frame<names>::create_matrix(int slot, std::int64_t rows, std::int64_t columns) {
    if (rows < 0) rows = 0;
    if (columns < 0) columns = 0;
    // Checked before the casts below, which would otherwise cut the extents to 32 bits. With both
    // at most 2147483647, their product also fits in 64 bits.
    if (rows > std::numeric_limits<std::int32_t>::max() || columns > std::numeric_limits<std::int32_t>::max()) {
        failed_ = true;
        rows = columns = 0;
    }
    const std::int32_t m = static_cast<std::int32_t>(rows), n = static_cast<std::int32_t>(columns), real = 0;
    return keep(slot, MXCREATEDOUBLEMATRIX700(&m, &n, &real), rows * columns);
}

template <size_names names>
double* basic_gateway_frame<names>::create_scalar(int slot, double value) {
    return keep(slot, MXCREATEDOUBLESCALAR(&value), 1);
}

template <size_names names>
void basic_gateway_frame<names>::create_scalars(int count, double value, double** data) {
    std::intptr_t handles[max_outputs] = {};
    // The loops stop at max_outputs, the size of handles; entries of data beyond that are left as
    // they were.
    for (int slot = 1; slot <= count && slot <= max_outputs; ++slot) {
        handles[slot - 1] = MXCREATEDOUBLESCALAR(&value);
        store(slot, handles[slot - 1]);
    }
    for (int slot = 1; slot <= count && slot <= max_outputs; ++slot)
        data[slot - 1] = handles[slot - 1] != 0 ? address(slot, handles[slot - 1], 1) : nullptr;
}

// May be called after the routine has written part of its results, which are then overwritten.
// Outputs that were not created have count 0, so their null addresses are not touched.
template <size_names names>
void basic_gateway_frame<names>::fail() {
    failed_ = true;
    for (int i = 0; i < max_outputs; ++i)
        for (std::int64_t e = 0; e < output_count_[i]; ++e) output_data_[i][e] = std::numeric_limits<double>::quiet_NaN();
}
