// The MX operations over GNU Octave's own MEX API, linked into every Octave
// module, and the mexFunction entry that Octave looks up, which forwards to
// the module's MEXFUNCTION.  The gateway code is the same as in every other host.
#include <mex.h>

#include <cstdint>
#include <limits>

#include "gateway/mx.hpp"

namespace {

const mxArray* array_of(const std::intptr_t* slot) { return reinterpret_cast<const mxArray*>(*slot); }

// Octave's extents are 64-bit; the 700 forms want 32-bit and the 730 forms
// pointer-width values.  An extent that does not fit the type asked for reads
// as -1, never as a wrapped value, so a gateway can tell it from a small one.
template <class T>
T extent_as(mwSize extent) {
    return extent > static_cast<mwSize>(std::numeric_limits<T>::max()) ? T{-1} : static_cast<T>(extent);
}

// The dimension vector in the entry width of T.  The copies live in mxMalloc
// memory, which Octave releases when the call returns.
template <class T>
std::intptr_t dimension_copy(const std::intptr_t* slot) {
    const mwSize count = mxGetNumberOfDimensions(array_of(slot));
    const mwSize* dimensions = mxGetDimensions(array_of(slot));
    T* copy = static_cast<T*>(mxMalloc(sizeof(T) * (count ? count : 1)));
    for (mwSize i = 0; i < count; ++i) copy[i] = extent_as<T>(dimensions[i]);
    return reinterpret_cast<std::intptr_t>(copy);
}

}  // namespace

extern "C" {

std::intptr_t MXGETPR(const std::intptr_t* array) { return reinterpret_cast<std::intptr_t>(mxGetPr(array_of(array))); }
std::int32_t MXGETM700(const std::intptr_t* array) { return extent_as<std::int32_t>(mxGetM(array_of(array))); }
std::intptr_t MXGETM730(const std::intptr_t* array) { return extent_as<std::intptr_t>(mxGetM(array_of(array))); }
std::int32_t MXGETNUMBEROFDIMENSIONS700(const std::intptr_t* array) {
    return static_cast<std::int32_t>(mxGetNumberOfDimensions(array_of(array)));
}
std::intptr_t MXGETNUMBEROFDIMENSIONS730(const std::intptr_t* array) {
    return static_cast<std::intptr_t>(mxGetNumberOfDimensions(array_of(array)));
}
std::intptr_t MXGETDIMENSIONS700(const std::intptr_t* array) { return dimension_copy<std::int32_t>(array); }
std::intptr_t MXGETDIMENSIONS730(const std::intptr_t* array) { return dimension_copy<std::intptr_t>(array); }

std::intptr_t MXCREATEDOUBLEMATRIX700(const std::int32_t* rows, const std::int32_t* columns, const std::int32_t* complexity) {
    return reinterpret_cast<std::intptr_t>(
        mxCreateDoubleMatrix(static_cast<mwSize>(*rows), static_cast<mwSize>(*columns), *complexity ? mxCOMPLEX : mxREAL));
}
std::intptr_t MXCREATEDOUBLESCALAR(const double* value) { return reinterpret_cast<std::intptr_t>(mxCreateDoubleScalar(*value)); }

std::int32_t MXISDOUBLE(const std::intptr_t* array) { return mxIsDouble(array_of(array)) ? 1 : 0; }
std::int32_t MXISSPARSE(const std::intptr_t* array) { return mxIsSparse(array_of(array)) ? 1 : 0; }

MEX_EXPORT void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
    const std::int32_t outputs = nlhs, inputs = nrhs;
    MEXFUNCTION(&outputs, reinterpret_cast<std::intptr_t*>(plhs), &inputs, reinterpret_cast<const std::intptr_t*>(prhs));
}

}  // extern "C"
