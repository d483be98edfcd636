// The name a slip of the keyboard likely meant: how far two names lie
// apart, and the nearest of a list. Every "did you mean" asks here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// Returns the number of single-byte insertions, deletions,
/// substitutions and swaps of two bytes side by side that turn `a` into `b`
/// (no byte edited twice) when it is at most `limit`, else `limit` + 1: the
/// work stays within `limit` of the diagonal and stops once every way on is
/// past it. Adds the steps it took to `work`, when given.
std::size_t editDistance(std::string_view a, std::string_view b, std::size_t limit = SIZE_MAX,
                         std::size_t* work = nullptr);

/// The most comparison steps spent on finding the nearest name: past them
/// there is none, so that the time spent grows with the input, however its
/// names look.
constexpr std::size_t nearestNameWork = 50000;

/// Returns the name of `candidates` nearest to `name`: one or two edits
/// from it, and fewer edits than half its length (so that a short name is
/// not near every other), the first of the nearest; "" when none is near
/// or `name` is one of them.
template <typename Names>
std::string nearestName(std::string_view name, const Names& candidates) {
    std::string best;
    std::size_t bestDistance = 0;
    std::size_t work = 0;
    for (const auto& candidate : candidates) {
        if (work > nearestNameWork) break;
        const std::string_view text = candidate;
        const std::size_t distance = editDistance(name, text, 2, &work);
        if (distance == 0 || distance > 2 || 2 * distance >= text.size()) continue;
        if (best.empty() || distance < bestDistance) {
            best = std::string(text);
            bestDistance = distance;
        }
    }
    return best;
}
