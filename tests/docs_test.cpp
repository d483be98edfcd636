// The README's examples as a user runs them: quoted as they are, and each
// giving what the README says.
#include <gtest/gtest.h>

#include "tests/process.h"

TEST(Documentation, QuotesTheExamplesAsTheyAreAndTheyRunCleanly) {
    // The format document marks each quoted example with "<!-- example: NAME -->", NAME being the
    // example's path under the source folder.
    const std::string doc = readFile(TELVORIN_SOURCE_DIR "/docs/source-format.md");
    const std::string marker = "<!-- example: ";
    int quoted = 0;
    // Searching on from one past each marker finds the next, so every marker in the document is
    // visited once.
    for (std::string::size_type at = doc.find(marker); at != std::string::npos; at = doc.find(marker, at + 1)) {
        const std::string::size_type nameEnd = doc.find(" -->", at);
        const std::string name = doc.substr(at + marker.size(), nameEnd - at - marker.size());
        SCOPED_TRACE(name);
        const std::string fence = "```text\n";
        // The quotation is the first text fence after the marker, up to the next closing fence.
        const std::string::size_type start = doc.find(fence, nameEnd) + fence.size();
        const std::string::size_type end = doc.find("```\n", start);
        const std::string file = readFile(std::string(TELVORIN_SOURCE_DIR "/") + name);
        // The quoted text must match the example file byte for byte.
        EXPECT_EQ(doc.substr(start, end - start), file);

        TempFolder folder;
        writeFile(folder / "example.txt", file);
        // Each example is then run as a user would, with no mode given.
        const Outcome run = runIn(folder.path(), {"example.txt"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.find("ERROR"), std::string::npos);
        ++quoted;
    }
    // At least two examples must be found, so a changed marker that matches none cannot pass
    // unnoticed.
    EXPECT_GE(quoted, 2);
}

TEST(Documentation, TheExampleDumpGivesWhatTheReadmeSays) {
    // Three points, no warning, and the count of names printed twice.
    TempFolder folder;
    writeFile(folder / "condump.txt", readFile(TELVORIN_SOURCE_DIR "/examples/condump.txt"));
    const Outcome run = runIn(folder.path(), {"--batch", "condump.txt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Each point is a tab-indented line, NAME ; X Y Z 0, in the order the dump names them.
    EXPECT_EQ(readFile(folder / "condump_extract.txt"),
              "\tBridge top ; 1024 -512 64 0\n\tRed door ; -320 768 24 0\n\tQuad spot ; 0 0 24 0\n");
    EXPECT_NE(run.out.find("\n2 names were printed twice, once as typed and once by the game: each is one point\n"),
              std::string::npos)
        << run.out;
    // The README's wording is held to what this run gives.
    const std::string readme = readFile(TELVORIN_SOURCE_DIR "/README.md");
    EXPECT_NE(readme.find("extracts its three points"), std::string::npos);
    EXPECT_NE(readme.find("without a warning, and says that two names were printed twice"), std::string::npos);
}
