/*
 * Runs AtomicFile through open, write, finish, sync and commit in a real temporary folder. It
 * checks that pieces of any size land in order, that an earlier file stays until commit, that an
 * unfinished file is never put in place, and that writes outside open and finish are refused.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/process.h"

TEST(AtomicFile, PiecesOfEverySizeArriveInOrder) {
    // Small pieces are gathered, large ones put as they come: in any order
    // the file holds them one after the other, into a new file or over an
    // earlier one (which is flushed before it is replaced).
    const std::string small(100, 's'), justBelow(AtomicFile::bufferSize - 1, 'b'),
        large(AtomicFile::bufferSize + 7, 'L'), huge(3 * AtomicFile::bufferSize, 'H');
    // The sizes straddle bufferSize: justBelow leaves one byte of room, so a small piece after it
    // no longer fits beside it, while large and huge exceed the buffer. The empty piece and the
    // empty sequence check that nothing extra is written.
    const std::vector<std::vector<std::string>> sequences = {
        {},
        {small},
        {small, large, small},
        {large, small, large},
        {justBelow, small, justBelow},
        {small, justBelow, "", huge, small, small},
    };
    for (const bool replacing : {false, true}) {
        for (const std::vector<std::string>& pieces : sequences) {
            SCOPED_TRACE(std::to_string(pieces.size()) + " pieces" + (replacing ? ", replacing" : ""));
            TempFolder folder;
            const std::string target = folder / "out.cfg";
            if (replacing) writeFile(target, "an earlier file");
            AtomicFile file(target, FindingId::CannotWriteScript, true);
            ASSERT_TRUE(file.open().ok());
            std::string expected;
            for (const std::string& piece : pieces) {
                EXPECT_TRUE(file.write(piece));
                expected += piece;
            }
            EXPECT_TRUE(file.finish().ok());
            // Even after finish, a new target is still absent and an earlier one unchanged; only
            // commit puts the file in place.
            EXPECT_EQ(readFile(target), replacing ? "an earlier file" : "<missing>");  // until the commit
            EXPECT_TRUE(file.sync().ok());
            EXPECT_TRUE(file.commit().ok());
            EXPECT_EQ(readFile(target), expected);
        }
    }
}

TEST(AtomicFile, AnUnfinishedFileIsNeverPutInPlace) {
    TempFolder folder;
    const std::string target = folder / "out.cfg";
    writeFile(target, "earlier");
    {
        AtomicFile file(target, FindingId::CannotWriteScript, true);
        ASSERT_TRUE(file.open().ok());
        EXPECT_TRUE(file.write("later"));
        // commit without finish must fail; leaving the scope then runs the destructor, which
        // removes the uncommitted temporary file, so the target keeps "earlier".
        EXPECT_FALSE(file.commit().ok());
    }
    EXPECT_EQ(readFile(target), "earlier");
}

TEST(AtomicFile, TakesTextOnlyBetweenOpenAndFinish) {
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "replacing" : "new");
        TempFolder folder;
        const std::string target = folder / "out.cfg";
        if (replacing) writeFile(target, "earlier");
        AtomicFile file(target, FindingId::CannotWriteScript, true);
        // The writes refused before open and after finish leave no trace: the committed file holds
        // only "text".
        EXPECT_FALSE(file.write("before"));
        ASSERT_TRUE(file.open().ok());
        EXPECT_TRUE(file.write("text"));
        EXPECT_TRUE(file.finish().ok());
        EXPECT_FALSE(file.write("after"));
        EXPECT_TRUE(file.commit().ok());
        EXPECT_EQ(readFile(target), "text");
    }
}
