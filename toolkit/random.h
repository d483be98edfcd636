// The process-wide pseudo-random generator that every RandomSource shares:
// a 32-bit state advanced by state * 214013 + 2531011, drawing 0 to 32767;
// and the random texts drawn from it.
#pragma once

#include <cstdint>
#include <string>

/// The 36 characters random suffixes are drawn from.
inline const std::string randomAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

/// Sets the shared generator's state to `seed`.
void seedSharedRandom(std::uint32_t seed);

/// Advances the shared generator and returns bits 16 to 30 of its new
/// state: a number from 0 to 32767.
std::int32_t drawSharedRandom();

/// What draws random texts from the shared generator, and seeds it at its
/// first draw.
class RandomSource {
public:
    /// 1 once this source has seeded the shared random generator, else 0.
    std::int32_t seeded = 0;
    /// The text whose hash, times the current time, seeds the generator.
    std::string seedText = "I am the standard seek of Zorvik's Toolkit system. Do not bear with me !";

    /// Seeds the shared random generator from textHash(seedText) times the
    /// current time in seconds, discards three draws and sets `seeded`.
    void seedRandom();

    /// Returns `length` characters drawn from `alphabet` (which must not be
    /// empty); seeds the generator first if this source has not yet. A
    /// one-character alphabet repeats that character without drawing.
    std::string randomText(std::uint32_t length, const std::string& alphabet);
};
