// Generated menus run in a model of the game's console: the keys step
// through maps and points as the player expects, across chained files, and
// no text from a source file runs a command of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "console/game_console.h"
#include "document/document.h"
#include "menu/menu.h"
#include "generator/script.h"
#include "generator/script_names.h"
#include "toolkit/toolkit.h"
#include "tests/fixtures.h"
#include "tests/process.h"
#include "toolkit/random.h"

namespace {

// Two maps: base/arena1 with two points and its own point prefix ^2, and base/duel2, whose point
// Tower has no coordinates. With repeat_prefixes each word of a name gets the prefix, so "First
// arena" echoes as "^3First ^3arena", and a point of the first map as "^7^2Spawn", the global
// prefix before the map's.
const std::string menu =
    "$ output = tele.cfg\n" + allKeys + "$ global_echo_map_prefix = ^3\n$ global_echo_point_prefix = ^7\n% repeat_prefixes = 1\n" +
    quietEnd +
    "$() maps = base/arena1\nbase/duel2\n"
    "{ base/arena1\n$ name = First arena\n$ echo_point_prefix = ^2\n"
    "$() points = Spawn ; 100 200 30 90 0\nUpper bridge ; -50 10 30 180 0\n}\n"
    "{ base/duel2\n$ name = Duel\n$() points = Gate ; 1 2 3 0 0\nTower\n}\n";

// Presses `key` and returns the one echo it gives.
std::string echoOf(GameConsole& console, const std::string& key) {
    // Counting echoes before and after the press tells its echo from earlier ones; when the press
    // gives none or more than one, the expectation fails and "" is returned, so the caller's
    // comparison fails too.
    const std::size_t before = console.echoes.size();
    console.press(key);
    EXPECT_EQ(console.echoes.size(), before + 1) << key;
    return console.echoes.size() == before + 1 ? console.echoes.back() : std::string();
}

// The same as echoOf for amtele, returning the teleport's words joined by blanks.
std::string teleportOf(GameConsole& console, const std::string& key) {
    const std::size_t before = console.teleports.size();
    console.press(key);
    EXPECT_EQ(console.teleports.size(), before + 1) << key;
    return console.teleports.size() == before + 1 ? console.teleports.back() : std::string();
}

// One key press and what it must give; a non-empty teleport marks the step as the go key's.
struct Step {
    std::string key;
    std::string echo;      // what the key echoes; empty for the go key
    std::string teleport;  // where the go key teleports
};

void walk(GameConsole& console, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key + " " + step.echo + step.teleport);
        // The kind of step is chosen by its teleport alone, so a go key step checks no echo.
        if (step.teleport.empty())
            EXPECT_EQ(echoOf(console, step.key), step.echo);
        else
            EXPECT_EQ(teleportOf(console, step.key), step.teleport);
    }
}

// Gives `console` every file of `folder`, as the game finds them by name.
void addFiles(GameConsole& console, const std::string& folder) {
    for (const auto& file : std::filesystem::directory_iterator(folder))
        console.addFile(file.path().filename().string(), readFile(file.path().string()));
}

// Generates `source` in a new folder and loads the first script file.
struct WrittenMenu {
    TempFolder folder;
    GameConsole console;
    explicit WrittenMenu(const std::string& source) {
        writeFile(folder / "menu.txt", source);
        // The generator runs on menu.txt inside the folder and writes its script files there,
        // which addFiles then hands to the console.
        const Outcome run = runIn(folder.path(), {"menu.txt"});
        EXPECT_EQ(run.status, 0) << run.out;
        addFiles(console, folder.path());
        // Only the first file is run by name; a chained menu reaches its later files through the
        // exec that ends each file.
        console.exec("tele.cfg");
        // Loading must leave the console with no problem recorded.
        EXPECT_EQ(console.problems, std::vector<std::string>());
    }
};

