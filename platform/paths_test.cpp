/*
 * Checks the helpers of paths.h against tables of cases: each row goes through one helper, and its
 * input is streamed into the failure message so that a failing row names itself. Rows under _WIN32
 * differ from the others, because a backslash and a drive letter mean something only there.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

// For "a/b/condump.txt" the last "/" is at index 3, so the last part starts at 4; for "dir/" the
// start, 4, equals the size and the last part is empty.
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

// The output keeps the source's folder up to and including its last separator: "games/" joined to
// "base/tele.cfg" gives "games/base/tele.cfg".
TEST(Paths, ADroppedSourceTakesItsOutputFromItsFolder) {
    struct Case {
        std::string source, output, written;
    };
    const Case cases[] = {
        {"menu.txt", "tele.cfg", "tele.cfg"},
        {"games/menus/menu.txt", "tele.cfg", "games/menus/tele.cfg"},
        {"games/menu.txt", "base/tele.cfg", "games/base/tele.cfg"},
        {"games/menu.txt", "/base/tele.cfg", "/base/tele.cfg"},  // absolute: as it stands
#ifdef _WIN32
        {"C:\\Users\\Jo Smith\\menu.txt", "tele.cfg", "C:\\Users\\Jo Smith\\tele.cfg"},
        {"C:\\Users\\menu.txt", "D:\\Games\\tele.cfg", "D:\\Games\\tele.cfg"},
        {"C:\\Users\\menu.txt", "\\Games\\tele.cfg", "\\Games\\tele.cfg"},
#else
        {"/home/jo/menu.txt", "C:tele.cfg", "/home/jo/C:tele.cfg"},  // no drives here
#endif
    };
    for (const Case& c : cases) EXPECT_EQ(pathBeside(c.source, c.output), c.written) << c.source << " " << c.output;
}

// For "a/b.c/menu" the last "." is at index 3, before the last part's start at 6, so nothing is
// cut; for "dir/.a.txt" it is at 6, after the start at 4, giving "dir/.a".
TEST(Paths, ANameBeginningWithADotHasNoExtension) {
    // One rule for the name a dump is told to take and the picture's name.
    const std::pair<std::string, std::string> cases[] = {
        {"menu.txt", "menu"},         {"a/b.c/menu", "a/b.c/menu"}, {".mydump", ".mydump"},
        {"dir/.mydump", "dir/.mydump"}, {"dir/x.tar.gz", "dir/x.tar"}, {"noext", "noext"},
        {"dir/.a.txt", "dir/.a"},
    };
    for (const auto& [path, without] : cases) EXPECT_EQ(withoutExtension(path), without) << path;
}
