// Questions about every byte of a text, asked eight bytes at a time.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace byte_scan {

constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;

// Whether any of the eight bytes of `x` is below 32, from 127 up, or one
// of `refused`.
template <char... refused>
constexpr bool anyRefused(std::uint64_t x) {
    // Below 32 (borrowing only where one is); 127 + 1 carries into the high
    // bit; from 128 up.
    std::uint64_t found = ((x - ones * 32) | (x + ones) | x) & highs;
    ((found |= ((x ^ (ones * static_cast<unsigned char>(refused))) - ones) &
               ~(x ^ (ones * static_cast<unsigned char>(refused))) & highs),
     ...);
    return found != 0;
}

}  // namespace byte_scan

/// Returns true when every byte of `text` is printable ASCII (32 to 126)
/// and none is one of `refused` (printable bytes): the common case of a
/// label, told eight bytes at a time.
template <char... refused>
bool allPrintableExcept(std::string_view text) {
    const char* const bytes = text.data();
    const std::size_t size = text.size();
    std::uint64_t x;
    if (size < 8) {
        char padded[8] = {'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a'};  // a byte never refused
        if (size > 0) std::memcpy(padded, bytes, size);
        std::memcpy(&x, padded, 8);
        return !byte_scan::anyRefused<refused...>(x);
    }
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        std::memcpy(&x, bytes + i, 8);
        if (byte_scan::anyRefused<refused...>(x)) return false;
    }
    // The last bytes, as the last eight.
    std::memcpy(&x, bytes + size - 8, 8);
    return !byte_scan::anyRefused<refused...>(x);
}
