// --follow as a player uses it: the game's own dedicated server writes its
// console log while the test types marker and naming lines into it; the
// menu grows, its script is written, and the same server runs it. And a
// log fed by the test itself: partial lines, a long history before the
// start, a file replaced, points in bursts, a follow killed at any moment.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/fixtures.h"
#include "tests/game_server.h"
#include "tests/process.h"
#include "tests/terminal_run.h"

namespace {

// A menu of one map whose script goes into the server's folder of scripts,
// without random suffixes, so that the test can name its variables.
std::string menuFor(const std::string& output) {
    return "$ output = " + output + "\n" + requiredKeys +
           "$() maps = q3dm6\n{ q3dm6\n$ name = The Camping Grounds\n$() points = Hall ; 1 2 3 0\n}\n";
}

// A follow started in another thread, watched as it goes.
void append(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::app);
    file << text;
}

}  // namespace

TEST(Follow, PutsWhatThePlayerMarksInTheGameIntoTheMenuAndTheGameRunsIt) {
    if (engineProgram().empty()) GTEST_SKIP() << "ioquake3-server is not installed (scripts/setup.sh tests installs it)";
    TempFolder folder;
    const std::string game = folder / "game";
    makeGameFolder(game);
    writeFile(folder / "menu.txt", menuFor("game/tv/tele.cfg"));
    auto server = std::make_unique<GameServer>(game);
    ASSERT_TRUE(server->started());
    BackgroundRun follow(folder.path(), {"--follow", server->logPath(), "--into", "menu.txt", "--map", "q3dm6"});
    ASSERT_TRUE(follow.watch.waitFor("Following "));

    // Marked and named in the game's console.
    server->type("echo TELEPORT MARKER : (10 20 30)");
    server->type("echo $$$ Red door");
    ASSERT_TRUE(follow.watch.waitFor("Red door (10 20 30) added to q3dm6: 2 points; in the game: exec tele.cfg\n"));
    // The same server runs the script and walks it: the new point's echo and teleport.
    server->type("exec tele.cfg");
    server->type("vstr *next_map");
    server->type("vstr *next_point");
    server->type("vstr *next_point");
    server->type("*goto_map");
    EXPECT_TRUE(server->waitForLog("The Camping Grounds\nHall\nRed door\n"));
    EXPECT_TRUE(server->waitForLog("\"*goto_map\" is:\"amtele 10 20 30 0^7\""));

    // The game started again: its log begins anew, and is followed from its start.
    server->quit();
    server = std::make_unique<GameServer>(game);
    ASSERT_TRUE(server->started());
    ASSERT_TRUE(follow.watch.waitFor("The log begins again"));
    server->type("echo TELEPORT MARKER : (-5 6 70)");
    server->type("echo $$$ Quad");
    ASSERT_TRUE(follow.watch.waitFor("Quad (-5 6 70) added to q3dm6: 3 points; in the game: exec tele.cfg\n"));
    server->type("exec tele.cfg");
    for (const char* key : {"vstr *next_map", "vstr *next_point", "vstr *next_point", "vstr *next_point", "*goto_map"})
        server->type(key);
    EXPECT_TRUE(server->waitForLog("Quad\n\"*goto_map\" is:\"amtele -5 6 70 0^7\""));

    const Outcome& ended = follow.stop();
    EXPECT_EQ(ended.status, 0) << ended.out << ended.err;
    EXPECT_NE(ended.out.find("Stopped following " + server->logPath() + ": 2 points put into map q3dm6; in the game's "
                             "console, type: exec tele.cfg\n"),
              std::string::npos)
        << ended.out;
    EXPECT_EQ(readFile(folder / "menu.txt"),
              "$ output = game/tv/tele.cfg\n" + requiredKeys + "$() maps = q3dm6\n"
              "{ q3dm6\n$ name = The Camping Grounds\n$() points = Hall ; 1 2 3 0\nRed door ; 10 20 30 0\n"
              "Quad ; -5 6 70 0\n}\n");
    const std::string full = std::filesystem::canonical(folder.path()).string();
    EXPECT_EQ(ended.summary, "Summary:\n  written: " + full + "/menu.txt\n  written: " + full +
                                 "/game/tv/tele.cfg\n  in the game's console, type: exec tele.cfg\n  0 warnings\n  0 errors\n");
}

