// A module that needs the MinGW runtime DLLs: linked without the static
// runtime, it imports libstdc++ and libgcc from their DLLs.  The module check
// must reject it.
#include <cstdint>
#include <stdexcept>
#include <string>

extern "C" void MEXFUNCTION(const std::int32_t* nlhs, std::intptr_t*, const std::int32_t*, const std::intptr_t*) {
    if (*nlhs < 0) throw std::runtime_error(std::to_string(*nlhs));
}
