/*
 * Keeps one generator state for the whole process, shared by every RandomSource. A source seeds
 * that state once, from its seed text's hash times the time, before its first draw, and maps each
 * draw onto a position in the alphabet.
 */
#include "toolkit/random.h"

#include <ctime>

#include "toolkit/numbers.h"

namespace {

std::uint32_t sharedState = 1;

}  // namespace

void seedSharedRandom(std::uint32_t seed) { sharedState = seed; }

std::int32_t drawSharedRandom() {
    sharedState = sharedState * 214013u + 2531011u;
    return static_cast<std::int32_t>((sharedState >> 16) & 32767u);
}

void RandomSource::seedRandom() {
    const auto hash = static_cast<std::uint32_t>(textHash(seedText));
    // Only the low 32 bits of the time are kept, and the product wraps in 32 bits.
    const auto now = static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::time(nullptr)));
    seedSharedRandom(hash * now);
    for (int i = 0; i < 3; ++i) drawSharedRandom();
    seeded = 1;
}

std::string RandomSource::randomText(std::uint32_t length, const std::string& alphabet) {
    std::string result;
    if (alphabet.empty()) return result;
    const double highest = static_cast<double>(alphabet.size() - 1);
    for (std::uint32_t i = 0; i < length; ++i) {
        double x = 0;
        if (highest > 0) {
            if (seeded < 1) seedRandom();
            // A draw of 0 to 32767 is scaled to 0 to highest and then rounded: with 36 characters,
            // a draw of 32767 gives 35, the last.
            x = drawSharedRandom() / 32767.0 * highest;
        }
        result += alphabet[static_cast<std::string::size_type>(roundHalfAway(x))];
    }
    return result;
}
