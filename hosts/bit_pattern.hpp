// The 64-bit pattern of a double as 16 hex digits, as the case hosts print
// every output, so that two hosts' outputs compare bit for bit as text.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

inline std::string bit_pattern(double x) {
    std::uint64_t pattern;
    std::memcpy(&pattern, &x, sizeof pattern);
    char text[17];
    for (int i = 15; i >= 0; --i, pattern >>= 4) text[i] = "0123456789abcdef"[pattern & 15];
    text[16] = '\0';
    return text;
}
