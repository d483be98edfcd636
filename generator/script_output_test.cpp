// The output that decides when a script file ends: the counted lines, the
// exec line that chains the next file, and what it measures of each file.
#include "generator/script_output.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/paths.h"
#include "tests/process.h"
#include "toolkit/report.h"

namespace {

// Writes a head and `points` point lines (one map line first) to an output
// of `maxLines`, in `mode`; returns the files it made.
std::vector<ScriptFile> writePoints(const std::string& output, std::uint32_t maxLines, int points,
                                    ScriptOutput::Mode mode, std::string* messages = nullptr) {
    std::ostringstream out, err;
    Reporter reporter(out, err);
    ScriptOutput script(output, maxLines, &reporter, mode);
    EXPECT_TRUE(script.open());
    EXPECT_TRUE(script.write("head\n"));
    script.headWritten();
    EXPECT_EQ(script.lineCount(), initialLineCount);
    EXPECT_TRUE(script.mapLine("map\n"));
    for (int i = 0; i < points; ++i) EXPECT_TRUE(script.pointLine("point " + std::to_string(i) + "\n"));
    EXPECT_TRUE(script.close().ok());
    reporter.flush();
    if (messages != nullptr) *messages = out.str();
    return script.files();
}

}  // namespace

TEST(ScriptOutput, EndsAFileAfterThePointLineThatPassesTheLimit) {
    TempFolder folder;
    const std::string output = folder / "tele.cfg";
    std::string messages;
    // The head counts 6 lines and the map line a seventh: with a limit of
    // 9, the third point line passes it, the fourth begins a new file.
    const std::vector<ScriptFile> files = writePoints(output, 9, 5, ScriptOutput::Mode::Write, &messages);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(readFile(output), "head\nmap\npoint 0\npoint 1\npoint 2\n\nexec tele.cfg_1\n");
    EXPECT_EQ(readFile(output + "_1"), "// TRANSITION \n\npoint 3\npoint 4\n");
    EXPECT_EQ(messages, "MAX_LINES met ! Now writing to " + output + "_1\n");
    // Each file as it is stored, its lines counted.
    EXPECT_EQ(files[0].path, output);
    EXPECT_EQ(files[0].lines, 7u);
    EXPECT_EQ(files[0].bytes, readFile(output).size());
    EXPECT_EQ(files[1].lines, 4u);
    EXPECT_EQ(files[1].bytes, readFile(output + "_1").size());

    // Measuring gives the same figures and touches nothing.
    TempFolder empty;
    const std::vector<ScriptFile> measured = writePoints(empty / "tele.cfg", 9, 5, ScriptOutput::Mode::Measure);
    ASSERT_EQ(measured.size(), 2u);
    EXPECT_EQ(measured[0].bytes, files[0].bytes);
    EXPECT_EQ(measured[1].lines, files[1].lines);
    EXPECT_FALSE(pathExists(empty / "tele.cfg"));
}

TEST(ScriptOutput, ChainsAtEachLimit) {
    struct Case {
        std::uint32_t maxLines;
        int points;
        std::size_t files;
    };
    const Case cases[] = {
        {0, 50, 1},  // no limit
        {7, 1, 2},   // the head and the map line fill the first file
        {7, 3, 2},   // a follow-on file counts from 0
        {8, 1, 1},   // at the limit, not past it
        {8, 2, 2},
        {2, 10, 5},  // the last point passes the limit too: an empty last file
    };
    for (const Case& c : cases) {
        TempFolder folder;
        EXPECT_EQ(writePoints(folder / "t", c.maxLines, c.points, ScriptOutput::Mode::Measure).size(), c.files)
            << c.maxLines << " " << c.points;
    }
}

TEST(ScriptOutput, WarnsOfLinesAndFilesTheGameCannotRun) {
    std::ostringstream out, err;
    Reporter reporter(out, err);
    ScriptOutput script("tele.cfg", 0, &reporter, ScriptOutput::Mode::Measure);
    ASSERT_TRUE(script.open());
    script.headWritten();
    ASSERT_TRUE(script.write(std::string(consoleLineLimit, 'a') + "\n"));      // line 1: runs whole
    ASSERT_TRUE(script.write(std::string(consoleLineLimit + 1, 'b') + "\n"));  // line 2: cut
    ASSERT_TRUE(script.write(std::string(consoleBufferBytes, 'c') + "\n"));    // line 3, and the buffer
    ASSERT_TRUE(script.write("last"));
    ASSERT_TRUE(script.close().ok());
    const std::vector<std::string> warnings = splitLines(err.str());
    ASSERT_EQ(warnings.size(), 3u) << err.str();
    EXPECT_EQ(warnings[0].substr(0, 30), "tele.cfg:2: warning: this line");
    EXPECT_EQ(warnings[1].substr(0, 30), "tele.cfg:3: warning: this line");
    const std::uint64_t bytes = consoleLineLimit + (consoleLineLimit + 1) + consoleBufferBytes + 4 + 3 * lineEndBytes;
    EXPECT_EQ(warnings[2].substr(0, 48), "tele.cfg: warning: this script file is " + std::to_string(bytes) + " by");
    EXPECT_EQ(script.files()[0].lines, 4u);  // a last line without its line feed counts
}
