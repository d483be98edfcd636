// Questions about every byte of a text, asked eight bytes at a time, or
// sixteen where the processor compares sixteen at once (SSE2, which every
// x86-64 processor has).
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Whether any of the sixteen bytes from `at` is below 32, from 127 up, or
// one of `refused`.
template <char... refused>
inline bool anyRefusedOf16(const char* at) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // Compared as signed bytes, those from 128 up are below 32 too.
    __m128i found = _mm_or_si128(_mm_cmplt_epi8(x, _mm_set1_epi8(32)), _mm_cmpeq_epi8(x, _mm_set1_epi8(127)));
    ((found = _mm_or_si128(found, _mm_cmpeq_epi8(x, _mm_set1_epi8(refused)))), ...);
    return _mm_movemask_epi8(found) != 0;
}
#endif

}  // namespace byte_scan

/// Returns true when every byte of `text` is printable ASCII (32 to 126)
/// and none is one of `refused` (printable bytes): the common case of a
/// label, told eight bytes at a time.
template <char... refused>
bool allPrintableExcept(std::string_view text) {
    const char* const bytes = text.data();
    const std::size_t size = text.size();
#if defined(__SSE2__)
    if (size >= 16) {
        for (std::size_t i = 0; i + 16 <= size; i += 16)
            if (byte_scan::anyRefusedOf16<refused...>(bytes + i)) return false;
        // The last bytes, as the last sixteen.
        return !byte_scan::anyRefusedOf16<refused...>(bytes + size - 16);
    }
#endif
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
