// The source checks' own pieces: how near a name is to a setting's.
#include <gtest/gtest.h>

#include "generator/source_checks.h"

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
    for (const Case& c : cases) EXPECT_EQ(editDistance(c.a, c.b), c.distance) << c.a << " / " << c.b;
}