// Every first word a generated script may run; any other word as a command means text from the
// source ran as a command.
const std::set<std::string> menuCommands = {"seta", "set", "bind", "vstr", "echo", "exec", "say", "amtele"};

}  // namespace

TEST(MenuWalk, StepsThroughMapsAndPointsWithWrapAround) {
    WrittenMenu menuRun(menu);
    GameConsole& console = menuRun.console;
    EXPECT_TRUE(console.echoes.empty());
    // F5 and F6 step maps, F7 and F8 points, F9 teleports. F7 after Upper bridge wraps to Spawn
    // and F8 from Spawn back to Upper bridge; on Duel with no point selected yet, F8 gives its
    // last point, Tower, which teleports to "0 0 0 0" for lack of coordinates; F6 from First arena
    // wraps to Duel.
    walk(console, {
                      {"F5", "^3First ^3arena", ""},
                      {"F7", "^7^2Spawn", ""},
                      {"F9", "", "100 200 30 90 0"},
                      {"F7", "^7^2Upper ^7^2bridge", ""},
                      {"F9", "", "-50 10 30 180 0"},
                      {"F7", "^7^2Spawn", ""},
                      {"F8", "^7^2Upper ^7^2bridge", ""},
                      {"F5", "^3Duel", ""},
                      {"F9", "", "-50 10 30 180 0"},  // the go key keeps the point last selected
                      {"F8", "^7Tower", ""},
                      {"F9", "", "0 0 0 0"},
                      {"F7", "^7Gate", ""},
                      {"F9", "", "1 2 3 0 0"},
                      {"F5", "^3First ^3arena", ""},
                      {"F6", "^3Duel", ""},
                      {"F6", "^3First ^3arena", ""},
                      {"F8", "^7^2Upper ^7^2bridge", ""},
                  });
}

TEST(MenuWalk, TheFirstPreviousMapKeySelectsTheLastMap) {
    WrittenMenu menuRun(menu);
    // With no map selected yet, the first F6 gives the last map, Duel, and F7 then wraps from
    // Tower back to Gate.
    walk(menuRun.console, {{"F6", "^3Duel", ""}, {"F7", "^7Gate", ""}, {"F7", "^7Tower", ""}, {"F7", "^7Gate", ""}});
}

TEST(MenuWalk, RunsAChainedMenuWithRandomSuffixesAcrossItsFiles) {
    std::string source = menu;
    // A limit of two lines a file spreads the script over a chain of files, up to tele.cfg_2 at
    // least.
    source.insert(0, "% max_lines = 2\n% random_suffix_length = 5\n");
    WrittenMenu menuRun(source);
    EXPECT_TRUE(pathExists(menuRun.folder / "tele.cfg_2"));
    std::set<std::string> names;
    for (const auto& [name, value] : menuRun.console.variables) names.insert(name);
    EXPECT_EQ(names.size(), 2u + 2u + 4u);  // next and previous map, two map variables, four points
    // Every variable name must begin with '*'; a test menu here makes no variable whose name
    // begins otherwise.
    for (const std::string& name : names) EXPECT_EQ(name[0], '*') << name;
    walk(menuRun.console, {
                              {"F5", "^3First ^3arena", ""},
                              {"F8", "^7^2Upper ^7^2bridge", ""},
                              {"F9", "", "-50 10 30 180 0"},
                              {"F5", "^3Duel", ""},
                              {"F7", "^7Gate", ""},
                              {"F7", "^7Tower", ""},
                              {"F9", "", "0 0 0 0"},
                              {"F5", "^3First ^3arena", ""},
                          });
}

