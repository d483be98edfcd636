/*
 * Checks the number conversions against fixed cases, and checks readNumber bit for bit against
 * std::from_chars on 20000 generated texts. ToNumber starts each target at 7, so a case that
 * expects 7 asserts the target was left alone. The overflow cases pin down that a value too small
 * reads as 0 while a value too large reads as nothing.
 */
#include "toolkit/numbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <limits>

TEST(ToText, WritesPlainDecimal) {
    EXPECT_EQ(toText(std::int32_t{0}), "0");
    EXPECT_EQ(toText(std::int32_t{-1}), "-1");
    EXPECT_EQ(toText(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    EXPECT_EQ(toText(std::uint32_t{4294967295u}), "4294967295");
    std::string text = "x";
    // -9223372036854775807 - 1 spells the smallest int64, whose magnitude has no positive literal;
    // each number is appended straight after the last, with no separator.
    for (std::int64_t number : {0LL, -1LL, 4294967295LL, -2147483648LL, -9223372036854775807LL - 1}) appendText(text, number);
    EXPECT_EQ(text, "x0-14294967295-2147483648-9223372036854775808");
}

TEST(ToNumber, ReadsTheLeadingNumberOrLeavesTheTarget) {
    struct Case {
        std::string text;
        double expected;  // 7 where the target must keep its value
    };
    // "1e2x" and "1,5" show that the rest after the number is ignored; "1e", "1e+" and "e5" show
    // that an exponent without digits, or one without a mantissa, is refused as a whole; "0x10"
    // reads just the 0.
    const Case cases[] = {
        {"12", 12},       {"  -0.5xyz", -0.5}, {".5", 0.5},   {"5.", 5},      {"2e3", 2000},
        {"  3.25  ", 3.25}, {"1e2x", 100},     {"+4", 4},     {"1,5", 1},     {"1 000", 1},
        {"\n\t\r 8", 8},  {"0x10", 0},         {"1E-2", 0.01}, {"-.25e+1", -2.5},
        {"", 7},          {"abc", 7},          {"-", 7},      {".", 7},       {"1e", 7},
        {"1e+", 7},       {"e5", 7},           {"1e400", 7},  {"-1e400", 7},  {"inf", 7},
        {"nan", 7},       {"\"5\"", 7},        {"+-1", 7},
        // Nearer 0 than a double holds: 0; too large, written out: no number.
        {"1e-400", 0},    {"-1e-400", 0},      {"0." + std::string(400, '0') + "1", 0},
        {"1" + std::string(400, '0'), 7},      {"0.001e400", 7}, {"1000e-400", 0}, {"1e-310", 1e-310},
    };
    for (const Case& c : cases) {
        double target = 7;
        toNumber(c.text, target);
        EXPECT_DOUBLE_EQ(target, c.expected) << '"' << c.text << '"';
    }
}

TEST(RoundHalfAway, RoundsHalvesAwayFromZero) {
    struct Case {
        double x;
        std::int32_t expected;
    };
    // 1e12 lies past the 32-bit range and saturates to its largest value.
    const Case cases[] = {{2.5, 3},   {-2.5, -3}, {2.49, 2}, {0.5, 1},   {-0.4, 0},
                          {34.5, 35}, {34.49, 34}, {0.0, 0}, {-1.5, -2}, {1e12, 2147483647}};
    for (const Case& c : cases) EXPECT_EQ(roundHalfAway(c.x), c.expected) << c.x;
}

// The last case sums 127 * i * i over i below 100000; the closed form 99999 * 100000 * 199999 / 6
// is exact in 64 bits and is then cut to 32 bits, as the hash wraps.
TEST(TextHash, WeighsSignedBytesBySquaredPosition) {
    // Position 0 is weighted by 0, so a single byte hashes to 0; in "ab" only b, 98, counts, times
    // 1.
    EXPECT_EQ(textHash(""), 0);
    EXPECT_EQ(textHash("z"), 0);
    EXPECT_EQ(textHash("ab"), 98);
    EXPECT_EQ(textHash("abc"), 98 + 4 * 99);
    EXPECT_EQ(textHash(std::string("a\xA7", 2)), -89);  // 0xA7 counts as -89
    // Wraps around in 32 bits instead of overflowing.
    EXPECT_EQ(textHash(std::string(100000, '\x7F')),
              static_cast<std::int32_t>(static_cast<std::uint32_t>(
                  127ull * (99999ull * 100000ull * 199999ull / 6ull))));
}

TEST(Truncate, TruncatesTowardZeroAndSaturates) {
    EXPECT_EQ(truncateToInt32(1.7), 1);
    EXPECT_EQ(truncateToInt32(-1.5), -1);
    EXPECT_EQ(truncateToInt32(0.9), 0);
    EXPECT_EQ(truncateToInt32(1e300), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(truncateToInt32(-1e300), std::numeric_limits<std::int32_t>::min());
    // 4294967296.5 lies past 32 bits but well within 64 bits, and truncates to 2^32.
    EXPECT_EQ(truncateToInt64(4294967296.5), 4294967296);
    EXPECT_EQ(truncateToInt64(1e300), std::numeric_limits<std::int64_t>::max());
}

TEST(ReadNumber, ReadsAWholeNumberExactlyAsFromCharsDoes) {
    // Every number of the shapes coordinates take, read to the same double
    // as the standard library reads it, and what is no number refused.
    const auto library = [](std::string_view text, double& value) {
        // The reference drops a leading "+" itself, as readNumber does, since from_chars refuses
        // one.
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), value);
        return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(value);
    };
    // "999999999999999" and "1234567.89012345" hold 15 digits, the most the exact division takes.
    // "9999999999999999", the 24-digit text and the texts with an exponent fall through to
    // from_chars.
    std::vector<std::string> texts = {"0",     "-0",     "+4",      "1.",          ".5",         "-.5",
                                      "0.1",   "0.3",    "123.456", "-4096.125",   "999999999999999",
                                      "9999999999999999", "1234567.89012345", "0.000000000000001",
                                      "1e3",   "1E-2",   "12000",   "-1200.00000", "100000000000000000000000"};
    std::uint64_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {  // digits around a point, of every length
        // Each step advances seed; its top bit chooses the sign, and other bits choose the length
        // and the place of the point.
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        std::string text = (seed >> 63) != 0 ? "-" : "";
        // length runs from 1 to 17, past the 15 digits of the exact division; point runs from 0 to
        // length + 1, so the point may come first or, at length or beyond, not at all.
        const int length = 1 + static_cast<int>((seed >> 40) % 17), point = static_cast<int>((seed >> 20) % (length + 2));
        for (int d = 0; d < length; ++d) {
            if (d == point) text += '.';
            // The shift d * 3 % 60 stays below 64 and varies the digit drawn at each place.
            text += static_cast<char>('0' + (seed >> (d * 3 % 60)) % 10);
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        double read = -1, expected = -1;
        ASSERT_TRUE(readNumber(text, read)) << text;
        ASSERT_TRUE(library(text, expected)) << text;
        // memcmp compares the bits, so -0 and 0, which == takes as equal, must match as well.
        ASSERT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << text << ": " << read << " against " << expected;
    }
    // "1e999" is too large; "1 2" and "1,5" hold a number only at their start, which readNumber,
    // unlike toNumber, refuses.
    for (const char* text : {"", "-", "+", ".", "-.", "1..2", "1.2.3", "1-2", "--1", "1e", "e5", "1e999", "0x10", "1 2", "inf",
                             "nan", "1,5"}) {
        double value = 7;
        EXPECT_FALSE(readNumber(text, value)) << text;
        EXPECT_EQ(value, 7) << text;
    }
}