TEST(Follow, ReadsTheLogAsTheGameWritesIt) {
    // A log the test writes as the game would: what was there before is
    // not read; a line comes in pieces; typed lines and chat lines name one
    // point; a burst of points is one edit; a file that replaces the log is
    // read from its start.
    TempFolder folder;
    writeFile(folder / "menu.txt", menuFor("tele.cfg"));
    const std::string log = folder / "qconsole.log";
    writeFile(log, "TELEPORT MARKER : (9 9 9)\n$$$ Before\n");
    BackgroundRun follow(folder.path(), {"--follow", "qconsole.log", "--into", "menu.txt", "--map", "q3dm6"});
    ASSERT_TRUE(follow.watch.waitFor("Following qconsole.log: each point marked in the game goes into map q3dm6 of "
                                     "menu.txt, and its script is written anew; Ctrl+C ends it\n"));
    append(log, "TELEPORT MARKER : (1 1 ");
    append(log, "1)\n]/say $$$ Blue do");
    append(log, "or\nVek: $$$ Blue door\n");
    ASSERT_TRUE(follow.watch.waitFor("Blue door (1 1 1) added to q3dm6: 2 points; in the game: exec tele.cfg\n"));
    // Three points written at once: one edit, one line each.
    append(log, "TELEPORT MARKER : (2 2 2)\n$$$ A\nTELEPORT MARKER : (3 3 3)\n$$$ B\nTELEPORT MARKER : (4 5 6)\n$$$ Hall\n");
    ASSERT_TRUE(follow.watch.waitFor("A (2 2 2) added to q3dm6: 4 points; in the game: exec tele.cfg\n"
                                     "B (3 3 3) added to q3dm6: 4 points; in the game: exec tele.cfg\n"
                                     "Hall (4 5 6) moved in q3dm6: 4 points; in the game: exec tele.cfg\n"));
    // Another file takes the log's name: read from its start.
    writeFile(folder / "new.log", "TELEPORT MARKER : (7 7 7)\n$$$ C\n");
    std::filesystem::rename(folder / "new.log", log);
    ASSERT_TRUE(follow.watch.waitFor("C (7 7 7) added to q3dm6: 5 points"));
    // The same log cut to nothing and written again.
    writeFile(log, "TELEPORT MARKER : (8 8 8)\n$$$ D\n");
    ASSERT_TRUE(follow.watch.waitFor("D (8 8 8) added to q3dm6: 6 points"));
    const Outcome& ended = follow.stop(SIGINT);
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_EQ(ended.out.find("Before"), std::string::npos);
    EXPECT_EQ(readFile(folder / "menu.txt").find("Before"), std::string::npos);
    EXPECT_NE(readFile(folder / "menu.txt").find("Hall ; 4 5 6 0\nBlue door ; 1 1 1 0\nA ; 2 2 2 0\nB ; 3 3 3 0\n"
                                                  "C ; 7 7 7 0\nD ; 8 8 8 0\n}\n"),
              std::string::npos)
        << readFile(folder / "menu.txt");
    EXPECT_NE(readFile(folder / "tele.cfg").find("amtele 8 8 8 0"), std::string::npos);
}

TEST(Follow, WaitsForALogNotThereYetAndSaysHowToSwitchItOn) {
    TempFolder folder;
    writeFile(folder / "menu.txt", menuFor("tele.cfg"));
    BackgroundRun follow(folder.path(), {"--follow", "qconsole.log", "--into", "menu.txt", "--map", "q3dm6"});
    ASSERT_TRUE(follow.watch.waitFor("Waiting for qconsole.log, which the game writes once its console log is on: type "
                                     "/seta logfile 2 in the game's console, once (the game keeps the setting)\n"));
    // A log that appears only now holds only what came later: read whole.
    writeFile(folder / "qconsole.log", "TELEPORT MARKER : (1 2 3)\n$$$ First\n");
    EXPECT_TRUE(follow.watch.waitFor("First (1 2 3) added to q3dm6: 2 points"));
    EXPECT_EQ(follow.stop().status, 0);
}

