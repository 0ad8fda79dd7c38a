// The MX array operations that the gateways call, under their upper-case
// names, every argument by reference.  A handle is a pointer-width integer;
// an array argument is the address of the slot holding its handle.  The names
// ending in 700 take 32-bit sizes, those ending in 730 pointer-width sizes.
// Which library provides them depends on the host the module runs in.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define MEX_EXPORT
#else
#define MEX_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// Address of the real double data (column-major).
std::intptr_t MXGETPR(const std::intptr_t* array);

// Row count.
std::int32_t MXGETM700(const std::intptr_t* array);
std::intptr_t MXGETM730(const std::intptr_t* array);

// Number of dimensions, and the address of the dimension vector (32-bit
// entries for 700, pointer-width entries for 730).
std::int32_t MXGETNUMBEROFDIMENSIONS700(const std::intptr_t* array);
std::intptr_t MXGETNUMBEROFDIMENSIONS730(const std::intptr_t* array);
std::intptr_t MXGETDIMENSIONS700(const std::intptr_t* array);
std::intptr_t MXGETDIMENSIONS730(const std::intptr_t* array);

// Copy count values from the address held in *source into destination.
void MXCOPYPTRTOREAL8700(const std::intptr_t* source, double* destination, const std::int32_t* count);
void MXCOPYPTRTOREAL8730(const std::intptr_t* source, double* destination, const std::intptr_t* count);
void MXCOPYPTRTOINTEGER4700(const std::intptr_t* source, std::int32_t* destination, const std::int32_t* count);
void MXCOPYPTRTOINTEGER8700(const std::intptr_t* source, std::int64_t* destination, const std::int32_t* count);
void MXCOPYPTRTOINTEGER8730(const std::intptr_t* source, std::int64_t* destination, const std::intptr_t* count);

// A new real (complexity 0) double matrix, and a new 1 x 1 real double.
std::intptr_t MXCREATEDOUBLEMATRIX700(const std::int32_t* rows, const std::int32_t* columns,
                                      const std::int32_t* complexity);
std::intptr_t MXCREATEDOUBLESCALAR(const double* value);

// 1 when the array holds doubles, 0 otherwise; 1 when it is sparse.
std::int32_t MXISDOUBLE(const std::intptr_t* array);
std::int32_t MXISSPARSE(const std::intptr_t* array);

// The entry of every module: numbers of outputs and inputs, the output handle
// slots (max(nlhs, 1) of them) and the input handle slots (nrhs of them).
MEX_EXPORT void MEXFUNCTION(const std::int32_t* nlhs, std::intptr_t* plhs, const std::int32_t* nrhs,
                            const std::intptr_t* prhs);
}
