// The scripts a run writes, byte for byte: the example menu, chains of
// follow-on files, the settings' effects, and a source never written over.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "document/document.h"
#include "generator/maps_and_points.h"
#include "menu/menu.h"
#include "generator/script.h"
#include "generator/script_files.h"
#include "generator/script_head.h"
#include "generator/script_names.h"
#include "menu/settings.h"
#include "platform/files.h"
#include "tests/fixtures.h"
#include "tests/process.h"
#include "toolkit/numbers.h"
#include "toolkit/random.h"
#include "toolkit/report.h"
#include "toolkit/toolkit.h"

TEST(Generation, WritesTheExampleMenu) {
    SourceRun run(exampleMenu);
    EXPECT_EQ(run.outcome.out, runTranscript("menu.txt", "tele.cfg", exampleConsole));
    EXPECT_EQ(run.outcome.err, "menu.txt:21: warning: this point has no \";\" between its label and its coordinates, "
                               "so it teleports to \"0 0 0 0\"\n");
    EXPECT_EQ(run.outcome.status, 0);
    std::string expected = headerBanner + sayLine + exampleBinds;
    for (const std::string& line : exampleLines) expected += line;
    EXPECT_EQ(run.file("tele.cfg"), expected);
    // Splitting drops line ends, so the twelfth line is sayLine without its last two characters,
    // and the fourteenth is the first variable line, which points the next-map key at the first
    // map's selection.
    EXPECT_EQ(splitLines(run.file("tele.cfg"))[11], sayLine.substr(0, sayLine.size() - 2));
    EXPECT_EQ(splitLines(run.file("tele.cfg"))[13], "seta *next_map \"vstr *map_select0\"");
}

// With no previous-map or previous-point key and no repeat_prefixes setting, map selections set
// only next_map and next_point. The last map selection leads back to the first, and each map's
// last point leads back to its first. The Tower point, which has no ";", teleports to "0 0 0 0".
TEST(Generation, WritesTheExampleMenuWithoutPreviousKeysOrRepetition) {
    SourceRun run("$ output = tele.cfg\n$ key_next_map = F5\n$ key_next_point = F7\n$ key_go = F9\n" +
                  exampleMaps);
    EXPECT_EQ(run.outcome.status, 0);
    EXPECT_EQ(run.file("tele.cfg"),
              headerBanner + sayLine +
                  "seta *next_map \"vstr *map_select0\"\nbind F5 \"vstr *next_map\"\nbind F7 \"vstr *next_point\"\n"
                  "bind F9 \"vstr *goto_map\"\n\n"
                  "seta *map_select0 \"echo ^3First arena;set *next_map vstr *map_select1;set *next_point vstr "
                  "*base/arena1_0;\"\n"
                  "seta *base/arena1_0 \"echo ^7^2Spawn;set *next_point vstr *base/arena1_1;set *goto_map amtele 100 "
                  "200 30 90 0\"\n"
                  "seta *base/arena1_1 \"echo ^7^2Upper bridge;set *next_point vstr *base/arena1_0;set *goto_map "
                  "amtele -50 10 30 180 0\"\n"
                  "seta *map_select1 \"echo ^3Duel;set *next_map vstr *map_select0;set *next_point vstr "
                  "*base/duel2_0;\"\n"
                  "seta *base/duel2_0 \"echo ^7Gate;set *next_point vstr *base/duel2_1;set *goto_map amtele 1 2 3 0 "
                  "0\"\n"
                  "seta *base/duel2_1 \"echo ^7Tower;set *next_point vstr *base/duel2_0;set *goto_map amtele 0 0 0 "
                  "0\"\n");
}