TEST(Follow, KeepsItsMemoryWhateverTheLogHolds) {
    // A gigabyte of history before the start is never read; from its start,
    // it is read a block at a time, and a line longer than a dump's reader
    // keeps is cut, with a warning.
    TempFolder folder;
    writeFile(folder / "menu.txt", menuFor("tele.cfg"));
    const std::string log = folder / "qconsole.log";
    writeFile(log, "");
    ASSERT_EQ(truncate(log.c_str(), 1L << 30), 0);  // a gigabyte of history
    Invocation limited;
#ifndef __SANITIZE_ADDRESS__  // its shadow memory needs an address space of its own
    limited.memoryLimitBytes = 256ul << 20;
#endif
    {
        BackgroundRun follow(folder.path(), {"--follow", "qconsole.log", "--into", "menu.txt", "--map", "q3dm6"}, limited);
        ASSERT_TRUE(follow.watch.waitFor("Following "));
        append(log, "TELEPORT MARKER : (1 2 3)\n$$$ After\n");
        EXPECT_TRUE(follow.watch.waitFor("After (1 2 3) added to q3dm6"));
        const Outcome& ended = follow.stop();
        EXPECT_EQ(ended.status, 0) << ended.err;
        EXPECT_LT(ended.peakKib, 64 * 1024);
    }
    // From the start: the gigabyte read through, in the memory of a block.
    writeFile(log, std::string(1u << 20, 'x') + "\nTELEPORT MARKER : (4 5 6)\n$$$ Long\n");
    BackgroundRun whole(folder.path(), {"--follow", "qconsole.log", "--from-start", "--into", "menu.txt", "--map", "q3dm6"},
                    limited);
    EXPECT_TRUE(whole.watch.waitFor("Long (4 5 6) added to q3dm6"));
    EXPECT_TRUE(whole.watch.waitFor("qconsole.log: warning: this line is longer than 262144 bytes"));
    EXPECT_EQ(whole.stop().status, 0);
}

TEST(Follow, AnIdleFollowTakesNoProcessorTime) {
    // Nothing comes for a while: the follow waits, it does not spin.
    TempFolder folder;
    writeFile(folder / "menu.txt", menuFor("tele.cfg"));
    writeFile(folder / "qconsole.log", "");
    BackgroundRun follow(folder.path(), {"--follow", "qconsole.log", "--into", "menu.txt", "--map", "q3dm6"});
    ASSERT_TRUE(follow.watch.waitFor("Following "));
    // Eight looks at the log, each after a wait, which gives up the
    // processor (a voluntary switch): a busy loop makes none, and takes a
    // core's whole time meanwhile.
    const int pid = follow.pid();
    const auto waits = [pid] {
        const std::string status = readFile("/proc/" + std::to_string(pid) + "/status");
        const std::size_t at = status.find("voluntary_ctxt_switches:");
        return at == std::string::npos ? 0L : std::atol(status.c_str() + at + 24);
    };
    const long before = waits();
    EXPECT_TRUE(waitUntil([&] { return waits() >= before + 8; }, std::chrono::seconds(60)));
    const Outcome& ended = follow.stop();
    EXPECT_EQ(ended.status, 0);
    EXPECT_LT(ended.cpuSeconds, 0.2);  // eight looks, about two seconds: a busy loop takes a core's two seconds
}

TEST(Follow, WithCheckSaysWhatEachPointWouldDoAndWritesNothing) {
    TempFolder folder;
    writeFile(folder / "menu.txt", menuFor("tele.cfg"));
    writeFile(folder / "qconsole.log", "");
    BackgroundRun follow(folder.path(), {"--follow", "qconsole.log", "--check", "--into", "menu.txt", "--map", "q3dm6"});
    ASSERT_TRUE(follow.watch.waitFor("Following qconsole.log: what each point marked in the game would change in map "
                                     "q3dm6 of menu.txt, and nothing is written"));
    append(folder / "qconsole.log", "TELEPORT MARKER : (1 2 3)\n$$$ Door\n");
    EXPECT_TRUE(follow.watch.waitFor("What --into would change in menu.txt, map q3dm6 (nothing is written):\n"
                                     "  after line 8, added: Door ; 1 2 3 0\n"));
    const Outcome& ended = follow.stop();
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(readFile(folder / "menu.txt"), menuFor("tele.cfg"));
    EXPECT_FALSE(pathExists(folder / "tele.cfg"));
}

TEST(Follow, RefusesWhatItCannotFollow) {
    TempFolder folder;
    writeFile(folder / "menu.txt", menuFor("tele.cfg"));
    const struct {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"--follow", "qconsole.log"},
         "telvorin: error: --follow puts the points marked in the game into a map of a source file: give --into SOURCE "
         "and --map MAP too\n"},
        {{"--follow", "qconsole.log", "--into", "menu.txt", "--map", "q3dm6", "menu.txt"},
         "telvorin: error: --follow reads the log it follows and no file besides: menu.txt goes without it\n"},
        {{"--from-start", "menu.txt"},
         "telvorin: error: --from-start reads the log --follow follows from its start: it goes with --follow only\n"},
        {{"--follow", "qconsole.log", "--into", "none.txt", "--map", "q3dm6"},
         "none.txt: error: cannot open the file: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = runIn(folder.path(), c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
    }
}

