#include "platform/paths.h"

#include <gtest/gtest.h>

TEST(Paths, TheLastPartBeginsAfterTheLastSeparator) {
    struct Case {
        std::string path;
        std::string::size_type start;
    };
    const Case cases[] = {
        {"condump.txt", 0},
        {"", 0},
        {"a/b/condump.txt", 4},
        {"/condump.txt", 1},
        {"dir/", 4},
#ifdef _WIN32
        {"C:\\games\\condump.txt", 9},  // both separate folders on Windows
        {"a\\b/c", 4},
        {"a/b\\c", 4},
#else
        {"a\\b", 0},  // a backslash is an ordinary character here
        {"a\\b/c", 4},
#endif
    };
    for (const Case& c : cases) EXPECT_EQ(lastPartStart(c.path), c.start) << c.path;
}
