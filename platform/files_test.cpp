#include "platform/files.h"
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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
    // its folder up. Another process stands for another run; in one process
    // two locks of one folder share it (a follow writes its script beside
    // its source under the source's lock). A link is locked where it leads.
    const std::filesystem::path base = std::filesystem::temp_directory_path() / "telvorin-lock-test";
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "a");
    std::filesystem::create_directories(base / "b");
    std::filesystem::create_directory_symlink(base / "a", base / "link");
    std::filesystem::create_symlink(base / "a" / "x.cfg", base / "b" / "to-x.cfg");
    const std::string a = (base / "a" / "x.cfg").string(), b = (base / "b" / "y.cfg").string();
    // Whether another process could take the lock of the folder of `path`
    // now (util-linux's flock takes the same lock of the folder itself).
    const auto anotherRunTakes = [](const std::string& path) {
        const std::string folder = path.substr(0, path.rfind('/'));
        return std::system(("flock --nonblock --conflict-exit-code 3 '" + folder + "' true").c_str()) == 0;
    };
    {
        FolderLock first;
        ASSERT_TRUE(first.take(a, false));
        EXPECT_FALSE(anotherRunTakes(a)) << "a folder is held by one run at a time";
        EXPECT_FALSE(anotherRunTakes((base / "link" / "x.cfg").string())) << "however it is spelled";
        FolderLock throughLink;
        EXPECT_TRUE(throughLink.take((base / "b" / "to-x.cfg").string(), false)) << "a link is locked where it leads";
        EXPECT_TRUE(anotherRunTakes(b)) << "not where the link stands";
        throughLink.release();
        EXPECT_TRUE(anotherRunTakes(b));
        FolderLock same;
        EXPECT_TRUE(same.take((base / "link" / "z.cfg").string(), false)) << "this run shares its own lock";
        ASSERT_TRUE(first.take(b, false));
        EXPECT_FALSE(anotherRunTakes(a)) << "held by the second lock still";
        same.release();
        EXPECT_TRUE(anotherRunTakes(a)) << "the first folder is given up for the second";
        EXPECT_FALSE(anotherRunTakes(b));
    }
    EXPECT_TRUE(anotherRunTakes(a));
    EXPECT_TRUE(anotherRunTakes(b));
    std::filesystem::remove_all(base);
}