TEST(Follow, AFollowKilledAtAnyMomentLeavesEachFileOldOrNew) {
    // SIGKILL at the n-th write or rename of a follow that puts a burst of
    // points in: the source and the script are each whole, old or new.
    const std::string strace = findProgram("strace");
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's leak check cannot run under strace";
#endif
    if (strace.empty()) GTEST_SKIP() << "strace is not installed (scripts/setup.sh tests installs it)";
    const std::string menu = menuFor("tele.cfg");
    int stopped = 0;
    for (const char* call : {"write", "rename"}) {
        bool ended = false;
        for (int n = 1; !ended && n < 40; ++n) {
            SCOPED_TRACE(std::string(call) + " " + std::to_string(n));
            TempFolder folder;
            writeFile(folder / "menu.txt", menu);
            writeFile(folder / "qconsole.log", "TELEPORT MARKER : (1 1 1)\n$$$ A\nTELEPORT MARKER : (2 2 2)\n$$$ B\n");
            Invocation invocation;
            invocation.wrapper = {strace, "-f", "-qq", "-o", "/dev/null", "-e", std::string("trace=") + call, "-e",
                                  std::string("inject=") + call + ":signal=SIGKILL:when=" + std::to_string(n)};
            BackgroundRun follow(folder.path(), {"--follow", "qconsole.log", "--from-start", "--into", "menu.txt", "--map",
                                             "q3dm6"},
                             invocation);
            // Killed part-way, or done with its one edit.
            const bool edited = follow.watch.waitFor("B (2 2 2) added to q3dm6");
            const Outcome& outcome = follow.stop();
            ended = edited && outcome.signal != SIGKILL;
            stopped += outcome.signal == SIGKILL ? 1 : 0;
            const std::string source = readFile(folder / "menu.txt");
            EXPECT_TRUE(source == menu || source.find("Hall ; 1 2 3 0\nA ; 1 1 1 0\nB ; 2 2 2 0\n}\n") != std::string::npos)
                << source;
            const std::string script = readFile(folder / "tele.cfg");
            EXPECT_TRUE(script == "<missing>" || script.find("amtele 2 2 2 0") != std::string::npos) << script;
        }
    }
    EXPECT_GT(stopped, 0);
}

TEST(Follow, TwoFollowsOfOneSourceBothPutEachPointInOnce) {
    // Decided: both work. Each edit takes the folder's lock and reads the
    // source anew; the second finds the point at its place already.
    TempFolder folder;
    writeFile(folder / "menu.txt", menuFor("tele.cfg"));
    writeFile(folder / "qconsole.log", "");
    BackgroundRun first(folder.path(), {"--follow", "qconsole.log", "--into", "menu.txt", "--map", "q3dm6"});
    BackgroundRun second(folder.path(), {"--follow", "qconsole.log", "--into", "menu.txt", "--map", "q3dm6"});
    ASSERT_TRUE(first.watch.waitFor("Following "));
    ASSERT_TRUE(second.watch.waitFor("Following "));
    append(folder / "qconsole.log", "TELEPORT MARKER : (1 2 3)\n$$$ Door\n");
    EXPECT_TRUE(first.watch.waitFor("Door (1 2 3) "));
    EXPECT_TRUE(second.watch.waitFor("Door (1 2 3) "));
    EXPECT_EQ(first.stop().status, 0);
    EXPECT_EQ(second.stop().status, 0);
    const std::string source = readFile(folder / "menu.txt");
    EXPECT_EQ(source.find("Door ; 1 2 3 0"), source.rfind("Door ; 1 2 3 0"));
    EXPECT_NE(source.find("Door ; 1 2 3 0"), std::string::npos);
}

TEST(Follow, QInATerminalEndsItBetweenTwoEdits) {
    TempFolder folder;
    writeFile(folder / "menu.txt", menuFor("tele.cfg"));
    writeFile(folder / "qconsole.log", "");
    TerminalRun run(folder.path(), {"--follow", "qconsole.log", "--into", "menu.txt", "--map", "q3dm6"});
    ASSERT_TRUE(run.waitFor("; q ends it"));
    append(folder / "qconsole.log", "TELEPORT MARKER : (1 2 3)\n$$$ Door\n");
    ASSERT_TRUE(run.waitFor("Door (1 2 3) added to q3dm6"));
    run.type("q");
    ASSERT_TRUE(run.waitFor("Stopped following qconsole.log: 1 point put into map q3dm6; in the game's console, type: "
                            "exec tele.cfg"));
    ASSERT_TRUE(run.waitFor("Summary:"));
    const int status = run.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(run.restored());
}
