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

namespace {

const std::string example = readFile(std::string(TELVORIN_SOURCE_DIR) + "/examples/menu.txt");

// telvorin in a pseudo-terminal of its own: what it shows is read from the
// terminal's master side, where the keys are typed.
class TerminalRun {
public:
    /// Runs telvorin with `arguments` in `folder`, with NO_COLOR set unless `colours`.
    TerminalRun(const std::string& folder, const std::vector<std::string>& arguments, bool colours = false) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        const std::string name = ptsname(master_);
        // The terminal's settings as a shell leaves them, before the run.
        const int side = open(name.c_str(), O_RDWR | O_NOCTTY);
        tcgetattr(side, &before_);
        pid_ = fork();
        if (pid_ == 0) {
            setsid();
            const int own = open(name.c_str(), O_RDWR);  // the controlling terminal
            dup2(own, 0);
            dup2(own, 1);
            dup2(own, 2);
            if (chdir(folder.c_str()) != 0) _exit(127);
            std::vector<char*> argv{const_cast<char*>(TELVORIN_BINARY)};
            for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            if (colours)
                unsetenv("NO_COLOR");
            else
                setenv("NO_COLOR", "1", 1);
            setenv("TERM", "xterm", 1);
            execv(TELVORIN_BINARY, argv.data());
            _exit(127);
        }
        side_ = side;
    }

    ~TerminalRun() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (side_ >= 0) close(side_);
        if (master_ >= 0) close(master_);
    }

    /// Reads what the terminal shows until `text` appears after what was
    /// read before; false when the run ends first (or, as a guard against
    /// a test that never ends, a minute passes).
    bool waitFor(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        for (;;) {
            const std::size_t found = shown_.find(text, seen_);
            if (found != std::string::npos) {
                seen_ = found + text.size();
                return true;
            }
            if (std::chrono::steady_clock::now() > deadline) return false;
            struct pollfd input {master_, POLLIN, 0};
            if (poll(&input, 1, 1000) <= 0) continue;
            char bytes[4096];
            const ssize_t got = read(master_, bytes, sizeof bytes);
            if (got <= 0) return false;
            shown_.append(bytes, static_cast<std::size_t>(got));
        }
    }

    void type(const std::string& keys) { EXPECT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }

    /// Waits for the run to end; returns its wait status.
    int wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        ended_ = true;
        return status;
    }

    void signal(int number) { kill(pid_, number); }

    /// True when the terminal's line editing, echo and Ctrl+C are as before the run.
    bool restored() const {
        struct termios after {};
        if (tcgetattr(side_, &after) != 0) return false;
        constexpr tcflag_t local = ICANON | ECHO | ISIG | IEXTEN;
        constexpr tcflag_t input = IXON | ICRNL;
        return (after.c_lflag & local) == (before_.c_lflag & local) && (after.c_iflag & input) == (before_.c_iflag & input);
    }

    const std::string& shown() const { return shown_; }

private:
    int master_ = -1, side_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
    struct termios before_ {};
    std::string shown_;
    std::size_t seen_ = 0;
};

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
