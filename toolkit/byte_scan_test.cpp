// Every byte of a text asked about at once, eight or sixteen at a time, as
// asking one byte at a time would answer.
#include "toolkit/byte_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

bool printableExcept(std::string_view text, std::string_view refused) {
    for (const char c : text)
        if (c < 32 || c > 126 || refused.find(c) != std::string_view::npos) return false;
    return true;
}

}  // namespace

TEST(ByteScan, FindsAnOddByteAtEveryPlaceOfEveryLength) {
    // Lengths up to 40 cross the eight- and sixteen-byte looks and their
    // overlapping last look; the text lies between bytes that are refused,
    // so a look past either end shows. The odd bytes include the neighbours
    // of the refused ones, which a wrong mask takes for them.
    const char odd[] = {'\0', '\x01', '\x1F', ' ', '!', '"', '#', ':', ';', '<', '~', '\x7F', '\x80', '\xE9', '\xFF'};
    for (std::size_t size = 0; size <= 40; ++size) {
        std::string buffer = "\x01\x01" + std::string(size, 'a') + "\x01\x01";
        for (std::size_t i = 0; i < size; ++i) buffer[2 + i] = static_cast<char>('a' + i % 26);
        const std::string_view text(buffer.data() + 2, size);
        ASSERT_TRUE((allPrintableExcept<'"', ';'>(text))) << size;
        ASSERT_TRUE(allPrintableExcept<>(text)) << size;
        for (std::size_t at = 0; at < size; ++at)
            for (const char c : odd) {
                const char kept = buffer[2 + at];
                buffer[2 + at] = c;
                ASSERT_EQ((allPrintableExcept<'"', ';'>(text)), printableExcept(text, "\";"))
                    << size << " " << at << " " << static_cast<int>(c);
                ASSERT_EQ(allPrintableExcept<>(text), printableExcept(text, "")) << size << " " << at << " " << static_cast<int>(c);
                buffer[2 + at] = kept;
            }
    }
}
