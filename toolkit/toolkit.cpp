/*
 * Implements the shared text helpers: dropping blanks, replacing and counting non-overlapping
 * occurrences, and a count followed by a pluralised word.
 */
#include "toolkit/toolkit.h"

std::string withoutBlanks(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text)
        if (!isBlank(c)) result += c;
    return result;
}

std::string replaceAll(const std::string& text, std::string_view what, std::string_view by) {
    if (what.empty()) return text;
    // Inserted text is never searched again, so every match lies in the
    // original text: copy it through, one occurrence at a time.
    std::string result;
    std::string::size_type copied = 0;
    // Each search resumes just past the last match, so "aa" in "aaaaa" matches at 0 and 2, and the
    // final "a" is copied as it is.
    for (std::string::size_type found; (found = text.find(what, copied)) != std::string::npos;) {
        result.append(text, copied, found - copied);
        result += by;
        copied = found + what.size();
    }
    // With no match, the input is returned as it is and the partly built result is discarded.
    if (copied == 0) return text;
    result.append(text, copied, std::string::npos);
    return result;
}

std::size_t countOccurrences(std::string_view what, std::string_view text) {
    if (what.empty()) return 0;
    std::size_t count = 0;
    // Resuming past each match keeps the count free of overlaps: "aa" in "aaa" counts 1.
    for (std::string_view::size_type at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

std::string countOf(std::size_t count, std::string_view what) {
    return std::to_string(count) + " " + std::string(what) + (count == 1 ? "" : "s");
}