TEST(MenuWalk, HostileNamesRunNoCommandOfTheirOwn) {
    const std::string hostile =
        "$ output = tele.cfg\n" + allKeys +
        "$ global_echo_map_prefix = ^3\";set y 2;\"\n" + quietEnd +
        "#CR = ||\n"
        "$() maps = evil\";quit;\" map\n"
        "{ evil\";quit;\" map\n"
        "$ name = Duel\";set x 1;\"||quit\n"
        "$ echo_point_prefix = ^1\";quit;\"\n"
        "$() points = \";set x 1;\" ; 1 2 3 0\n"
        "Gate\"\";set x 1;\" ; 4 5 6 0\n"
        "Tower ; 7 8 9 0;quit\n"
        "}\n";
    WrittenMenu menuRun(hostile);
    GameConsole& console = menuRun.console;
    const std::string go = "F9";
    // Pressing every key, the go key after each of the three points, makes every generated value
    // run at least once.
    for (const char* key : {"F5", "F7"}) console.press(key);
    console.press(go);
    console.press("F7");
    console.press(go);
    console.press("F7");
    console.press(go);
    for (const char* key : {"F8", "F6", "F5"}) console.press(key);
    // Since set is one of the allowed commands, an injected "set x 1" would pass this check; hence
    // the checks on x and y below.
    for (const std::string& command : console.commands) EXPECT_EQ(menuCommands.count(command), 1u) << command;
    for (const auto& [name, value] : console.variables) EXPECT_EQ(name[0], '*') << name << " = " << value;
    EXPECT_EQ(console.variable("x"), "");
    EXPECT_EQ(console.variable("y"), "");
    // The expected words hold each double quote of the source as ' and each ";" as ",", so the
    // hostile text stays inside the words of amtele and echo.
    EXPECT_EQ(console.teleports,
              (std::vector<std::string>{"set x 1,' , 1 2 3 0", "set x 1,' , 4 5 6 0", "7 8 9 0,quit"}));
    EXPECT_EQ(console.echoes.front(), "^3',set y 2,'Duel',set x 1,' quit");
}

TEST(MenuWalk, CommentSignsNulAndBackslashesBreakNothing) {
    const char text[] =
        "$ output = tele.cfg\n"
        "$ key_next_map = F5\n$ key_previous_map = F6\n$ key_next_point = F7\n$ key_previous_point = F8\n"
        "$ key_go = F9\n"
        "$ global_echo_map_prefix = ^3/\n$ global_echo_point_prefix = ^7\n"
        "% no_popup = 1\n% terminate = 1\n"  // a text with a NUL byte: literals only
        "$() maps = maps\\dm1\nhttp://x/*y\n"
        "{ maps\\dm1\n$ name = /see http://example.org/ now\n$ echo_point_prefix = /*\n"
        "$() points = Spawn // here ; 100 200 30 90 0\nUp/*per*/ ; -50 10 30 180 0\nNul\0byte ; 1 2 3 0\n}\n"
        "{ http://x/*y\n$ name = Duel //*\n$() points = Gate ; 1 2 3 0 0//quit\nTower /* ; 4 5 6 0\n}\n";
    WrittenMenu menuRun(std::string(text, sizeof text - 1));  // with its NUL byte
    GameConsole& console = menuRun.console;
    walk(console, {
                      {"F5", "^3/ /see http:/ /example.org/ now", ""},
                      {"F7", "^7/ *Spawn / / here", ""},
                      {"F9", "", "100 200 30 90 0"},
                      {"F7", "^7/ *Up/ *per*/", ""},
                      {"F9", "", "-50 10 30 180 0"},
                      {"F7", "^7/ *Nul byte", ""},
                      {"F9", "", "1 2 3 0"},
                      {"F7", "^7/ *Spawn / / here", ""},
                      {"F5", "^3/Duel / / *", ""},
                      {"F7", "^7Gate", ""},
                      {"F9", "", "1 2 3 0 0/ /quit"},
                      {"F7", "^7Tower / *", ""},
                      {"F9", "", "4 5 6 0"},
                      {"F6", "^3/ /see http:/ /example.org/ now", ""},
                      {"F8", "^7/ *Nul byte", ""},
                  });
    for (const std::string& command : console.commands) EXPECT_EQ(menuCommands.count(command), 1u) << command;
    // No refused name, though the map maps\dm1 holds a backslash: its text never becomes a
    // variable's name.
    EXPECT_TRUE(console.refusedNames.empty());
    for (const auto& [name, value] : console.variables) EXPECT_EQ(name[0], '*') << name << " = " << value;
}

