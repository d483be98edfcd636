#include "platform/files.h"
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

TEST(Files, AFileThatCannotBeOpenedReadsAsNothingWithTheSystemsReason) {
    struct Case {
        std::string path;
        std::string failure;
    };
    const Case cases[] = {
        {"/nonexistent-telvorin/menu.txt", "No such file or directory"},
        {std::filesystem::temp_directory_path().string(), "Is a directory"},
        {std::string("menu\0.txt", 9), "Invalid argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::unique_ptr<LineReader> reader = openLines(c.path);
        EXPECT_FALSE(reader->isOpen());
        EXPECT_EQ(reader->failure(), c.failure);
        std::string line = "left";
        EXPECT_FALSE(reader->next(line));
        std::string bytes = "left";
        EXPECT_EQ(readWholeFile(c.path, bytes), c.failure);
        EXPECT_EQ(bytes, "");
    }
}

TEST(Files, AWholeFileIsReadByteForByte) {
    const std::string path = (std::filesystem::temp_directory_path() / "telvorin-files-test.txt").string();
    std::string written;
    for (int i = 0; i < 200000; ++i) written += static_cast<char>(i % 256);  // past one block, NUL and CR bytes too
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(written.data(), 1, written.size(), file);
    std::fclose(file);
    std::string bytes;
    EXPECT_EQ(readWholeFile(path, bytes), "");
    EXPECT_EQ(bytes, written);
    std::remove(path.c_str());
}

TEST(FolderLock, HoldsOneFolderAtATimeAndGivesItUpWhenDone) {
    // A lock taken for another folder gives up the first; a lock gone gives
    // its folder up. (Two locks in one process stand for two runs.)
    const std::filesystem::path base = std::filesystem::temp_directory_path() / "telvorin-lock-test";
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "a");
    std::filesystem::create_directories(base / "b");
    const std::string a = (base / "a" / "x.cfg").string(), b = (base / "b" / "y.cfg").string();
    {
        FolderLock first;
        ASSERT_TRUE(first.take(a, false));
        FolderLock other;
        EXPECT_FALSE(other.take(a, false)) << "a folder is held by one lock at a time";
        ASSERT_TRUE(first.take(b, false));
        EXPECT_TRUE(other.take(a, false)) << "the first folder is given up for the second";
        FolderLock third;
        EXPECT_FALSE(third.take(b, false));
    }
    FolderLock after;
    EXPECT_TRUE(after.take(a, false));
    EXPECT_TRUE(after.take(b, false));
    std::filesystem::remove_all(base);
}
