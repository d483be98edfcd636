/*
 * Converts between numbers and decimal text, and hashes text. readNumber first tries
 * readPlainNumberAt's exact division, and keeps that value only when the division consumed the
 * whole text. Otherwise it checks the shape with numberLength and hands the text to
 * std::from_chars, so reading never depends on the locale. toNumber skips leading white space and
 * gives readNumber exactly the prefix that numberLength measures. The truncate functions saturate
 * instead of overflowing, and roundHalfAway builds on truncateToInt32.
 */
#include "toolkit/numbers.h"


#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

std::string toText(std::int32_t number) { return std::to_string(number); }

std::string toText(std::uint32_t number) { return std::to_string(number); }

void appendText(std::string& text, std::int64_t number) {
    // 24 bytes hold the longest 64-bit value, which is 20 characters with its sign; to_chars
    // writes no terminator, so the length comes from end.ptr.
    char digits[24];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, number);
    text.append(digits, static_cast<std::size_t>(end.ptr - digits));
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Space, plus the five control characters from tab through carriage return.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

template <typename Int>
Int truncateSaturated(double x) {
    constexpr double low = static_cast<double>(std::numeric_limits<Int>::min());
    // For int32, low is exactly -2147483648 and high is 2147483648, which no int32 holds, so any x
    // strictly between them truncates into range; NaN gives 0, and each side saturates.
    constexpr double high = -low;  // 2^31 or 2^63, one above the largest value
    if (std::isnan(x)) return 0;
    if (x <= low) return std::numeric_limits<Int>::min();
    if (x >= high) return std::numeric_limits<Int>::max();
    return static_cast<Int>(x);
}

}  // namespace

std::size_t numberLength(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    // Digits on both sides of the point count together, so ".5" and "5." are numbers, but "."
    // alone or a bare sign gives 0.
    std::size_t digits = 0;
    while (i < n && isDigit(text[i])) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        // A dangling exponent makes the whole text no number rather than a shorter one: "1e" gives
        // 0, not 1.
        if (i >= n || !isDigit(text[i])) return 0;  // an exponent needs a digit
        while (i < n && isDigit(text[i])) ++i;
    }
    return i;
}

namespace {

// Of the number `text` (its sign taken off), whose value lies past a
// double's range: true when it is too large, false when it is nearer 0
// than the smallest double, from the power of ten of its first digit.
bool pastLargest(std::string_view text) {
    std::int64_t power = 0;
    std::size_t at = 0;
    bool digit = false;
    // power counts the digits before the point, leaving out leading zeros; when there are none,
    // the zeros after the point that come before the first other digit count down. With the
    // exponent added, "0.001e400" comes to -2 + 400 = 398, too large, and "1000e-400" comes to 4 -
    // 400 = -396, too small.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        if (digit || text[at] != '0') {
            digit = true;
            ++power;
        }
    if (at < text.size() && text[at] == '.') ++at;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && !digit; ++at)
        if (text[at] == '0') --power; else digit = true;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        const bool negative = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        std::int64_t exponent = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
            exponent = std::min<std::int64_t>(exponent * 10 + (text[at] - '0'), 1000000000);
        power += negative ? -exponent : exponent;
    }
    return power > 0;
}

}  // namespace

bool readNumber(std::string_view text, double& value) {
    const char* at = text.data();
    double plain = 0;
    // The fast read counts only when it consumed all of text; "1e3" stops at the "e" and goes on
    // below.
    if (readPlainNumberAt(at, text.data() + text.size(), plain) && at == text.data() + text.size()) {
        value = plain;
        return true;
    }
    if (text.empty() || numberLength(text) != text.size()) return false;
    const bool negative = text.front() == '-';
    // negative is taken before the "+" is removed, and a "-" stays for from_chars to read.
    if (text.front() == '+') text.remove_prefix(1);  // from_chars takes a "-" only
    double read = 0;
    const std::from_chars_result result = std::from_chars(text.data(), text.data() + text.size(), read);
    if (result.ec == std::errc::result_out_of_range) {
        // Nearer 0 than a double holds: 0, as the game's own reading gives;
        // too large: no number.
        if (pastLargest(text.substr(negative ? 1 : 0))) return false;
        // The sign is kept: "-1e-400" gives -0.0.
        value = negative ? -0.0 : 0.0;
        return true;
    }
    // Besides a failed read, this refuses any text that from_chars does not consume to its end,
    // and any value that is not finite.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(read)) return false;
    value = read;
    return true;
}

void toNumber(const std::string& text, double& target) {
    std::string::size_type at = 0;
    while (at < text.size() && isSpace(text[at])) ++at;
    const std::string_view rest = std::string_view(text).substr(at);
    double value = 0;
    // When no number starts rest, the empty prefix fails readNumber, and target keeps its value.
    if (readNumber(rest.substr(0, numberLength(rest)), value)) target = value;
}

std::int32_t roundHalfAway(double x) {
    // Works on the magnitude so that halves go away from zero: -2.5 gives t = 2, then 3, then -3.
    // NaN fails the comparison and reaches truncateToInt32, which gives 0.
    double t = std::trunc(std::fabs(x));
    if (std::fabs(x) - t >= 0.5) t += 1;
    return truncateToInt32(x < 0 ? -t : t);
}

std::int32_t textHash(const std::string& text) {
    std::uint32_t sum = 0;
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        const auto position = static_cast<std::uint32_t>(i);
        // The byte is sign-extended through signed char, so 0xA7 counts as -89. It is then made
        // unsigned so that the sum wraps instead of overflowing; position 0 always adds 0.
        const auto byte = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(text[i])));
        sum += position * position * byte;
    }
    return static_cast<std::int32_t>(sum);
}

std::int32_t truncateToInt32(double x) { return truncateSaturated<std::int32_t>(x); }

std::int64_t truncateToInt64(double x) { return truncateSaturated<std::int64_t>(x); }
