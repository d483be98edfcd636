// --check as a user runs it: what a run would write, the menu the game
// would show, its warnings in short and its differences, and nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <tuple>

#include "console/game_console.h"
#include "tests/fixtures.h"
#include "tests/process.h"
#include "toolkit/report.h"

TEST(Check, NamesTheScriptWhereARunFromAPromptWritesIt) {
    // A relative output lies in the working folder, not beside the source,
    // for a check as for the run it foretells.
    TempFolder folder;
    // The source sits in a subfolder while the check runs in the parent, so "beside the source"
    // and "in the working folder" are different places.
    std::filesystem::create_directory(folder / "menus");
    writeFile(folder / "menus/menu.txt", minimalSource);
    const Outcome checked = runIn(folder.path(), {"--check", "menus/menu.txt"});
    // The expected path is the working folder's canonical form, links resolved, as the check must
    // print it.
    const std::string full = std::filesystem::canonical(folder.path()).string();
    EXPECT_NE(checked.out.find("Script files:\n  " + full + "/tele.cfg: new,"), std::string::npos) << checked.out;
    // The batch run then writes where the check said it would: in the working folder, with nothing
    // beside the source.
    EXPECT_EQ(runIn(folder.path(), {"--batch", "menus/menu.txt"}).status, 0);
    EXPECT_TRUE(pathExists(folder / "tele.cfg"));
    EXPECT_FALSE(pathExists(folder / "menus/tele.cfg"));
}