TEST(MenuWalk, AKeyNameWithABlankOrACommentSignBindsNoOtherKey) {
    const std::string rest = "$ key_previous_map = //F6\n$ key_next_point = F7\n$ key_go = F9/*\n% no_popup = 1\n"
                             "% terminate = 1\n$() maps = m\n{ m\n$() points = A ; 1 2 3 0\n}\n";
    // A key the console would split binds nothing: refused, nothing written.
    TempFolder split;
    // "F5 kill" would reach the console as two words, binding F5 to a kill command.
    writeFile(split / "menu.txt", "$ output = tele.cfg\n$ key_next_map = F5 kill\n" + rest);
    const Outcome refused = runIn(split.path(), {"menu.txt"});
    EXPECT_EQ(refused.status, 1);
    // The generator refuses the key with exit status 1 and names the setting and the reason.
    EXPECT_NE(refused.out.find("ERROR : The key \"F5 kill\" of key_next_map cannot be bound in the game's console, "
                               "which reads a blank in it"),
              std::string::npos)
        << refused.out;
    EXPECT_FALSE(pathExists(split / "tele.cfg"));
    TempFolder folder;
    writeFile(folder / "menu.txt", "$ output = tele.cfg\n$ key_next_map = F5\n" + rest);
    // Keys the game does not know are errors: nothing is written. The script
    // a run would write, in the game's console, binds no other key.
    EXPECT_EQ(runIn(folder.path(), {"menu.txt"}).status, 1);
    EXPECT_FALSE(pathExists(folder / "tele.cfg"));
    // Renders the script in process, past the generator's refusal, to see what the console itself
    // does with the bad keys.
    const Document document = readDocument("$ output = tele.cfg\n$ key_next_map = F5\n" + rest);
    const Menu menu = readMenu(document);
    RandomSource random;
    const Script script = renderScript(menu, drawScriptNames(menu, random));
    GameConsole console;
    for (const ScriptFile& file : script.files) console.lendFile(file.path, file.text);
    console.exec("tele.cfg");
    // Only the two valid keys, F5 and F7, are bound, under lower-case names such as "f7".
    EXPECT_EQ(console.binds.size(), 2u);
    EXPECT_EQ(console.binds.count("f7"), 1u);
    // Each bad key reaches the console as one name it rejects, so neither binds a key of its own.
    EXPECT_EQ(console.problems, (std::vector<std::string>{"\"/_/F6\" isn't a valid key", "\"F9/_*\" isn't a valid key"}));
}

TEST(MenuWalk, RunsAChainWhoseFileNamesHoldABlankAndASemicolon) {
    std::string source = menu;
    // The first "tele.cfg" in the source is the output setting; 8 is its length.
    source.replace(source.find("tele.cfg"), 8, "my tele;x.cfg");
    source.insert(0, "% max_lines = 2\n");
    TempFolder folder;
    writeFile(folder / "menu.txt", source);
    const Outcome run = runIn(folder.path(), {"menu.txt"});
    EXPECT_EQ(run.status, 0) << run.out;
    // The last line of the first file names the next one in double quotes, so the console neither
    // splits it at the blank nor ends the command at ";".
    EXPECT_EQ(splitLines(readFile(folder / "my tele;x.cfg")).back(), "exec \"my tele;x.cfg_1\"");
    GameConsole console;
    addFiles(console, folder.path());
    console.exec("my tele;x.cfg");
    walk(console, {
                      {"F5", "^3First ^3arena", ""},
                      {"F6", "^3Duel", ""},
                      {"F8", "^7Tower", ""},
                      {"F9", "", "0 0 0 0"},
                      {"F7", "^7Gate", ""},
                      {"F9", "", "1 2 3 0 0"},
                  });
    for (const std::string& command : console.commands) EXPECT_EQ(menuCommands.count(command), 1u) << command;
}