// The example's first line is replaced by an output inside the "out" folder plus a max_lines of 2
// on a "%" line. Each time a file reaches the limit, the console announces the next numbered file
// and the current file ends with an exec of it.
TEST(Generation, ChainsFollowOnFilesPastMaxLines) {
    TempFolder folder;
    mkdir((folder / "out").c_str(), 0777);
    std::string source = exampleMenu;
    // Only the first line is replaced; find returns the index of its newline, so the newline
    // itself stays and ends the inserted max_lines line.
    source.replace(0, source.find('\n'), "$ output = out/tele.cfg\n% max_lines = 2");
    writeFile(folder / "menu.txt", source);
    const Outcome run = runIn(folder.path(), {"menu.txt"});
    EXPECT_EQ(run.out, runTranscript("menu.txt", "out/tele.cfg",
                                       "\nProcessing map base/arena1\nDealing with point Spawn\n"
                                       "MAX_LINES met ! Now writing to out/tele.cfg_1\n"
                                       "Dealing with point Upper bridge\n"
                                       "\nProcessing map base/duel2\nDealing with point Gate\n"
                                       "MAX_LINES met ! Now writing to out/tele.cfg_2\n"
                                       "Dealing with point Tower\n"));
    EXPECT_EQ(run.status, 0);
    // The exec line names "tele.cfg_1" without the "out/" folder. Only the path of the output
    // setting carries it.
    EXPECT_EQ(readFile(folder / "out/tele.cfg"),
              headerBanner + sayLine + exampleBinds + exampleLines[0] + exampleLines[1] + "\nexec tele.cfg_1\n");
    // Each follow-on file opens with "// TRANSITION " and an empty line. That is 16 characters
    // before the first carried-over line.
    EXPECT_EQ(readFile(folder / "out/tele.cfg_1"),
              "// TRANSITION \n\n" + exampleLines[2] + exampleLines[3] + exampleLines[4] + "\nexec tele.cfg_2\n");
    EXPECT_EQ(readFile(folder / "out/tele.cfg_2"), "// TRANSITION \n\n" + exampleLines[5]);
    EXPECT_FALSE(pathExists(folder / "out/tele.cfg_3"));
}

// A follow-on file that is already there past the last one this run needs, here tele.cfg_9, is
// left as it was.
TEST(Generation, ChainsAfterTheLastPointAndLeavesOlderFilesBeyondIt) {
    // max_lines 1 with a last map of one point: its line passes the limit
    // and the last file holds only the transition lines.
    TempFolder folder;
    writeFile(folder / "tele.cfg_9", "left from an earlier run");
    std::string source = exampleMenu;
    source.replace(0, source.find('\n'), "$ output = tele.cfg\n% max_lines = 1");
    // Erasing "Tower\n" (6 characters) leaves the second map with Gate as its only point.
    source.erase(source.find("Tower\n"), 6);
    writeFile(folder / "menu.txt", source);
    const Outcome run = runIn(folder.path(), {"menu.txt"});
    EXPECT_EQ(run.status, 0);
    const std::string second = readFile(folder / "tele.cfg_1");
    EXPECT_EQ(second.substr(0, 16 + exampleLines[2].size()), "// TRANSITION \n\n" + exampleLines[2]);
    EXPECT_EQ(splitLines(second).size(), 7u);  // transition, point, map, point, empty, exec
    // The last 17 characters are the empty line and the exec of the third file. This shows a
    // follow-on file is started even though no point line is left for it.
    EXPECT_EQ(second.substr(second.size() - 17), "\nexec tele.cfg_2\n");
    EXPECT_EQ(readFile(folder / "tele.cfg_2"), "// TRANSITION \n\n");
    EXPECT_FALSE(pathExists(folder / "tele.cfg_3"));
    EXPECT_EQ(readFile(folder / "tele.cfg_9"), "left from an earlier run");
}

