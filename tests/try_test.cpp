// --try as a player uses it: the keys named with --keys, printed as plain
// lines, and the menu played in a terminal of its own, key by key, which
// the run gives back as it found it however it ends.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "tests/fixtures.h"
#include "tests/process.h"
#include "tests/terminal_run.h"

namespace {

const std::string example = readFile(std::string(TELVORIN_SOURCE_DIR) + "/examples/menu.txt");

}  // namespace

TEST(Try, PressesTheNamedKeysAndPrintsWhatTheGameDoes) {
    struct Case {
        const char* what;
        std::string source;
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string errStart;
    };
    const std::string keyLine = "F5 next map, F6 previous map, F7 next point, F8 previous point, F9 go\n";
    const Case cases[] = {
        {"the example's first points", example, {"--try", "menu.txt", "--keys", "F5 F7 F9 F7 F9"}, 0,
         keyLine + "F5: First arena\nF7: Spawn\nF9: teleport: amtele 100 200 30 90 0 (map base/arena1, point Spawn)\n"
                   "F7: Upper bridge\nF9: teleport: amtele -50 10 30 180 0 (map base/arena1, point Upper bridge)\n",
         ""},
        {"keys the menu does not bind, and no keys", example, {"--keys", "F12 q", "--try", "menu.txt"}, 0,
         keyLine + "F12: binds nothing in this menu\nq: binds nothing in this menu\n", ""},
        {"no keys at all", example, {"--try", "menu.txt", "--keys", ""}, 0, keyLine, ""},
        {"a source that fails as a run would", "$() maps = m\n", {"--try", "menu.txt", "--keys", "F7"}, 1, "", "menu.txt"},
        {"a source with a warning", example + "$ note\n", {"--try", "menu.txt", "--keys", "F5"}, 0,
         keyLine + "F5: First arena\n", "menu.txt:"},
        // The point keys and the go key need a map first, and say which key chooses one.
        {"point keys before a map is chosen", example, {"--try", "menu.txt", "--keys", "F7 F8 F9 F5 F7"}, 0,
         keyLine + "F7: does nothing yet: no map is chosen; press F5\nF8: does nothing yet: no map is chosen; press "
                   "F5\nF9: does nothing yet: no map is chosen; press F5\nF5: First arena\nF7: Spawn\n",
         ""},
        // Only blanks part the keys: "," is the comma key, which this menu binds.
        {"the comma key", example + "$ key_go = ,\n", {"--try", "menu.txt", "--keys", "F5 , F7 ,"}, 0,
         "F5 next map, F6 previous map, F7 next point, F8 previous point, , go\nF5: First arena\n,: does nothing\n"
         "F7: Spawn\n,: teleport: amtele 100 200 30 90 0 (map base/arena1, point Spawn)\n",
         ""},
        {"keys run together with a comma", example, {"--try", "menu.txt", "--keys", "F5,F7"}, 0,
         keyLine + "F5,F7: is no key the game knows\n", ""},
        {"the game's name of the semicolon key, and a name it has not", example + "$ key_go = ;\n",
         {"--try", "menu.txt", "--keys", "F5 F7 SEMICOLON COMMA"}, 0,
         "F5 next map, F6 previous map, F7 next point, F8 previous point, SEMICOLON go\nF5: First arena\nF7: Spawn\n"
         "SEMICOLON: teleport: amtele 100 200 30 90 0 (map base/arena1, point Spawn)\nCOMMA: is no key the game knows\n",
         ""},
        // One place in two maps: the go key names the point of the map chosen, not the first that
        // has the place; after the next map key, the go key (still at the place of the point shown
        // before) names the point of the map chosen since.
        {"one place in two maps", minimalSettings + "$() maps = one\ntwo\n{ one\n$() points = A ; 1 2 3 0\n}\n"
                                                    "{ two\n$() points = B ; 1 2 3 0\n}\n",
         {"--try", "menu.txt", "--keys", "F5 F7 F9 F5 F9 F7 F9 F5 F9"}, 0,
         "F5 next map, F7 next point, F9 go\nF5: \nF7: A\nF9: teleport: amtele 1 2 3 0 (map one, point A)\nF5: \n"
         "F9: teleport: amtele 1 2 3 0 (map two, point B)\nF7: B\nF9: teleport: amtele 1 2 3 0 (map two, point B)\nF5: \n"
         "F9: teleport: amtele 1 2 3 0 (map one, point A)\n",
         ""},
        // A key the game does not know is an error, as in a run; the menu is played all the same.
        {"a menu key the game does not know", example + "$ key_next_point = F77\n", {"--try", "menu.txt", "--keys", "F5"},
         1, "", "menu.txt:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        writeFile(folder / "menu.txt", c.source);
        const Outcome run = runIn(folder.path(), c.arguments);
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        if (c.status == 0) {
            EXPECT_EQ(run.out, c.out);
        }
        EXPECT_EQ(run.err.substr(0, c.errStart.size()), c.errStart) << run.err;
        EXPECT_EQ(run.summary.find(" 0 errors") != std::string::npos, c.status == 0) << run.summary;
        // Nothing is written.
        std::size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) files += entry.path().filename() != "menu.txt";
        EXPECT_EQ(files, 0u);
    }
}

