// One gateway call: reading inputs, sizes and integer parameters, creating
// the outputs, and keeping all of it in bounds.
//
// A valid call reads and creates exactly what the function defines.  The frame
// adds the bounds that keep a bad call from crashing or corrupting the host:
// an input slot that was not passed is never read, an output is stored only
// into a slot that exists, an input that is not a full (non-sparse) double array
// counts as missing, and the length of an input is known from its dimensions.
// When a required input is missing or too short, or an output cannot be
// created, the frame records the failure; the gateway then computes nothing and
// fail() fills every created output with NaN.  An array created for a slot that
// does not exist is left to the host, which releases it with the call.
#pragma once

#include <cstdint>

// A double rounded to the nearest integer, halves away from zero, held as a
// 32-bit signed integer; NaN, infinities and rounded values outside
// -2147483648..2147483647 become -2147483648.
std::int32_t integer_parameter(double x);

class gateway_frame {
public:
    gateway_frame(const std::int32_t* nlhs, std::intptr_t* plhs, const std::int32_t* nrhs,
                  const std::intptr_t* prhs);
    gateway_frame(const gateway_frame&) = delete;
    gateway_frame& operator=(const gateway_frame&) = delete;

    // Data address of input k (1-based), or nullptr when input k was not
    // passed or is not a full double array.  A gateway takes the addresses of
    // all the inputs it reads first, before the size and the copies.
    const double* input_data(int k);

    // Row count of input k (MXGETM700).  False, and no count, when input k
    // was not passed.
    bool row_count(int k, std::int32_t& rows);

    // The integer_parameter of the first double of input k, copied with
    // MXCOPYPTRTOREAL8700 from the address input_data(k) gave (taken now if
    // it was not).  False when input k is missing or holds no double.
    bool integer_input(int k, std::int32_t& value);

    // Records a failure unless input k is present and holds at least count doubles.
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

    // True when nothing has failed: the routine may run.
    bool ready() const { return !failed_; }

    // Fills every created output with NaN.
    void fail();

private:
    double* keep(int slot, std::intptr_t handle, std::int64_t count);
    std::intptr_t handle_of(int k) const;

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