TEST(MenuWalk, AMenuTooLargeForTheGamesVariablesStopsIt) {
    // The model holds as many variables as it is made to; the warning comes
    // well before the room a game leaves.
    std::string points = "$() points = P0 ; 0 0 0 0\n";
    // 1100 points on one map: enough for the generator's warning about variables.
    for (int i = 1; i < 1100; ++i) points += "P" + std::to_string(i) + " ; 0 0 0 0\n";
    TempFolder folder;
    writeFile(folder / "menu.txt", minimalSettings +
                                   "% no_popup = 1\n% terminate = 1\n$() maps = m\n{ m\n" + points + "}\n");
    const Outcome run = runIn(folder.path(), {"menu.txt"});
    // Only the first 60 characters are compared: the file, line and start of the warning.
    EXPECT_EQ(run.err.substr(0, 60), "menu.txt:7: warning: the script creates 1104 console variabl");
    // The same files stop a console holding 1024 variables and run without problems in one holding
    // 2048.
    GameConsole small(1024);
    addFiles(small, folder.path());
    small.exec("tele.cfg");
    EXPECT_TRUE(small.stopped());
    GameConsole large(2048);
    addFiles(large, folder.path());
    large.exec("tele.cfg");
    EXPECT_EQ(large.problems, std::vector<std::string>());
}

