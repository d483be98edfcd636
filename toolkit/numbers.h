// Conversions between numbers and text, and the text hash that seeds the
// random generator.
#pragma once

#include <cstdint>
#include <cstddef>
#include <string>
#include <string_view>

/// Returns `number` in decimal, with a leading "-" when negative.
std::string toText(std::int32_t number);

/// Returns `number` in decimal.
std::string toText(std::uint32_t number);

/// Appends toText(`number`) to `text`, without a text of its own.
void appendText(std::string& text, std::int64_t number);

/// Returns the length of the decimal number that starts `text` (an
/// optional sign, digits with an optional point among or before them, an
/// optional exponent with at least one digit); 0 when none does.
std::size_t numberLength(std::string_view text);

/// Reads the whole of `text` as a decimal number (numberLength(text) is its
/// size) into `value`, without a copy and whatever the locale; false, with
/// `value` unchanged, when it is no number or lies beyond a double's range.
bool readNumber(std::string_view text, double& value);

/// Reads the plain number that begins at `at` (before `end`): an optional
/// sign, then at most 15 digits with at most one point among or before
/// them, and advances `at` past it. Returns false when none begins there
/// (`at` then anywhere within it). The value is readNumber's, read without
/// a call: the digits as a whole number, which a double holds exactly,
/// divided by an exact power of ten, which rounds as readNumber does.
inline bool readPlainNumberAt(const char*& at, const char* end, double& value) {
    static constexpr double exactPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = at;  // a local the compiler keeps in a register
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) ++p;
    std::uint64_t digits = 0;
    const char* const first = p;
    for (unsigned digit; p != end && (digit = static_cast<unsigned char>(*p) - 48u) < 10; ++p) digits = digits * 10 + digit;
    const auto whole = static_cast<std::size_t>(p - first);
    std::size_t decimals = 0;
    if (p != end && *p == '.') {
        const char* const fraction = ++p;
        for (unsigned digit; p != end && (digit = static_cast<unsigned char>(*p) - 48u) < 10; ++p) digits = digits * 10 + digit;
        decimals = static_cast<std::size_t>(p - fraction);
    }
    at = p;
    if (whole + decimals == 0 || whole + decimals > 15) return false;
    // At most 15 digits: a signed conversion, one instruction, is exact.
    const double number = static_cast<double>(static_cast<std::int64_t>(digits)) / exactPowersOfTen[decimals];
    value = negative ? -number : number;
    return true;
}

/// Reads a decimal floating-point number from the start of `text` (after
/// white space: optional sign, digits with an optional point, optional
/// exponent) into `target`. Leaves `target` unchanged when `text` holds no
/// number there or the number overflows; the rest of the text is ignored.
void toNumber(const std::string& text, double& target);

/// Returns `x` rounded to the nearest integer, halves away from zero;
/// values beyond the 32-bit range give its nearest end.
std::int32_t roundHalfAway(double x);

/// Returns the sum over the positions i of i * i * (the byte at i, signed),
/// in wrapping 32-bit arithmetic; 0 for texts shorter than two bytes.
std::int32_t textHash(const std::string& text);

/// Returns `x` truncated toward zero and saturated to the 32-bit range.
std::int32_t truncateToInt32(double x);

/// Returns `x` truncated toward zero and saturated to the 64-bit range.
std::int64_t truncateToInt64(double x);
