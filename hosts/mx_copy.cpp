// The MX copy operations: count values from the address held in *source into
// destination.  They depend on no array representation, so every provider of
// the MX operations links this one source.
#include <cstddef>
#include <cstring>

#include "gateway/mx.hpp"

namespace {

template <class T, class Count>
void copy_values(const std::intptr_t* source, T* destination, const Count* count) {
    if (*count > 0) std::memcpy(destination, reinterpret_cast<const T*>(*source), sizeof(T) * static_cast<std::size_t>(*count));
}

}  // namespace

extern "C" {

void MXCOPYPTRTOREAL8700(const std::intptr_t* source, double* destination, const std::int32_t* count) {
    copy_values(source, destination, count);
}
void MXCOPYPTRTOREAL8730(const std::intptr_t* source, double* destination, const std::intptr_t* count) {
    copy_values(source, destination, count);
}
void MXCOPYPTRTOINTEGER4700(const std::intptr_t* source, std::int32_t* destination, const std::int32_t* count) {
    copy_values(source, destination, count);
}
void MXCOPYPTRTOINTEGER8700(const std::intptr_t* source, std::int64_t* destination, const std::int32_t* count) {
    copy_values(source, destination, count);
}
void MXCOPYPTRTOINTEGER8730(const std::intptr_t* source, std::int64_t* destination, const std::intptr_t* count) {
    copy_values(source, destination, count);
}

}  // extern "C"