TEST(Check, TellsWhatARunWouldWriteAndWritesNothing) {
    const std::string keys = "$ key_next_map = F5\n$ key_next_point = F7\n$ key_go = F9\n";
    const std::string menu = "$ output = tele.cfg\n" + keys +
                             "$ global_echo_map_prefix = ^3\n"
                             "$() maps = m1\n{ m1\n$ name = First\n$() points = A ; 1 2 3 0\nB ; 4 5 6 0\n}\n";
    struct Case {
        const char* what;
        std::string file, content;
        // The check's exit status: 0 with neither warnings nor errors, 2 with warnings alone, 1
        // with any error, as the cases below pair them.
        int status;
        std::string out;  // the whole of standard output
        // Compared as a prefix of standard error: an empty one asks nothing, and warnings are
        // matched only up to their first words.
        std::string errStart;
    };
    // The key list and menu that a check of `menu` prints; the cases whose output reaches them
    // build their expectation from these.
    const std::string keyLines = "Keys:\n  F5  next map\n  F7  next point\n  F9  go: teleports to the point selected last\n";
    const std::string menuLines = "Menu, as the game shows it:\n  m1: ^3First\n    A -> 1 2 3 0\n    B -> 4 5 6 0\n";
    // FOLDER stands for the folder the check runs in.
    const Case cases[] = {
        {"a menu", "menu.txt", menu, 0,
         keyLines + "Script files:\n  FOLDER/tele.cfg: new, 21 lines, 996 bytes\nIn the game's console, type: exec "
                    "tele.cfg\nConsole variables: 6\n" + menuLines + "0 warnings, 0 errors\n",
         ""},
        {"a menu that warns", "menu.txt", menu + "$ stray\n", 2, keyLines + "Script files:\n",
         "menu.txt:12: warning: this \"$\" line has no"},
        {"a chained menu", "menu.txt", menu + "% max_lines = 1\n", 0,
         keyLines + "Script files:\n  FOLDER/tele.cfg: new, 22 lines, 937 bytes\n  FOLDER/tele.cfg_1: new, 3 lines, 92 "
                    "bytes\nIn the game's console, type: exec tele.cfg\nConsole variables: 6\n" + menuLines +
             "0 warnings, 0 errors\n",
         ""},
        {"a menu without its go key", "menu.txt", "$ output = tele.cfg\n$ key_next_map = F5\n$ key_next_point = F7\n", 1,
         "ERROR : No teleportation key (key_go) has been defined ! It doesn't make any sense.\n0 warnings, 1 error\n", ""},
        {"a menu that would overwrite itself", "menu.txt", menu + "$ output = menu.txt\n", 1,
         "ERROR : The output file would overwrite the source file.\n0 warnings, 1 error\n", ""},
        {"an output in a folder that does not exist", "menu.txt", menu + "$ output = none/tele.cfg\n", 1,
         "ERROR : Cannot write the script file none/tele.cfg\n0 warnings, 1 error\n",
         "menu.txt: error: cannot write none/tele.cfg: the folder does not exist\n"},
        {"an output that names a folder", "menu.txt", menu + "$ output = .\n", 1,
         "ERROR : Cannot write the script file .\n0 warnings, 1 error\n", "menu.txt: error: cannot write .: Is a directory\n"},
        {"two maps whose names differ in letter case only", "menu.txt",
         menu + "$ maps(1) = M1\n{ M1\n$() points = C ; 7 8 9 0\n}\n", 2,
         keyLines + "Script files:\n  FOLDER/tele.cfg: new, 23 lines, 1166 bytes\nIn the game's console, type: exec "
                    "tele.cfg\nConsole variables: 8\n" + menuLines + "  M1: ^3\n    C -> 7 8 9 0\n"
                    "Warnings, on standard error above: 1 (menu.txt:12)\n1 warning, 0 errors\n",
         "menu.txt:12: warning: the maps \"m1\" (line 6) and \"M1\" would share their console variables"},
        {"one key for two actions", "menu.txt", menu + "$ key_go = F7\n", 1,
         "Keys:\n  F5  next map\n  F7  next point\n  F7  go: teleports to the point selected last\nScript files:\n"
         "  FOLDER/tele.cfg: new, 21 lines, 996 bytes\nIn the game's console, type: exec tele.cfg\nConsole variables: "
         "6\nMenu, as the game shows it:\n  m1: ^3First\n     -> nowhere\n     -> nowhere\n"
         "Warnings, on standard error above: 1 (menu.txt:12)\n"
         "ERROR : In the game, F7 to point \"A\" of map \"m1\" shows nothing where the menu shows \"A\"\n"
         "ERROR : In the game, F7 on point \"A\" of map \"m1\" teleports nowhere where the menu teleports to "
         "\"1 2 3 0\"\n"
         "ERROR : In the game, F7 to point \"B\" of map \"m1\" shows nothing where the menu shows \"B\"\n"
         "ERROR : In the game, F7 on point \"B\" of map \"m1\" teleports nowhere where the menu teleports to "
         "\"4 5 6 0\"\n1 warning, 4 errors\n",
         "menu.txt:12: warning: key_next_point (line 3) and key_go are both the key \"F7\""},
        {"a console dump", "condump.txt", "TELEPORT MARKER : (1 2 3)\n$$$ Roof\nTELEPORT MARKER : (1 2 3)\n$$$ \x1b[2JWall\n", 0,
         "A console dump, whose points a run extracts into FOLDER/condump_extract.txt:\n  Roof ; 1 2 3 0\n"
         "  ?[2JWall ; 1 2 3 0\n2 points\n0 warnings, 0 errors\n",
         ""},
        {"a console dump of one point", "condump.txt", "TELEPORT MARKER : (1 2 3)\n$$$ Roof\n", 0,
         "A console dump, whose points a run extracts into FOLDER/condump_extract.txt:\n  Roof ; 1 2 3 0\n1 point\n"
         "0 warnings, 0 errors\n",
         ""},
        {"a console dump whose extract file is a folder", "condump.txt", "TELEPORT MARKER : (1 2 3)\n$$$ Roof\n", 1,
         "A console dump, whose points a run extracts into FOLDER/condump_extract.txt:\n  Roof ; 1 2 3 0\n"
         "ERROR : Cannot write the extract file condump_extract.txt\n0 warnings, 1 error\n",
         "condump.txt: error: cannot write condump_extract.txt: Is a directory\n"},
        {"a missing file", "none.txt", "", 1,
         "ERROR : The file you indicated does not seem adequate.\n0 warnings, 1 error\n",
         "none.txt: error: cannot open the file: No such file or directory\n"},
        {"a missing console dump", "none_condump.txt", "", 1,
         "A console dump, whose points a run extracts into FOLDER/condump_extract.txt:\nError opening condump "
         "file...\n0 warnings, 1 error\n",
         "none_condump.txt: error: cannot open the console dump: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh folder, so the listing below sees only what this case put there.
        TempFolder folder;
        // Files named from "none" are left uncreated: those cases check a missing source, or a
        // missing dump when the name ends in condump.txt.
        if (c.file.substr(0, 4) != "none") writeFile(folder / c.file, c.content);
        const bool extractFolder = std::string(c.what).find("extract file is a folder") != std::string::npos;
        // A folder named as the extract file makes the extract unwritable, which the check must
        // report as an error.
        if (extractFolder) mkdir((folder / "condump_extract.txt").c_str(), 0777);
        const Outcome run = runIn(folder.path(), {"--check", c.file});
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        std::string out = c.out;
        // Every FOLDER in the expectation becomes the folder's canonical path; the chained case
        // holds two, one per script file.
        for (std::string::size_type at; (at = out.find("FOLDER")) != std::string::npos;)
            out.replace(at, 6, std::filesystem::canonical(folder.path()).string());
        // Only the start is compared, so a case with warnings lists its output just as far as it
        // matters, up to "Script files:" for the stray line.
        EXPECT_EQ(run.out.substr(0, out.size()), out);
        if (c.status == 1) {
            EXPECT_EQ(run.out, out);  // the error alone
        }
        EXPECT_EQ(run.err.substr(0, c.errStart.size()), c.errStart);
        if (c.status == 0) {
            EXPECT_EQ(run.err, "");
        }
        // Nothing written: the folder holds what it held.
        std::vector<std::string> expected =
            c.file.substr(0, 4) == "none" ? std::vector<std::string>{} : std::vector<std::string>{c.file};
        if (extractFolder) expected.push_back("condump_extract.txt");
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        // Both lists are sorted because directory_iterator gives its entries in no set order.
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
        // The source itself is read back unchanged.
        if (!expected.empty()) {
            EXPECT_EQ(readFile(folder / c.file), c.content);
        }
    }
    // The summary's figures are those of the files a run writes.
    TempFolder folder;
    // A real run of the chained case's menu, with two settings more, must write scripts of exactly
    // the figures the check foretold: 937 and 92 bytes, 22 and 3 lines.
    writeFile(folder / "menu.txt", menu + "% max_lines = 1\n% no_popup = 1\n% terminate = 1\n");
    EXPECT_EQ(runIn(folder.path(), {"menu.txt"}).status, 0);
    for (const auto& [name, bytes, lines] : {std::tuple<const char*, std::size_t, std::size_t>{"tele.cfg", 937, 22},
                                             {"tele.cfg_1", 92, 3}}) {
        const std::string script = readFile(folder / name);
        EXPECT_EQ(script.size(), bytes) << name;
        EXPECT_EQ(splitLines(script).size(), lines) << name;
    }
}

TEST(Check, NamesTwentyWarningsInShortAndEndsAMoreWithDots) {
    // Each stray "$" line is a warning; the short list names up to twenty.
    const std::string menu = minimalSettings +
                             "$() maps = m\n{ m\n$() points = A ; 1 2 3\n}\n";
    // Twenty strays are named in full; with twenty-one, the last is left out and shown only as ",
    // ..." after the twentieth.
    for (const int count : {20, 21}) {
        SCOPED_TRACE(count);
        TempFolder folder;
        std::string source = menu, places;
        for (int i = 0; i < count; ++i) {
            source += "$ stray\n";
            if (i < 20) places += (i == 0 ? "menu.txt:" : ", menu.txt:") + std::to_string(9 + i);
        }
        writeFile(folder / "menu.txt", source);
        const Outcome run = runIn(folder.path(), {"--check", "menu.txt"});
        // Warnings alone give status 2.
        EXPECT_EQ(run.status, 2);
        const std::vector<std::string> lines = splitLines(run.out);
        ASSERT_GE(lines.size(), 2u);
        // The short list is the line just before the closing counts.
        EXPECT_EQ(lines[lines.size() - 2], "Warnings, on standard error above: " + std::to_string(count) + " (" + places +
                                               (count > 20 ? ", ...)" : ")"));
    }
}

TEST(Check, NamesTheCauseOfManyFailedStepsOnce) {
    // A key that binds nothing: every step that needs it fails; the key is
    // named once, as the error, with the key it is likely meant to be.
    TempFolder folder;
    // key_next_point is F77, which the game does not know; the map has forty points, P0 to P39,
    // the loop below adding P1 onwards.
    std::string source = "$ output = tele.cfg\n$ key_next_map = F5\n$ key_next_point = F77\n$ key_go = F9\n"
                         "$() maps = m\n{ m\n$() points = P0 ; 0 2 3\n";
    for (int i = 1; i < 40; ++i) source += "P" + std::to_string(i) + " ; " + std::to_string(i) + " 2 3\n";
    writeFile(folder / "menu.txt", source + "}\n");
    const Outcome run = runIn(folder.path(), {"--check", "menu.txt"});
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = splitLines(run.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3],
              "ERROR : \"F77\" is no key the game knows, so key_next_point binds nothing: did you mean \"F7\"?");
    // The failed steps are given as a count on one line after the error, not one by one.
    EXPECT_EQ(lines[lines.size() - 2], "So 81 steps of the menu fail in the game.");
    // However many steps fail, they make one error.
    EXPECT_EQ(lines.back(), "0 warnings, 1 error");
    // The same words and severity as a run's.
    EXPECT_EQ(run.err, "menu.txt:3: error: \"F77\" is no key the game knows, so key_next_point binds nothing: did you "
                       "mean \"F7\"?\n");
    // A batch run must report the same cause on standard error, word for word.
    EXPECT_EQ(runIn(folder.path(), {"--batch", "menu.txt"}).err, run.err);
}

