// The text toolkit: the text operations every other part of Telvorin
// shares, free functions of their arguments alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The coordinates of a point that has none: "0 0 0 0".
inline const std::string defaultCoordinates = "0 0 0 0";

/// Returns true when `c` is a blank: TAB or space, and nothing else (a
/// carriage return, a line feed or a form feed is an ordinary byte).
constexpr bool isBlank(char c) { return c == '\t' || c == ' '; }

/// Returns `text` without its leading and trailing blanks (TAB, space), as
/// a view of it, without a copy.
inline std::string_view trimBlanks(std::string_view text) {
    const char* first = text.data();
    const char* end = first + text.size();
    while (first != end && isBlank(*first)) ++first;
    while (end != first && isBlank(end[-1])) --end;
    return std::string_view(first, static_cast<std::size_t>(end - first));
}

/// Returns `text` without any blank (TAB, space) at all.
std::string withoutBlanks(std::string_view text);

/// Returns `text` with each occurrence of `what` replaced by `by`, left to
/// right; an inserted `by` is never searched again. `text` as it is when
/// `what` is empty.
std::string replaceAll(const std::string& text, std::string_view what, std::string_view by);

/// Returns how many non-overlapping occurrences of `what` `text` holds; 0
/// when `what` is empty.
std::size_t countOccurrences(std::string_view what, std::string_view text);

/// Returns `count` and the word `what` after it, with an "s" unless `count`
/// is 1: "1 point", "2 points", "0 errors".
std::string countOf(std::size_t count, std::string_view what);
