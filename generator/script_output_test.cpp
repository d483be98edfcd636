// The output that decides when a script file ends: the counted lines, the
// exec line that chains the next file, the notes, and what it measures of
// each file; and the commit that puts the files in place.
#include "generator/script_output.h"

#include <gtest/gtest.h>

#include <sstream>

#include "console/game_rules.h"
#include "generator/script.h"
#include "generator/script_files.h"
#include "platform/paths.h"
#include "tests/process.h"
#include "toolkit/report.h"

namespace {

// Puts together a head and `points` point lines (one map line first) for
// an output of `maxLines`; returns the files it made.
std::vector<ScriptFile> writePoints(const std::string& output, std::uint32_t maxLines, int points,
                                    Findings* warnings = nullptr) {
    ScriptOutput script(output, maxLines);
    script.write("head\n");
    script.headWritten();
    script.mapLine("map\n");
    static const std::string numbers[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int i = 0; i < points; ++i) {
        script.note(ScriptNote::Kind::Point, numbers[i % 10]);
        script.pointLine("point " + std::to_string(i) + "\n");
    }
    Findings unused;
    return script.finish(warnings == nullptr ? unused : *warnings);
}

}  // namespace

TEST(ScriptOutput, EndsAFileAfterThePointLineThatPassesTheLimit) {
    TempFolder folder;
    const std::string output = folder / "tele.cfg";
    // The head counts 6 lines and the map line a seventh: with a limit of
    // 9, the third point line passes it, the fourth begins a new file.
    Script script;
    script.files = writePoints(output, 9, 5);
    const std::vector<ScriptFile>& files = script.files;
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].text, "head\nmap\npoint 0\npoint 1\npoint 2\n\nexec tele.cfg_1\n");
    EXPECT_EQ(files[1].text, "// TRANSITION \n\npoint 3\npoint 4\n");
    EXPECT_FALSE(pathExists(output));  // nothing is written before the commit
    std::ostringstream out, err;
    Reporter reporter(out, err);
    ASSERT_TRUE(commitScript(script, reporter).ok());
    reporter.flush();
    EXPECT_EQ(readFile(output), files[0].text);
    EXPECT_EQ(readFile(output + "_1"), files[1].text);
    // Each note is said where its file is written up to it.
    EXPECT_EQ(out.str(), "Dealing with point 0\nDealing with point 1\nDealing with point 2\n"
                         "MAX_LINES met ! Now writing to " + output + "_1\nDealing with point 3\nDealing with point 4\n");
    // Each file as it is stored, its lines counted.
    EXPECT_EQ(files[0].path, output);
    EXPECT_EQ(files[0].lines, 7u);
    EXPECT_EQ(files[0].bytes, readFile(output).size());
    EXPECT_EQ(files[1].lines, 4u);
    EXPECT_EQ(files[1].bytes, readFile(output + "_1").size());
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
    for (const Case& c : cases)
        EXPECT_EQ(writePoints("t", c.maxLines, c.points).size(), c.files) << c.maxLines << " " << c.points;
}

TEST(ScriptOutput, WarnsOfLinesAndFilesTheGameCannotRun) {
    ScriptOutput script("tele.cfg", 0);
    script.headWritten();
    script.write(std::string(consoleLineLimit, 'a') + "\n");      // line 1: runs whole
    script.write(std::string(consoleLineLimit + 1, 'b') + "\n");  // line 2: cut
    script.write(std::string(consoleBufferBytes, 'c') + "\n");    // line 3, and the buffer
    script.write("last");
    Findings warnings;
    const std::vector<ScriptFile> files = script.finish(warnings);
    ASSERT_EQ(warnings.kept().size(), 3u);
    EXPECT_EQ(warnings.kept()[0].path, "tele.cfg");
    EXPECT_EQ(warnings.kept()[0].line, 2);
    EXPECT_EQ(warnings.kept()[1].line, 3);
    EXPECT_EQ(warnings.kept()[0].words().substr(0, 9), "this line");
    const std::uint64_t bytes = consoleLineLimit + (consoleLineLimit + 1) + consoleBufferBytes + 4 + 3 * lineEndBytes;
    EXPECT_EQ(warnings.kept()[2].line, 0);
    EXPECT_EQ(warnings.kept()[2].words().substr(0, 27), "this script file is " + std::to_string(bytes) + " ");
    EXPECT_EQ(files[0].lines, 4u);  // a last line without its line feed counts
}