TEST(Try, AsksForKeysWhereThereIsNoTerminalAndRefusesWhatGoesWithout) {
    TempFolder folder;
    writeFile(folder / "menu.txt", example);
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--try", "menu.txt"},
         "ERROR : --try reads the keys from a terminal, and standard input is none: name the keys to press with "
         "--keys, as in --keys \"F7 F7 F9\".\n"},
        {{"--keys", "F7", "menu.txt"}, "ERROR : --keys names the keys --try presses: it goes with --try only.\n"},
        {{"--try", "--check", "menu.txt"}, "ERROR : --check and --try do not go together: give one of them.\n"},
        {{"--try", "menu.txt", "--into", "menu.txt"},
         "ERROR : --into puts the points of a console dump into a source file: it goes with --follow, --check or a run only.\n"},
        {{"--try"}, "ERROR : --try needs the name of the file to play.\n"},
        {{"--try", "menu.txt", "menu.txt", "--keys", "F7"},
         "ERROR : --try needs the name of one file to play, not 2.\n"},
        {{"--try", "condump.txt", "--keys", "F7"},
         "ERROR : --try reads source files, and this file is a console dump, which has no menu.\n"},
    };
    for (const auto& [arguments, out] : cases) {
        SCOPED_TRACE(arguments.back());
        const Outcome run = runIn(folder.path(), arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out.substr(0, out.size()), out) << run.out;
    }
}

TEST(Try, PlaysTheMenuInATerminalAndGivesTheTerminalBack) {
    TempFolder folder;
    writeFile(folder / "menu.txt", example);
    struct Case {
        const char* what;
        std::string quit;  // typed to end the run, or "" for SIGTERM
    };
    for (const Case& c : {Case{"q", "q"}, Case{"Ctrl+C", "\x03"}, Case{"SIGTERM", ""}}) {
        SCOPED_TRACE(c.what);
        TerminalRun run(folder.path(), {"--try", "menu.txt"});
        ASSERT_TRUE(run.waitFor("F9 go, q quit\r\n")) << run.shown();
        run.type("\x1B[15~");  // F5, as xterm sends it
        ASSERT_TRUE(run.waitFor("F5: First arena")) << run.shown();
        run.type("\x1B[18~");  // F7
        ASSERT_TRUE(run.waitFor("F7: Spawn")) << run.shown();
        run.type("\x1B[20~");  // F9
        ASSERT_TRUE(run.waitFor("F9: teleport: amtele 100 200 30 90 0 (map base/arena1, point Spawn)")) << run.shown();
        run.type("\x1B[[A");  // F1 as the Linux console sends it: no key of this menu
        ASSERT_TRUE(run.waitFor("F1: binds nothing in this menu")) << run.shown();
        if (c.quit.empty())
            run.signal(SIGTERM);
        else
            run.type(c.quit);
        const int status = run.wait();
        if (c.quit.empty()) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << run.shown();
        }
        EXPECT_TRUE(run.restored());
    }
}

TEST(Try, ShowsTheGamesColoursUnlessNoColourIsSet) {
    TempFolder folder;
    writeFile(folder / "menu.txt", example);
    TerminalRun run(folder.path(), {"--try", "menu.txt"}, true);
    ASSERT_TRUE(run.waitFor("q quit\r\n")) << run.shown();
    run.type("\x1BOP\x1B[15~");  // F1 (xterm's), F5
    ASSERT_TRUE(run.waitFor("F1: binds nothing in this menu\r\nF5: \x1B[33mFirst \x1B[33marena\x1B[0m\r\n")) << run.shown();
    run.type("q");
    EXPECT_EQ(WEXITSTATUS(run.wait()), 0);
}

TEST(Try, NamesALetterForAKeyNoTerminalSends) {
    // The go key on a mouse button: pressed with the letter the key line names.
    TempFolder folder;
    std::string source = example;
    source.replace(source.find("$ key_go = F9"), 13, "$ key_go = MOUSE2");
    writeFile(folder / "menu.txt", source);
    TerminalRun run(folder.path(), {"--try", "menu.txt"});
    ASSERT_TRUE(run.waitFor("MOUSE2 (press 1) go, q quit")) << run.shown();
    run.type("\x1B[15~\x1B[18~1");
    ASSERT_TRUE(run.waitFor("MOUSE2: teleport: amtele 100 200 30 90 0")) << run.shown();
    run.type("q");
    EXPECT_EQ(WEXITSTATUS(run.wait()), 0);
    EXPECT_TRUE(run.restored());
}
