// One gateway call: reading inputs, sizes and integer parameters, creating
// the outputs, and keeping all of it in bounds.
//
// A valid call reads and creates exactly what the function defines.  The frame
// adds the bounds that keep a bad call from crashing or corrupting the host:
// an input slot that was not passed is never read, an output is stored only
// into a slot that exists, an input that is not a full (non-sparse) double array
// counts as missing, and the length of an input is known from its dimensions.
// A size is never negative: a row count or a dimension that the MX names
// report as negative (our providers report an extent beyond the 32-bit range
// that way through the 700 names) or that exceeds 32 bits fails the call.
// When a required input is missing or too short, a size is out of range, or
// an output cannot be created, the frame records the failure; the gateway then
// computes nothing and fail() fills every created output with NaN.  An array
// created for a slot that does not exist is left to the host, which releases
// it with the call.
//
// Which MX names a gateway reads sizes and copies values through is part of
// its function's definition: the 700 names with 32-bit sizes (gateway_frame),
// or the names of the build's pointer width (pointer_width_frame: the 730
// names in a 64-bit build, the 700 names in a 32-bit one).  Each form lives in
// its own object file, so that a module imports the names of its form only.
#pragma once

#include <cstdint>

// A double rounded to the nearest integer, halves away from zero, held as a
// 32-bit signed integer; NaN, infinities and rounded values outside
// -2147483648..2147483647 become -2147483648.
std::int32_t integer_parameter(double x);

enum class size_names { mx700, pointer_width };

template <size_names names>
class basic_gateway_frame {
public:
    basic_gateway_frame(const std::int32_t* nlhs, std::intptr_t* plhs, const std::int32_t* nrhs,
                        const std::intptr_t* prhs);
    basic_gateway_frame(const basic_gateway_frame&) = delete;
    basic_gateway_frame& operator=(const basic_gateway_frame&) = delete;

    // Data address of input k (1-based), or nullptr when input k was not
    // passed or is not a full double array.  A gateway takes the addresses of
    // all the inputs it reads first, before the size and the copies.
    const double* input_data(int k);

    // Row count of input k (MXGETM700 or MXGETM730).  False, and no count,
    // when input k was not passed; false and a failure when the count is
    // negative or beyond 32 bits.
    bool row_count(int k, std::int32_t& rows);

    // The first `count` entries of the dimension vector of input k
    // (MXGETNUMBEROFDIMENSIONS, MXGETDIMENSIONS, then MXCOPYPTRTOINTEGER4700
    // or MXCOPYPTRTOINTEGER8730) into dims; entries past the number of
    // dimensions are 1.  False and a failure when input k was not passed or an
    // entry read is negative.  Through the 730 names an entry may exceed 32
    // bits; the gateway decides what it supports.  count is at most 8.
    bool dimensions(int k, std::int64_t* dims, int count);

    // The integer_parameter of the first double of input k, copied with
    // MXCOPYPTRTOREAL8700 (or 8730) from the address input_data(k) gave
    // (taken now if it was not).  False when input k is missing or holds no
    // double.
    bool integer_input(int k, std::int32_t& value);

    // The first double of input k, copied, not rounded.  False when input k is
    // missing or holds no double.
    bool double_input(int k, double& value);

    // The first `count` doubles of input k, copied in one MXCOPYPTRTOREAL8700
    // (or 8730), each made an integer_parameter into values[0..count-1].  False
    // and a failure when count is negative or input k holds fewer doubles.
    bool integer_vector(int k, std::int32_t count, std::int32_t* values);

    // Records a failure unless input k is present and holds at least count
    // doubles; a negative count is a failure.
    void require(int k, std::int64_t count);

    // Records a failure (for example a parameter outside the supported range).
    void reject() { failed_ = true; }

    // Creates output `slot` (1-based) as a real double matrix; extents below 0
    // count as 0.  Its handle goes into plhs when that slot exists.  Returns
    // its data address.  An extent beyond the 32-bit range gives a 0 x 0
    // output and a failure.
    double* create_matrix(int slot, std::int64_t rows, std::int64_t columns);

    // Creates output `slot` as a 1 x 1 real double holding value.
    double* create_scalar(int slot, double value);

    // Creates outputs 1..count as 1 x 1 real doubles holding value, all of
    // them first, and then takes their data addresses into data[0..count-1]
    // (count at most 3).
    void create_scalars(int count, double value, double** data);

    // True when nothing has failed: the routine may run.
    bool ready() const { return !failed_; }

    // Fills every created output with NaN.
    void fail();

private:
    double* keep(int slot, std::intptr_t handle, std::int64_t count);
    bool store(int slot, std::intptr_t handle);
    double* address(int slot, std::intptr_t handle, std::int64_t count);
    std::intptr_t handle_of(int k) const;
    const double* data_of(int k);
    std::int64_t element_count(const std::intptr_t& handle) const;

    static constexpr int max_inputs = 6;
    static constexpr int max_outputs = 3;
    std::int32_t output_slots_;
    std::intptr_t* plhs_;
    std::int32_t inputs_;
    const std::intptr_t* prhs_;
    const double* input_data_[max_inputs] = {};
    bool input_taken_[max_inputs] = {};
    double* output_data_[max_outputs] = {};
    std::int64_t output_count_[max_outputs] = {};
    bool failed_ = false;
};

using gateway_frame = basic_gateway_frame<size_names::mx700>;
using pointer_width_frame = basic_gateway_frame<size_names::pointer_width>;
