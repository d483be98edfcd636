#include "toolkit/toolkit.h"

#include <gtest/gtest.h>


#include "toolkit/line_reader.h"
#include "toolkit/random.h"

TEST(RemoveBlanks, TrimsEndsOrRemovesEveryBlank) {
    struct Case {
        std::string text, endsOnly, everywhere;
    };
    const Case cases[] = {
        {"", "", ""},
        {" \t \t", "", ""},
        {"\t key = value  ", "key = value", "key=value"},
        {"a \tb\tc", "a \tb\tc", "abc"},
        {"a\r\n", "a\r\n", "a\r\n"},  // carriage return and line feed are not blanks
        {"\v x \f", "\v x \f", "\vx\f"},
    };
    Toolkit toolkit;
    for (const Case& c : cases) {
        EXPECT_EQ(toolkit.removeBlanks(c.text, true), c.endsOnly) << c.text;
        EXPECT_EQ(toolkit.removeBlanks(c.text, false), c.everywhere) << c.text;
    }
}

TEST(RemoveBlanks, HandlesTwoMegabytesOfBlanks) {
    const std::string text = std::string(1 << 20, ' ') + "x" + std::string(1 << 20, '\t');
    EXPECT_EQ(globalToolkit.removeBlanks(text, true), "x");
    EXPECT_EQ(globalToolkit.removeBlanks(text, false), "x");
}

TEST(Replace, FollowsLimitAndStart) {
    struct Case {
        std::string what, by, text;
        std::int32_t limit;
        std::uint32_t start;
        std::string expected;
    };
    const Case cases[] = {
        {"CR=", "", "CR=CR=x", 1, 0, "CR=x"},
        {"CR=", "", "CR=CR=x", -1, 0, "x"},
        {"CR=", "", "CR=CR=x", 0, 0, "CR=CR=x"},
        {"a", "aa", "aaa", -1, 0, "aaaaaa"},  // inserted text is not searched again
        {"ab", "X", "abab", -1, 3, "abab"},
        {"ab", "X", "abab", -1, 2, "abX"},
        {"ab", "X", "abab", -1, 99, "abab"},
        {"abc", "X", "ab", -1, 0, "ab"},
        {"", "X", "ab", -1, 0, "ab"},
        {"x", "X", "", -1, 0, ""},
        {"aa", "b", "aaaaa", -1, 0, "bba"},  // no overlapping matches
        {"ab", "", "ab", -1, 0, ""},
        {"||", "\n", "a||b||", -1, 0, "a\nb\n"},
        {" ", " ^2", "two  spaces", -1, 0, "two ^2 ^2spaces"},
        {"x", "yx", "xxx", 2, 0, "yxyxx"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(globalToolkit.replace(c.what, c.by, c.text, c.limit, c.start), c.expected)
            << c.what << " -> " << c.by << " in " << c.text;
}

TEST(Replace, IsLinearOnALongText) {
    std::string text;
    for (int i = 0; i < 500000; ++i) text += "a||";
    const std::string replaced = globalToolkit.replace("||", "\n", text, -1, 0);
    EXPECT_EQ(replaced.size(), 1000000u);
}

TEST(CountOccurrences, CountsWithoutOverlap) {
    struct Case {
        std::string what, text;
        std::int32_t count;
    };
    const Case cases[] = {
        {"aa", "aaaa", 2}, {"aa", "aaa", 1}, {"", "abc", 0}, {"abcd", "abc", 0},
        {"}", "}}x}", 3},  {"#", "", 0},     {"b", "abc", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(globalToolkit.countOccurrences(c.what, c.text), c.count) << c.text;
}

TEST(RandomText, DrawsFromTheSharedGenerator) {
    seedSharedRandom(1);
    EXPECT_EQ(drawSharedRandom(), 41);
    EXPECT_EQ(drawSharedRandom(), 18467);
    EXPECT_EQ(drawSharedRandom(), 6334);

    // A seeded toolkit draws on from the generator's state: 41 -> A (41*35/32767
    // is 0.04), 18467 -> U (19.7 rounds to 20), 6334 -> H (6.77 rounds to 7).
    Toolkit toolkit;
    toolkit.seeded = 1;
    seedSharedRandom(1);
    EXPECT_EQ(toolkit.randomText(3, randomAlphabet), "AUH");
}

TEST(RandomText, NeverDrawsWhenNothingIsToBeDrawn) {
    Toolkit toolkit;
    EXPECT_EQ(toolkit.randomText(0, randomAlphabet), "");
    EXPECT_EQ(toolkit.seeded, 0);
    EXPECT_EQ(toolkit.randomText(4, "Q"), "QQQQ");
    EXPECT_EQ(toolkit.seeded, 0);
}

TEST(RandomText, SeedsOnceAndDrawsOnlyFromTheAlphabet) {
    Toolkit toolkit;
    const std::string first = toolkit.randomText(64, randomAlphabet);
    EXPECT_EQ(toolkit.seeded, 1);
    ASSERT_EQ(first.size(), 64u);
    for (char c : first) EXPECT_NE(randomAlphabet.find(c), std::string::npos) << c;

    // Seeding again would restart the generator: a second call goes on instead.
    const std::string second = toolkit.randomText(64, randomAlphabet);
    EXPECT_NE(first, second);
}

TEST(RandomText, MapsTheEndsOfTheDrawRange) {
    // A draw of 0 gives A, 32767 gives 9, 16384 gives S (17.5005 rounds up).
    // Find seeds whose first draw is each of them by running the recurrence.
    struct Case {
        std::int32_t draw;
        char expected;
    };
    for (const Case& c : {Case{0, 'A'}, Case{32767, '9'}, Case{16384, 'S'}}) {
        std::uint32_t seed = 0;
        for (;; ++seed) {
            seedSharedRandom(seed);
            if (drawSharedRandom() == c.draw) break;
        }
        Toolkit toolkit;
        toolkit.seeded = 1;
        seedSharedRandom(seed);
        EXPECT_EQ(toolkit.randomText(1, randomAlphabet), std::string(1, c.expected)) << c.draw;
    }
}

TEST(LineReader, AFileNotOpenedReadsAsNothingAndSaysWhy) {
    LineReader reader(nullptr, "No such file or directory");
    EXPECT_FALSE(reader.isOpen());
    EXPECT_EQ(reader.failure(), "No such file or directory");
    std::string line = "left";
    EXPECT_FALSE(reader.next(line));
    EXPECT_EQ(line, "");
    std::string_view block;
    EXPECT_FALSE(reader.nextBlock(block));
}