// The settings are checked in a fixed order: output first, then key_next_map, key_next_point and
// key_go. The first one missing decides the message, and nothing is written.
TEST(Settings, ReportsTheFirstMissingRequiredSetting) {
    struct Case {
        std::string source;
        std::string message;
    };
    // A key_go on a "%" line, inside a "{ s" section, or spelled in capitals does not count as the
    // setting. random_suffix_length is rejected below 0, above 64, and for a huge value such as
    // 1e300.
    const Case cases[] = {
        {"", "ERROR : The file you indicated does not seem adequate.\n"},
        {allKeys, "ERROR : The file you indicated does not seem adequate.\n"},
        {"$ output = a.cfg\n", "ERROR : No next map key has been defined ! It doesn't make any sense.\n"},
        {"$ output = a.cfg\n$ key_next_map = F5\n",
         "ERROR : No next point key has been defined ! It doesn't make any sense.\n"},
        {"$ output = a.cfg\n$ key_next_map = F5\n$ key_next_point = F7\n",
         "ERROR : No teleportation key (key_go) has been defined ! It doesn't make any sense."},
        {"$ output = a.cfg\n$ key_next_map = F5\n$ key_next_point = F7\n% key_go = 9\n",
         "ERROR : No teleportation key (key_go) has been defined ! It doesn't make any sense."},
        {"$ output = a.cfg\n$ key_next_map = F5\n$ key_next_point = F7\n{ s\n$ key_go = F9\n}\n",
         "ERROR : No teleportation key (key_go) has been defined ! It doesn't make any sense."},
        {"$ output = a.cfg\n$ key_next_map = F5\n$ key_next_point = F7\n$ KEY_GO = F9\n",
         "ERROR : No teleportation key (key_go) has been defined ! It doesn't make any sense."},
        {"$ output = a.cfg\n" + allKeys + "% random_suffix_length = -1\n",
         "ERROR : random_suffix_length must lie between 0 and 64.\n"},
        {"$ output = a.cfg\n" + allKeys + "% random_suffix_length = 1000\n",
         "ERROR : random_suffix_length must lie between 0 and 64.\n"},
        {"$ output = a.cfg\n" + allKeys + "% random_suffix_length = 1e300\n",
         "ERROR : random_suffix_length must lie between 0 and 64.\n"},
    };
    for (const Case& c : cases) {
        SourceRun run(c.source);
        // The transcript shows the output name only when the source set it. The empty source and
        // the keys-only source leave it blank.
        const std::string output = c.source.rfind("$ output = a.cfg", 0) == 0 ? "a.cfg" : "";
        EXPECT_EQ(run.outcome.out, runCredits + "\nInput : menu.txt\n\nOutput file : " + output + "\n" + c.message +
                                       "Terminating program\n" + pauseText)
            << c.source;
        EXPECT_EQ(run.outcome.status, 1) << c.source;
        // On any of these errors the run exits with status 1 before creating a.cfg.
        EXPECT_FALSE(pathExists(run.folder / "a.cfg")) << c.source;
    }
}

