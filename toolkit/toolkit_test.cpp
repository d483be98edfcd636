#include "toolkit/toolkit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/line_reader.h"
#include "toolkit/random.h"

TEST(Blanks, TrimsTheEndsOrTakesOutEvery) {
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
    for (const Case& c : cases) {
        EXPECT_EQ(trimBlanks(c.text), c.endsOnly) << c.text;
        EXPECT_EQ(withoutBlanks(c.text), c.everywhere) << c.text;
    }
    const std::string many = std::string(1 << 20, ' ') + "x" + std::string(1 << 20, '\t');
    EXPECT_EQ(trimBlanks(many), "x");
    EXPECT_EQ(withoutBlanks(many), "x");
}

TEST(ReplaceAll, ReplacesEachOccurrenceLeftToRightAndNeverAnInsertedOne) {
    struct Case {
        std::string what, by, text;
        std::string expected;
    };
    const Case cases[] = {
        {"CR=", "", "CR=CR=x", "x"},
        {"a", "aa", "aaa", "aaaaaa"},  // inserted text is not searched again
        {"abc", "X", "ab", "ab"},
        {"", "X", "ab", "ab"},
        {"x", "X", "", ""},
        {"aa", "b", "aaaaa", "bba"},  // no overlapping matches
        {"ab", "", "ab", ""},
        {"||", "\n", "a||b||", "a\nb\n"},
        {" ", " ^2", "two  spaces", "two ^2 ^2spaces"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replaceAll(c.text, c.what, c.by), c.expected) << c.what << " -> " << c.by << " in " << c.text;
    // Linear on a long text.
    std::string text;
    for (int i = 0; i < 500000; ++i) text += "a||";
    EXPECT_EQ(replaceAll(text, "||", "\n").size(), 1000000u);
}

TEST(CountOccurrences, CountsWithoutOverlap) {
    struct Case {
        std::string what, text;
        std::size_t count;
    };
    const Case cases[] = {
        {"aa", "aaaa", 2}, {"aa", "aaa", 1}, {"", "abc", 0}, {"abcd", "abc", 0},
        {"}", "}}x}", 3},  {"#", "", 0},     {"b", "abc", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(countOccurrences(c.what, c.text), c.count) << c.text;
}

TEST(RandomText, DrawsFromTheSharedGenerator) {
    seedSharedRandom(1);
    EXPECT_EQ(drawSharedRandom(), 41);
    EXPECT_EQ(drawSharedRandom(), 18467);
    EXPECT_EQ(drawSharedRandom(), 6334);

    // A seeded source draws on from the generator's state: 41 -> A (41*35/32767
    // is 0.04), 18467 -> U (19.7 rounds to 20), 6334 -> H (6.77 rounds to 7).
    RandomSource random;
    random.seeded = 1;
    seedSharedRandom(1);
    EXPECT_EQ(random.randomText(3, randomAlphabet), "AUH");
}

TEST(RandomText, NeverDrawsWhenNothingIsToBeDrawn) {
    RandomSource random;
    EXPECT_EQ(random.randomText(0, randomAlphabet), "");
    EXPECT_EQ(random.seeded, 0);
    EXPECT_EQ(random.randomText(4, "Q"), "QQQQ");
    EXPECT_EQ(random.seeded, 0);
}

TEST(RandomText, SeedsOnceAndDrawsOnlyFromTheAlphabet) {
    RandomSource random;
    const std::string first = random.randomText(64, randomAlphabet);
    EXPECT_EQ(random.seeded, 1);
    ASSERT_EQ(first.size(), 64u);
    for (char c : first) EXPECT_NE(randomAlphabet.find(c), std::string::npos) << c;

    // Seeding again would restart the generator: a second call goes on instead.
    const std::string second = random.randomText(64, randomAlphabet);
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
        RandomSource random;
        random.seeded = 1;
        seedSharedRandom(seed);
        EXPECT_EQ(random.randomText(1, randomAlphabet), std::string(1, c.expected)) << c.draw;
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

TEST(LineReader, HandsOverEachLineOnceHoweverItsLengthStandsToTheBuffer) {
    // A buffer of 4 bytes: a line that fills it exactly is whole; a longer
    // one grows it, is cut to its first 4 bytes, or is passed over (cut
    // too) when its start says so. Each is one line, and the line after it
    // comes next.
    enum class Long { Grown, Cut, PassedOver };
    struct Case {
        const char* what;
        std::string text;
        Long mode;
        std::vector<std::string> lines;
    };
    const std::string text = "ab\ncdefgh\r\nijkl\nmn\r\n\nopq\r\nrstuvw";
    const Case cases[] = {
        {"grown", text, Long::Grown, {"ab", "cdefgh", "ijkl", "mn", "", "opq", "rstuvw"}},
        {"cut", text, Long::Cut, {"ab", "cdef", "ijkl", "mn", "", "opq", "rstu"}},
        {"passed over", text, Long::PassedOver, {"ab", "cdef", "ijkl", "mn", "", "opq", "rstuvw"}},
        {"a long line last, with its line feed", "abcdefg\n", Long::Cut, {"abcd"}},
        {"long lines one after the other", "abcdefg\nhijklmn\nop", Long::Cut, {"abcd", "hijk", "op"}},
        {"a line that fills the buffer, last", "abcd", Long::Cut, {"abcd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        std::fwrite(c.text.data(), 1, c.text.size(), file);
        std::rewind(file);
        LineReader reader(file, std::string(), 4, c.mode == Long::Cut);
        if (c.mode == Long::PassedOver) reader.passOverLongLines([](std::string_view start) { return start[0] == 'c'; });
        std::vector<std::string> lines;
        for (std::string line; reader.next(line);) lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(reader.failure(), "");
    }
}
