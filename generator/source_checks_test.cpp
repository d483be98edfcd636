// The source checks' own pieces: how near a name is to a setting's.
#include <gtest/gtest.h>

#include "generator/source_checks.h"

#include <random>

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
    for (const Case& c : cases) {
        EXPECT_EQ(editDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
        // Within a limit: the distance up to it, one more past it.
        for (std::size_t limit = 0; limit <= 4; ++limit)
            EXPECT_EQ(editDistance(c.a, c.b, limit), std::min(c.distance, limit + 1)) << c.a << " / " << c.b << " " << limit;
    }
}

TEST(EditDistance, WithinALimitAgreesWithTheWholeComparison) {
    std::mt19937 random(7);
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
