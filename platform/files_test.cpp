#include "platform/files.h"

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