TEST(MenuWalk, NamesTheGameWouldReadOtherwiseStillGiveTheMenu) {
    // Each menu walked in the model by --check: every step shows and
    // teleports as the source file says, with a warning for what was changed.
    const std::string pointsOf = "$() points = U1 ; 1 2 3\nU2 ; 4 5 6\n}\n";
    struct Case {
        const char* what;
        std::string source;
    };
    const Case cases[] = {
        {"two maps in other letter cases", "$ output = tele.cfg\n" + allKeys + "$() maps = mp/Arena\nmp/arena\n{ mp/Arena\n" +
                                               pointsOf + "{ mp/arena\n$() points = L1 ; 7 8 9\n}\n"},
        {"three maps in other letter cases",
         "$ output = tele.cfg\n" + allKeys + "$() maps = mp/Arena\nmp/arena\nmp/ARENA\n{ mp/Arena\n" + pointsOf +
             "{ mp/arena\n$() points = L1 ; 7 8 9\n}\n{ mp/ARENA\n$() points = C1 ; 3 3 3\n}\n"},
        {"map names with 8-bit and control bytes", "$ output = tele.cfg\n" + allKeys + "$() maps = mp/caf\xE9\nmp/a\x01" "b\n"
                                                       "{ mp/caf\xE9\n" + pointsOf + "{ mp/a\x01" "b\n$() points = L1 ; 7 8 9\n}\n"},
        {"a chain whose output holds an 8-bit byte", "$ output = t\xE9le.cfg\n% max_lines = 1\n" + allKeys +
                                                         "$() maps = m\n{ m\n" + pointsOf},
        {"the semicolon key", "$ output = tele.cfg\n" + allKeys + "$ key_next_point = ;\n$() maps = m\n{ m\n" + pointsOf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        writeFile(folder / "menu.txt", c.source);
        const Outcome checked = runIn(folder.path(), {"--check", "menu.txt"});
        // Status 1 means errors; a warning alone is allowed here.
        EXPECT_NE(checked.status, 1) << checked.out;
        const std::vector<std::string> lines = splitLines(checked.out);
        ASSERT_FALSE(lines.empty());
        // The check's last line must report no error.
        EXPECT_EQ(lines.back().substr(lines.back().size() - 10), ", 0 errors") << checked.out;
    }
}

TEST(MenuWalk, TextsThatMeetInAValueNeverFormAComment) {
    // Each pair of prefixes, and the blanks repetition inserts, would make
    // "//" or "/*" where they meet; the twin of each keeps them apart itself.
    struct Case {
        const char* what;
        std::string settings;  // global prefixes and repetition
        std::string mapPrefix, label;
        std::string echo;  // what the next-point key shows
        int checkStatus = 0;  // 2 where the label itself is rewritten, with a warning
    };
    const Case cases[] = {
        {"a global prefix ending in / and a map prefix starting with /", "$ global_echo_point_prefix = ^3/\n", "/^2",
         "Spawn", "^3/ /^2Spawn"},
        {"its twin", "$ global_echo_point_prefix = ^3/\n", "^2", "Spawn", "^3/^2Spawn"},
        {"a map prefix starting with *", "$ global_echo_point_prefix = ^3/\n", "*x", "Spawn", "^3/ *xSpawn"},
        {"a label ending in // with a repeated prefix", "$ global_echo_point_prefix = }\n% repeat_prefixes = 1\n", "",
         "x//", "}x/ /", 2},
        {"a repeated prefix ending in / before a word starting with /",
         "$ global_echo_point_prefix = a/\n% repeat_prefixes = 1\n", "", "b /c", "a/b a/ /c"},
        {"its twin", "$ global_echo_point_prefix = a/\n% repeat_prefixes = 1\n", "", "b c", "a/b a/c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The map name One has no prefix, so F5 echoes it unchanged; the point prefix is added
        // only when the case gives one.
        const std::string source = minimalSettings +
                                   quietEnd + c.settings +
                                   "$() maps = m1\n{ m1\n$ name = One\n" +
                                   (c.mapPrefix.empty() ? "" : "$ echo_point_prefix = " + c.mapPrefix + "\n") +
                                   "$() points = " + c.label + " ; 1 2 3 0\n}\n";
        WrittenMenu menuRun(source);
        walk(menuRun.console, {{"F5", "One", ""}, {"F7", c.echo, ""}, {"F9", "", "1 2 3 0"}});
        // The same source under --check must give the case's status: 0, or 2 where the label is
        // rewritten with a warning.
        const Outcome checked = runIn(menuRun.folder.path(), {"--check", "menu.txt"});
        EXPECT_EQ(checked.status, c.checkStatus) << checked.out << checked.err;
    }
}

TEST(MenuWalk, ACheckSaysWhenTheGameWouldRunOutOfVariables) {
    // The game holds 2048 variables, several hundred of its own: 20 maps of
    // 100 points end it; 12 maps fit, with the warning of a large menu.
    for (const int maps : {20, 12}) {
        SCOPED_TRACE(maps);
        std::string source = minimalSettings +
                             "% max_lines = 400\n$() maps = m0\n";
        // Map names m0 to m(maps-1), each followed by a block of 100 points, P0 to P99.
        for (int m = 1; m < maps; ++m) source += "m" + std::to_string(m) + "\n";
        for (int m = 0; m < maps; ++m) {
            source += "{ m" + std::to_string(m) + "\n$() points = P0 ; 1 2 3\n";
            for (int p = 1; p < 100; ++p) source += "P" + std::to_string(p) + " ; " + std::to_string(p) + " 2 3\n";
            source += "}\n";
        }
        TempFolder folder;
        writeFile(folder / "menu.txt", source);
        const Outcome checked = runIn(folder.path(), {"--check", "menu.txt"});
        const std::string error = "\nERROR : The game would end with \"Too many cvars, cannot create a new one!\": it "
                                  "holds 2048 console variables in all, its own included, which leaves about 1280 for a "
                                  "menu: spread the maps over several menus\n";
        // The error appears for 20 maps only; with 12 the check passes with a warning.
        EXPECT_EQ(checked.out.find(error) != std::string::npos, maps == 20) << checked.out.substr(0, 3000);
        // Status 1 marks the error, 2 the warning of a large menu.
        EXPECT_EQ(checked.status, maps == 20 ? 1 : 2);
    }
}
