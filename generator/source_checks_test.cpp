// The source checks' own pieces: how near a name is to a setting's.
#include <gtest/gtest.h>

#include "generator/source_checks.h"
#include "toolkit/nearest_name.h"

#include "console/console_text.h"
#include "console/game_rules.h"
#include "document/document.h"
#include "menu/menu.h"
#include "toolkit/numbers.h"

#include <random>
#include <string>
#include <vector>

// A swap of two adjacent letters is expected to count once ("ab" to "ba" is 1), yet "abc" to "ca"
// is 3, so a swapped pair is not edited further.
TEST(EditDistance, CountsInsertionsDeletionsSubstitutionsAndSwaps) {
    struct Case {
        std::string a, b;
        std::size_t distance;
    };
    const Case cases[] = {
        {"", "", 0},        {"", "abc", 3},          {"abc", "", 3},         {"max_line", "max_lines", 1},
        {"kitten", "sitting", 3}, {"key_nx_map", "key_next_map", 2}, {"ab", "abcd", 2}, {"flaw", "lawn", 2},
        {"nmae", "name", 1},  {"ab", "ba", 1},  {"abc", "ca", 3},
    };
    // With a limit the result is capped at limit + 1: kitten to sitting, at distance 3, gives 2
    // under limit 1 and 3 under limit 2 or more.
    for (const Case& c : cases) {
        EXPECT_EQ(editDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
        // Within a limit: the distance up to it, one more past it.
        for (std::size_t limit = 0; limit <= 4; ++limit)
            EXPECT_EQ(editDistance(c.a, c.b, limit), std::min(c.distance, limit + 1)) << c.a << " / " << c.b << " " << limit;
    }
}

TEST(EditDistance, WithinALimitAgreesWithTheWholeComparison) {
    std::mt19937 random(7);
    // Three letters and lengths up to nine make many pairs near each other, and the fixed seed
    // makes every run test the same pairs.
    std::uniform_int_distribution<int> length(0, 9), letter(0, 2);
    for (int i = 0; i < 3000; ++i) {
        std::string a, b;
        for (int k = length(random); k > 0; --k) a += static_cast<char>('a' + letter(random));
        for (int k = length(random); k > 0; --k) b += static_cast<char>('a' + letter(random));
        const std::size_t whole = editDistance(a, b);
        for (std::size_t limit = 0; limit <= 3; ++limit)
            ASSERT_EQ(editDistance(a, b, limit), std::min(whole, limit + 1)) << a << " / " << b << " " << limit;
    }
}

// The literals are split after each hex escape, as in "\xA0" "2 3 0", because a following digit
// would otherwise join the escape.
TEST(MenuPoints, ReadEachPointOnceAsTheConsoleAndTheNumberReaderWould) {
    // What the menu keeps of each point's coordinates is what reading and
    // looking at them whole gives, whatever they hold.
    const char* coordinates[] = {"1 2 3 0", "1  2 3", "1\t2 3", "1\xA0" "2 3 0", "-4.5 +6 .5 90 0", "1e3 2 3", "1 2 3;4",
                                 "1 2 3\"", "1 2 //3", "1 2 /*3", "x y z", "1 2", "99999999999999999 2 3", "1.5.5 2 3",
                                 "\x01" "1 2 3", "1 2 3 ", "1e999 0 0", "0x10 2 3", "1,5 2 3"};
    // One map m whose section has a points list with a "P ; coordinates" row per entry; the size
    // assertion below shows that each row became exactly one point.
    std::string source = "$() maps = m\n{ m\n$() points = ";
    for (const char* text : coordinates) source += std::string("P ; ") + text + "\n";
    source += "}\n";
    const Document document = readDocument(source);
    const Menu menu = readMenu(document);
    ASSERT_EQ(menu.maps.size(), 1u);
    ASSERT_EQ(menu.maps[0].points.size(), std::size(coordinates));
    for (const MenuPoint& point : menu.maps[0].points) {
        SCOPED_TRACE(std::string(point.coordinates));
        const TextLook look = lookAt(point.coordinates);
        EXPECT_EQ(point.coordinatesLook.safe, look.safe);
        EXPECT_EQ(point.coordinatesLook.shown, look.shown);
        const CoordinateNumbers read = readCoordinateNumbers(point.coordinates);
        EXPECT_EQ(point.numbers.words, read.words);
        EXPECT_EQ(point.numbers.leadingNumbers, read.leadingNumbers);
        // A point has a place only when at least three leading words read as numbers, so "1 2" is
        // not placed.
        EXPECT_EQ(point.placed(), read.leadingNumbers >= 3);
    }
    EXPECT_EQ(menu.maps[0].points[0].numbers.position, (PointPosition{1, 2, 3}));
    EXPECT_TRUE(menu.maps[0].points[0].numbers.plain);
    EXPECT_FALSE(menu.maps[0].points[3].numbers.plain);  // a byte from 128 up between two numbers
    EXPECT_FALSE(menu.maps[0].points[3].coordinatesLook.shown);
}

TEST(MenuPoints, CoordinatesReadAsTheirWordsReadOneByOne) {
    // Random texts of digits, signs, points, blanks and letters: what
    // readCoordinateNumbers gives is what reading each word apart gives.
    std::mt19937 random(11);
    // Four spaces and a tab make blanks frequent, so runs of several blanks and leading or
    // trailing blanks occur; 'e' and 'x' give exponents and words that are not numbers.
    const std::string alphabet = "0123456789    -+.e\tx";
    std::uniform_int_distribution<std::size_t> length(0, 16), letter(0, alphabet.size() - 1);
    for (int n = 0; n < 30000; ++n) {
        std::string text;
        for (std::size_t k = length(random); k > 0; --k) text += alphabet[letter(random)];
        // Its words, and whether each run of blanks is one space.
        std::vector<std::string> words;
        bool singleSpaces = true;
        for (std::size_t i = 0; i < text.size();) {
            if (isConsoleBlank(text[i])) {
                std::size_t run = i;
                while (run < text.size() && isConsoleBlank(text[run])) ++run;
                // Plain needs every run of blanks to be a single space character, so a tab or two
                // spaces in a row make the text not plain.
                singleSpaces = singleSpaces && run == i + 1 && text[i] == ' ';
                i = run;
                continue;
            }
            std::size_t wordEnd = i;
            while (wordEnd < text.size() && !isConsoleBlank(text[wordEnd])) ++wordEnd;
            words.push_back(text.substr(i, wordEnd - i));
            i = wordEnd;
        }
        std::size_t leading = 0;  // the words from the first that are numbers
        double position[3] = {0, 0, 0};
        bool numbers = true, plainWords = true;
        for (const std::string& word : words) {
            const char* at = word.data();
            double plainValue = 0;
            // A word is plain only if readPlainNumberAt reads a number and stops exactly at the
            // word's end.
            plainWords = plainWords && readPlainNumberAt(at, word.data() + word.size(), plainValue) &&
                         at == word.data() + word.size();
            double value = 0;
            numbers = numbers && readNumber(word, value);
            // Once a word is not a number, later number words are not counted: in "1 x 2" only the
            // first word leads.
            if (!numbers) continue;
            // Only the first three leading numbers fill the position; with fewer, the remaining
            // coordinates stay 0.
            if (leading < 3) position[leading] = value;
            ++leading;
        }
        const CoordinateNumbers read = readCoordinateNumbers(text);
        ASSERT_EQ(read.words, words.size()) << text;
        ASSERT_EQ(read.leadingNumbers, leading) << text;
        ASSERT_EQ(read.position, (PointPosition{position[0], position[1], position[2]})) << text;
        ASSERT_EQ(read.plain, singleSpaces && plainWords) << text;
    }
}

TEST(SamePlaces, EachPointGetsTheFirstBeforeItAtItsPlace) {
    // Places of few values, 0 and -0 among them (one place), the same
    // numbers in another order (another place), points without a place:
    // the index gives what comparing every pair gives.
    std::mt19937 random(5);
    // 0.0 and -0.0 compare equal with ==, so the reference loop below treats them as one place,
    // and earlierAtSamePlace must do the same.
    const double values[] = {0.0, -0.0, 1.0, -1.0, 2.5, 1e300};
    // About one position in ten is null, a point without a place, which never matches and is never
    // matched.
    std::uniform_int_distribution<int> value(0, 5), none(0, 9);
    for (int round = 0; round < 50; ++round) {
        // The vector is sized once and never grown, so the pointers taken into it stay valid.
        std::vector<PointPosition> places(300);
        std::vector<const PointPosition*> positions;
        for (PointPosition& place : places) {
            place = {values[value(random)], values[value(random)], values[value(random)]};
            positions.push_back(none(random) == 0 ? nullptr : &place);
        }
        const std::vector<std::ptrdiff_t> earlier = earlierAtSamePlace(positions);
        ASSERT_EQ(earlier.size(), positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            // The reference is the first earlier non-null position equal to this one, or -1 when
            // there is none or this one is null.
            std::ptrdiff_t first = -1;
            for (std::size_t j = 0; j < i && positions[i] != nullptr && first < 0; ++j)
                if (positions[j] != nullptr && *positions[j] == *positions[i]) first = static_cast<std::ptrdiff_t>(j);
            ASSERT_EQ(earlier[i], first) << round << " " << i;
        }
    }
}