TEST(Check, NamesTwentyDifferencesAndCountsTheRest) {
    // A go key that is the next point key: each point differs twice.
    const auto check = [](int points) {
        std::string source = "$ output = tele.cfg\n$ key_next_map = F5\n$ key_next_point = F7\n$ key_go = F7\n"
                             "$() maps = m\n{ m\n$() points = P0 ; 1 2 3\n";
        for (int i = 1; i < points; ++i) source += "P" + std::to_string(i) + " ; " + std::to_string(1000 + i) + " 2 3\n";
        TempFolder folder;
        writeFile(folder / "menu.txt", source + "}\n");
        return splitLines(runIn(folder.path(), {"--check", "menu.txt"}).out);
    };
    // Counts the lines that name a difference; rfind from position 0 matches the prefix only at
    // the start of a line.
    const auto named = [](const std::vector<std::string>& lines) {
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.rfind("ERROR : In the game, ", 0) == 0; });
    };
    // Ten points differing twice each give twenty differences, just the number named, so all are
    // named and no "more" line follows; the one warning is the shared key.
    const std::vector<std::string> twenty = check(10);
    EXPECT_EQ(named(twenty), 20);
    EXPECT_EQ(twenty.back(), "1 warning, 20 errors");
    EXPECT_EQ(twenty[twenty.size() - 2].rfind("ERROR : In the game, ", 0), 0u);
    // Eleven points give twenty-two differences: twenty named, the other two counted on one line,
    // and all twenty-two in the error count.
    const std::vector<std::string> more = check(11);
    EXPECT_EQ(named(more), 20);
    EXPECT_EQ(more[more.size() - 2], "ERROR : and 2 more steps where the game differs from the menu");
    EXPECT_EQ(more.back(), "1 warning, 22 errors");
}