// Numbers on "%" lines are truncated toward zero, and max_lines wraps at 2^32. For example,
// 4294967296 becomes 0, which sets no limit, just as -1 is never reached. A "$" line carries no
// number, so its max_lines sets no limit.
TEST(Settings, ConvertsNumbersAsTheMenuExpects) {
    const std::string head = "$ output = tele.cfg\n" + allKeys + exampleMaps;
    struct Case {
        const char* what;
        std::string extra;
        // One file means the last example line lands in tele.cfg itself.
        int files;               // how many script files the run writes
        std::string inFirstFile; // a text the first file holds
    };
    // repeat_prefixes of 1 repeats the point prefix before each word of a label. 2 leaves the
    // label as it is.
    const Case cases[] = {
        {"max_lines 2.9 truncates to 2", "% max_lines = 2.9\n", 3, "exec tele.cfg_1"},
        {"max_lines -1 is never reached", "% max_lines = -1\n", 1, exampleLines[5]},
        {"max_lines on a \"$\" line is no limit", "$ max_lines = 2\n", 1, exampleLines[5]},
        {"max_lines 4294967296 wraps to 0, no limit", "% max_lines = 4294967296\n", 1, exampleLines[5]},
        {"repeat_prefixes 1.5 truncates to 1", "% repeat_prefixes = 1.5\n", 1, "echo ^7^2Upper ^7^2bridge"},
        {"repeat_prefixes 2 leaves it off", "% repeat_prefixes = 2\n", 1, "echo ^7^2Upper bridge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SourceRun run(head + c.extra);
        EXPECT_EQ(run.outcome.status, 0);
        EXPECT_NE(run.file("tele.cfg").find(c.inFirstFile), std::string::npos);
        // When more than one file is written, the highest numbered follow-on file, files - 1, must
        // exist. When only one is written, tele.cfg_0 must not.
        EXPECT_EQ(pathExists(run.folder / ("tele.cfg_" + std::to_string(c.files - 1))), c.files > 1);
        // In every case no file past the expected count is left behind.
        EXPECT_FALSE(pathExists(run.folder / ("tele.cfg_" + std::to_string(c.files))));
    }
}

// With no_popup and terminate both 1, the transcript ends on the extra "Terminating program" line
// passed to runTranscript. A suffix length of 2.7 truncates to 2.
TEST(Settings, HonoursNoPopupAndSuffixLength) {
    const std::string base = "$ output = tele.cfg\n" + allKeys + exampleMaps;
    SourceRun quiet(base + "% no_popup = 1\n% terminate = 1\n% random_suffix_length = 2.7\n");
    EXPECT_EQ(quiet.outcome.out, runTranscript("menu.txt", "tele.cfg", exampleConsole, "Terminating program\n"));
    const std::vector<std::string> lines = splitLines(quiet.file("tele.cfg"));
    // "seta *next_mapXY "vstr *map_selectZW0"": two characters per suffix.
    ASSERT_GT(lines.size(), 13u);
    // Only the length is compared, since the suffixes are drawn at random. The template stands for
    // two 2-character suffixes.
    EXPECT_EQ(lines[13].size(), std::string("seta *next_mapXY \"vstr *map_selectZW0\"").size()) << lines[13];

    // 0.5 truncates to 0, so the popup is still attempted and the console shows noDesktopText just
    // before terminating.
    SourceRun shown(base + "% no_popup = 0.5\n");
    EXPECT_NE(shown.outcome.out.find(noDesktopText + "Terminating program\n"), std::string::npos);
}

// Each case names the source file a different way: plainly, through a detour via "sub", by
// absolute path, through a symbolic link, or through a hard link. Each must be refused with status
// 1, and the source must stay byte for byte as written.
TEST(GenerationSafety, NeverWritesOverTheSourceFile) {
    struct Case {
        const char* what;
        std::string output;  // the output setting; {dir} stands for the folder's path
        std::string link;    // a link made to menu.txt under this name first
        bool hard = false;
    };
    const Case cases[] = {
        {"the same name", "menu.txt", ""},
        {"another spelling", "./sub/../menu.txt", ""},
        {"the absolute path", "{dir}/menu.txt", ""},
        {"a symbolic link", "link.cfg", "link.cfg"},
        {"a hard link", "hard.cfg", "hard.cfg", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        // The "sub" folder must exist so that "./sub/../menu.txt" resolves to menu.txt.
        mkdir((folder / "sub").c_str(), 0777);
        std::string output = c.output;
        // Five characters are replaced, the length of "{dir}".
        if (output.rfind("{dir}", 0) == 0) output.replace(0, 5, folder.path());
        const std::string source = "$ output = " + output + "\n" + allKeys + exampleMaps;
        writeFile(folder / "menu.txt", source);
        if (!c.link.empty()) {
            // The hard link shares the source's inode under another name, so only a comparison of
            // the files themselves can tell it apart.
            if (c.hard)
                ASSERT_EQ(link((folder / "menu.txt").c_str(), (folder / c.link).c_str()), 0);
            else
                ASSERT_EQ(symlink("menu.txt", (folder / c.link).c_str()), 0);
        }
        // The run is made after the link exists, so the check sees the link and not an absent
        // file.
        const Outcome run = runIn(folder.path(), {"menu.txt"});
        EXPECT_EQ(run.out, runCredits + "\nInput : menu.txt\n\nOutput file : " + output +
                               "\nERROR : The output file would overwrite the source file.\nTerminating program\n" +
                               pauseText);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(readFile(folder / "menu.txt"), source);
    }
}

// With max_lines 2 the example needs tele.cfg_1 and tele.cfg_2. The second of these is the source
// here, so the run is refused before any file is written. tele.cfg is never created, and
// tele.cfg_1 keeps "older".
TEST(GenerationSafety, NeverWritesOverTheSourceWithAFollowOnFile) {
    // The source is named like the second follow-on file of the output.
    TempFolder folder;
    std::string source = exampleMenu;
    source.replace(0, source.find('\n'), "$ output = tele.cfg\n% max_lines = 2");
    writeFile(folder / "tele.cfg_1", "older");
    writeFile(folder / "tele.cfg_2", source);
    const Outcome run = runIn(folder.path(), {"tele.cfg_2"});
    EXPECT_NE(run.out.find("ERROR : The output file would overwrite the source file.\n"), std::string::npos);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(readFile(folder / "tele.cfg_2"), source);
    EXPECT_EQ(readFile(folder / "tele.cfg_1"), "older");
    EXPECT_FALSE(pathExists(folder / "tele.cfg"));

    // A file of that name beyond the files this run writes is no obstacle.
    std::string shorter = source;
    // Thirteen characters cover "max_lines = 2". With 0 there is no limit and no follow-on file,
    // so tele.cfg_2 is only read and the run succeeds.
    shorter.replace(shorter.find("max_lines = 2"), 13, "max_lines = 0");
    writeFile(folder / "tele.cfg_2", shorter);
    const Outcome again = runIn(folder.path(), {"tele.cfg_2"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(readFile(folder / "tele.cfg_2"), shorter);
}

// The "locked" folder (0555) cannot take new files, and both sources are read-only (0444). A
// read-only source must still generate, while an output inside "locked" must fail.
TEST(GenerationSafety, ReadsAReadOnlySourceAndReportsAnUnwritableScript) {
    TempFolder folder;
    mkdir((folder / "locked").c_str(), 0555);
    writeFile(folder / "menu.txt", exampleMenu);
    chmod((folder / "menu.txt").c_str(), 0444);
    std::string lockedSource = exampleMenu;
    lockedSource.replace(0, lockedSource.find('\n'), "$ output = locked/tele.cfg");
    writeFile(folder / "locked.txt", lockedSource);
    chmod((folder / "locked.txt").c_str(), 0444);

    Invocation invocation;
    invocation.folder = folder.path();
    // Running unprivileged keeps the permission bits in force. A privileged process could write
    // into the locked folder anyway.
    invocation.unprivileged = true;
    invocation.arguments = {"menu.txt"};
    const Outcome readOnly = runTelvorinBinary(invocation);
    EXPECT_EQ(readOnly.out, runTranscript("menu.txt", "tele.cfg", exampleConsole));
    EXPECT_EQ(readOnly.status, 0);
    EXPECT_EQ(readFile(folder / "tele.cfg").substr(0, headerBanner.size()), headerBanner);

    invocation.arguments = {"locked.txt"};
    const Outcome locked = runTelvorinBinary(invocation);
    EXPECT_EQ(locked.out, runCredits + "\nInput : locked.txt\n\nOutput file : locked/tele.cfg\n"
                                        "ERROR : Cannot write the script file locked/tele.cfg\n"
                                        "Terminating program\n" + pauseText);
    EXPECT_EQ(locked.status, 1);
    // The failed run leaves no partial script behind.
    EXPECT_FALSE(pathExists(folder / "locked/tele.cfg"));
}

// "#CR=||" makes "||" a line break in the source. The test checks that quotes, semicolons and line
// breaks from names, labels and coordinates cannot end the seta's quoted text or start a new
// command.
TEST(GenerationSafety, KeepsEveryInsertedTextInsideItsCommand) {
    const std::string source =
        "$ output = tele.cfg\n#CR=||\n" + allKeys +
        "$ global_echo_point_prefix = ^7\n"
        "$() maps = my \"map\"\n"
        "{ my \"map\"\n"
        "$ name = Duel\";set x 1;\"\n"
        "$() points = Gate\";quit;\" ; 1 2 3 0\n"
        "Tower ; 4 5 6 0;quit\n"
        "Cave||say hi ; 7 8 9 0\n"
        "}\n";
    SourceRun run(source);
    EXPECT_EQ(run.outcome.status, 0);
    const std::vector<std::string> lines = splitLines(run.file("tele.cfg"));
    // The script has 25 lines, and the last four are the map selection and its three points.
    ASSERT_EQ(lines.size(), 25u);
    // Double quotes become "'", semicolons become ",", and the space in the map name becomes "_".
    // With one map, the previous and next map are both map_select0. The previous point of the
    // first point is the last one, my_'map'_2.
    EXPECT_EQ(lines[21], "seta *map_select0 \"echo Duel',set x 1,';set *next_map vstr *map_select0;set *prev_map vstr "
                         "*map_select0;set *next_point vstr *my_'map'_0;set *prev_point vstr *my_'map'_2\"");
    // A ";" ends the label, so the rest goes to the coordinates, kept inside amtele's command.
    EXPECT_EQ(lines[22], "seta *my_'map'_0 \"echo ^7Gate';set *next_point vstr *my_'map'_1;set *prev_point "
                         "vstr *my_'map'_2;set *goto_map amtele quit,' , 1 2 3 0\"");
    // The 34 characters cover the tail of Tower's command: its ";quit" becomes ",quit" inside
    // amtele's text.
    EXPECT_EQ(lines[23].substr(lines[23].size() - 34), "set *goto_map amtele 4 5 6 0,quit\"");
    // The line break inside Cave's label becomes a space.
    EXPECT_NE(lines[24].find("\"echo ^7Cave say hi;"), std::string::npos);
    // The console shows the texts as read; standard error names each change.
    EXPECT_NE(run.outcome.out.find("\nProcessing map my \"map\"\nDealing with point Gate\"\n"), std::string::npos);
    // Each line of standard error is one warning. Both the count and the start of each warning are
    // checked.
    const std::vector<std::string> warnings = splitLines(run.outcome.err);
    // Each warning quotes the text as it was read, then what it became.
    const std::string lineStarts[] = {
        // In the order of the lines; of one line, the source file's own faults first.
        "menu.txt:9: warning: the map name \"my \"map\"\" is written into the script as \"my_'map'\": ",
        "menu.txt:11: warning: the display name \"Duel\";set x 1;\"\" of map \"my \"map\"\" is written into the "
        "script as \"Duel',set x 1,'\": ",
        "menu.txt:12: warning: the coordinates \"quit;\" ; 1 2 3 0\" of point \"Gate\"\" are not three to five "
        "numbers",
        "menu.txt:12: warning: the point label \"Gate\"\" of map \"my \"map\"\" is written into the script as "
        "\"Gate'\": ",
        "menu.txt:12: warning: the coordinates \"quit;\" ; 1 2 3 0\" of point \"Gate\"\" of map \"my \"map\"\" is "
        "written into the script as \"quit,' , 1 2 3 0\": ",
        "menu.txt:13: warning: the coordinates \"4 5 6 0;quit\" of point \"Tower\" are not three to five numbers",
        "menu.txt:13: warning: the coordinates \"4 5 6 0;quit\" of point \"Tower\" of map \"my \"map\"\" is written "
        "into the script as \"4 5 6 0,quit\": ",
        // The line break read from the source is shown as "?" on the terminal.
        "menu.txt:14: warning: the point label \"Cave?say hi\" of map \"my \"map\"\" is written into the script as "
        "\"Cave say hi\": ",
    };
    // The count is asserted first, so the loop below cannot index past lineStarts.
    ASSERT_EQ(warnings.size(), std::size(lineStarts)) << run.outcome.err;
    for (std::size_t i = 0; i < warnings.size(); ++i)
        EXPECT_EQ(warnings[i].substr(0, lineStarts[i].size()), lineStarts[i]);
}

// The point prefix ends in "/". A label starting with "/" gets a space between them, so the script
// never holds "//". A label starting with a letter is joined directly. Map n, named by "n.name"
// outside any section, takes "Shown" as its display name.
TEST(GenerationSafety, APrefixEndingInASlashMeetsNoCommentSign) {
    const std::string source = "$ output = tele.cfg\n" + allKeys +
                               "% no_popup = 1\n% terminate = 1\n$ global_echo_point_prefix = ^2/\n"
                               "$() maps = m\nn\n$ n.name = Shown\n$() n.points = Far ; 7 8 9 0\n{ m\n$() points = Gate ; 1 2 3 0\n\"/x ; 4 5 6 0\"\n}\n";
    SourceRun run(source);
    EXPECT_EQ(run.outcome.err, "");  // map n's name, given as "n.name", counts as its section
    const std::string script = run.file("tele.cfg");
    EXPECT_NE(script.find("\"echo Shown;"), std::string::npos);
    EXPECT_NE(script.find("\"echo ^2/Gate;"), std::string::npos);  // nothing between them...
    EXPECT_NE(script.find("\"echo ^2/ /x;"), std::string::npos);   // ...but where they would make "//"
}

TEST(Generation, AMapListedTwiceIsOneMapOfOneSetOfVariables) {
    // Both items of the list select the map; its points are one set of
    // variables, written again, and the check counts nine in all: the two
    // map keys, the two point keys, the go key, two map selections, and
    // the two points once.
    const std::string source = "$ output = tele.cfg\n" + allKeys + "$() maps = m1\nm1\n{ m1\n$() points = A ; 1 2 3 0\n"
                               "B ; 4 5 6 0\n}\n";
    const SourceRun run(source, {"--batch", "menu.txt"});
    ASSERT_EQ(run.outcome.status, 0) << run.outcome.err;
    std::set<std::string> variables;
    std::size_t pointLines = 0;
    for (const std::string& line : splitLines(run.file("tele.cfg"))) {
        if (line.rfind("seta ", 0) != 0) continue;
        // The variable's name runs from just after "seta " up to the next space.
        variables.insert(line.substr(5, line.find(' ', 5) - 5));
        // Every seta line of one of m1's points counts, whichever list item wrote it.
        pointLines += line.rfind("seta *m1_", 0) == 0;
    }
    // Only seta lines are collected, so the keys' bindings and the set commands inside values do
    // not appear. The two items give two map selections but one pair of point variables.
    EXPECT_EQ(variables, (std::set<std::string>{"*next_map", "*prev_map", "*map_select0", "*map_select1", "*m1_0", "*m1_1"}));
    EXPECT_EQ(pointLines, 4u);  // written for each item of the list
    const SourceRun check(source, {"--check", "menu.txt"});
    EXPECT_NE(check.outcome.out.find("\nConsole variables: 9\n"), std::string::npos) << check.outcome.out;
}

// faketime pins the clock to a known second, and TZ=UTC makes the wall time given to pinnedClock
// mean that second. The test rebuilds the same seed and draws, then looks for the two suffixes in
// the next_map line.
TEST(Generation, DrawsItsSuffixesFromTheSeedTextTheOutputAndTheTime) {
    // The shared generator is seeded with the hash of the seed text and the
    // output's full path, times the time in seconds, and three draws are
    // thrown away: a run at a pinned second writes the suffixes that gives,
    // the map selection's drawn first, then the next-map key's.
    const std::vector<std::string> pinned = pinnedClock("2026-01-01 00:00:00");
    // Without the wrapper the clock cannot be pinned, so the test skips instead of failing.
    if (pinned.empty()) GTEST_SKIP() << "faketime is missing (scripts/setup.sh tests installs it), or the build is sanitized";
    TempFolder folder;
    writeFile(folder / "menu.txt", minimalSettings + "% random_suffix_length = 4\n$() maps = m\n{ m\n$() points = A ; 1 2 3 0\n}\n");
    Invocation invocation;
    invocation.folder = folder.path();
    invocation.arguments = {"--batch", "menu.txt"};
    invocation.wrapper = pinned;
    invocation.environment = {{"TZ", "UTC"}};
    ASSERT_EQ(runTelvorinBinary(invocation).status, 0);
    RandomSource random;
    // The seed text is extended with the output's full path, as the run does.
    random.seedText += fullPath(folder / "tele.cfg");
    // Both operands are 32-bit unsigned, so the product wraps modulo 2^32 the same way as the
    // run's seed.
    seedSharedRandom(static_cast<std::uint32_t>(textHash(random.seedText)) * 1767225600u);  // 2026-01-01 00:00:00 UTC
    // The three discarded draws bring the shared generator to the state the run starts drawing
    // from.
    for (int i = 0; i < 3; ++i) drawSharedRandom();
    random.seeded = 1;
    // The order of these two calls matters: the map selection's suffix is drawn first, then the
    // next-map key's.
    const std::string mapSelect = random.randomText(4, randomAlphabet);
    const std::string nextMap = random.randomText(4, randomAlphabet);
    const std::string script = readFile(folder / "tele.cfg");
    // map_select carries its suffix before the map's index 0, and next_map carries its own suffix
    // directly after the name.
    EXPECT_NE(script.find("seta *next_map" + nextMap + " \"vstr *map_select" + mapSelect + "0\"\n"), std::string::npos)
        << mapSelect << " " << nextMap << "\n" << script;
}
