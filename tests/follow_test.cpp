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
#include <sstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/fixtures.h"
#include "tests/game_server.h"
#include "tests/process.h"
#include "toolkit/line_reader.h"
#include "tests/terminal_run.h"

namespace {

// A menu of one map whose script goes into the server's folder of scripts,
// without random suffixes, so that the test can name its variables.
std::string menuFor(const std::string& output) {
    return "$ output = " + output + "\n" + requiredKeys +
           "$() maps = q3dm6\n{ q3dm6\n$ name = The Camping Grounds\n$() points = Hall ; 1 2 3 0\n}\n";
}

void append(const std::string& path, const std::string& text) { appendFile(path, text); }

}  // namespace

TEST(Follow, PutsWhatThePlayerMarksInTheGameIntoTheMenuAndTheGameRunsIt) {
    if (engineProgram().empty()) GTEST_SKIP() << "ioquake3-server is not installed (scripts/setup.sh tests installs it)";
    TempFolder folder;
    const std::string game = folder / "game";
    makeGameFolder(game);
    // A relative output lies beside the log, in the game's folder of scripts.
    writeFile(folder / "menu.txt", menuFor("tele.cfg"));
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
              "$ output = tele.cfg\n" + requiredKeys + "$() maps = q3dm6\n"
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
                                     "Hall moved in q3dm6 from 1 2 3 to 4 5 6: 4 points; in the game: exec tele.cfg\n"));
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
    ASSERT_EQ(truncate(log.c_str(), (1L << 30) - 1), 0);  // a gigabyte of history, its last line ended
    append(log, "\n");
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
#ifndef __SANITIZE_ADDRESS__  // its shadow memory is no memory of the follow's
        EXPECT_LT(ended.peakKib, 64 * 1024);
#endif
    }
    // From the start: the gigabyte read through, in the memory of a block.
    writeFile(log, std::string(1u << 20, 'x') + "\nTELEPORT MARKER : (4 5 6)\n$$$ Long\n");
    BackgroundRun whole(folder.path(), {"--follow", "qconsole.log", "--from-start", "--into", "menu.txt", "--map", "q3dm6"},
                    limited);
    EXPECT_TRUE(whole.watch.waitFor("Long (4 5 6) added to q3dm6"));
    EXPECT_TRUE(whole.watch.waitFor("qconsole.log:1: warning: this line is longer than 262144 bytes"));
    EXPECT_EQ(whole.stop().status, 0);
}

TEST(Follow, ALineThatFillsTheReadersRoomIsWhole) {
    // As in a dump: a line of exactly as many bytes as the follow keeps is
    // whole, its name found, and no warning; a byte more is cut.
    const std::size_t room = LineReader::defaultBufferSize;
    const std::string name = "$$$ Fits";
    TempFolder folder;
    writeFile(folder / "menu.txt", menuFor("tele.cfg"));
    writeFile(folder / "qconsole.log", "");
    BackgroundRun follow(folder.path(), {"--follow", "qconsole.log", "--into", "menu.txt", "--map", "q3dm6"});
    ASSERT_TRUE(follow.watch.waitFor("Following "));
    appendFile(folder / "qconsole.log", "TELEPORT MARKER : (1 2 3)\n" + std::string(room - name.size(), 'x') + name + "\n" +
                                            std::string(room + 1, 'y') + "\nTELEPORT MARKER : (4 5 6)\n$$$ After\n");
    EXPECT_TRUE(follow.watch.waitFor("After (4 5 6) added to q3dm6"));
    const Outcome ended = follow.stop();
    EXPECT_NE(ended.out.find("Fits (1 2 3) added to q3dm6"), std::string::npos) << ended.out;
    EXPECT_EQ(ended.err.find("qconsole.log:2: warning"), std::string::npos) << ended.err;
    EXPECT_NE(ended.err.find("qconsole.log:3: warning: this line is longer than " + std::to_string(room) + " bytes"),
              std::string::npos)
        << ended.err;
}

TEST(Follow, AnIdleFollowWaitsForTheSystemToTellItOfAChange) {
    // Nothing comes: the follow sleeps in poll() on the system's notice of a
    // change (inotify), two seconds at a time at the most (its third
    // argument, 2000 ms), not in a loop of its own.
    TempFolder folder;
    writeFile(folder / "menu.txt", menuFor("tele.cfg"));
    writeFile(folder / "qconsole.log", "");
    BackgroundRun follow(folder.path(), {"--follow", "qconsole.log", "--into", "menu.txt", "--map", "q3dm6"});
    ASSERT_TRUE(follow.watch.waitFor("Following "));
    const std::string syscall = "/proc/" + std::to_string(follow.pid()) + "/syscall";
    // poll is system call 7 on x86-64; its third argument the time it waits.
    EXPECT_TRUE(waitUntil([&] { return readFile(syscall).rfind("7 ", 0) == 0; })) << readFile(syscall);
    std::istringstream words(readFile(syscall));
    std::string number, fds, count, limit;
    words >> number >> fds >> count >> limit;
    EXPECT_EQ(limit, "0x7d0");
    // A mark wakes it at once, with no look of its own.
    append(folder / "qconsole.log", "TELEPORT MARKER : (1 2 3)\n$$$ Door\n");
    EXPECT_TRUE(follow.watch.waitFor("Door (1 2 3) added to q3dm6"));
    const Outcome& ended = follow.stop();
    EXPECT_EQ(ended.status, 0);
    EXPECT_LT(ended.cpuSeconds, 0.2);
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
         "telvorin: error: --follow puts the points marked in the game into a source file: give --into SOURCE too (and "
         "--map MAP for a map of your choice)\n"},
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
    const Outcome& firstEnded = first.stop();
    EXPECT_EQ(firstEnded.status, 0) << firstEnded.out << firstEnded.err;
    const Outcome& secondEnded = second.stop();
    EXPECT_EQ(secondEnded.status, 0) << secondEnded.out << secondEnded.err;
    const std::string source = readFile(folder / "menu.txt");
    EXPECT_EQ(source.find("Door ; 1 2 3 0"), source.rfind("Door ; 1 2 3 0"));
    EXPECT_NE(source.find("Door ; 1 2 3 0"), std::string::npos);
    // Two follows, each of its own map, in bursts: once both are idle the
    // script holds every point of both (each edit and its script are one
    // turn of the source's folder).
    TempFolder two;
    writeFile(two / "menu.txt", menuFor("tele.cfg") + "$() maps = q3dm6\nq3dm7\n");
    writeFile(two / "one.log", "");
    writeFile(two / "two.log", "");
    BackgroundRun six(two.path(), {"--follow", "one.log", "--into", "menu.txt", "--map", "q3dm6"});
    BackgroundRun seven(two.path(), {"--follow", "two.log", "--into", "menu.txt", "--map", "q3dm7"});
    ASSERT_TRUE(six.watch.waitFor("Following "));
    ASSERT_TRUE(seven.watch.waitFor("Following "));
    std::string burstSix, burstSeven;
    for (int i = 0; i < 40; ++i) {
        burstSix += "TELEPORT MARKER : (" + std::to_string(i) + " 6 6)\n$$$ six" + std::to_string(i) + "\n";
        burstSeven += "TELEPORT MARKER : (" + std::to_string(i) + " 7 7)\n$$$ seven" + std::to_string(i) + "\n";
    }
    append(two / "one.log", burstSix);
    append(two / "two.log", burstSeven);
    EXPECT_TRUE(six.watch.waitFor("six39 (39 6 6) added"));
    EXPECT_TRUE(seven.watch.waitFor("seven39 (39 7 7) added"));
    six.stop();
    seven.stop();
    const std::string script = readFile(two / "tele.cfg");
    EXPECT_NE(script.find("amtele 39 6 6 0"), std::string::npos);
    EXPECT_NE(script.find("amtele 39 7 7 0"), std::string::npos);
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

namespace {

// A follow of qconsole.log into menu.txt (menuFor: one map, q3dm6, with one
// point, Hall), in a folder of its own, started with `more` besides.
struct Followed {
    TempFolder folder;
    std::string log = folder / "qconsole.log";
    std::unique_ptr<BackgroundRun> run;
    explicit Followed(std::vector<std::string> more = {"--map", "q3dm6"}, const std::string& menu = menuFor("tele.cfg"),
                      const std::string& history = "") {
        writeFile(folder / "menu.txt", menu);
        writeFile(log, history);
        std::vector<std::string> arguments = {"--follow", "qconsole.log", "--into", "menu.txt"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        run = std::make_unique<BackgroundRun>(folder.path(), arguments);
        EXPECT_TRUE(run->watch.waitFor("Following "));
    }
    bool waitFor(const std::string& text) { return run->watch.waitFor(text); }
    void mark(const std::string& place, const std::string& name) {
        append(log, "TELEPORT MARKER : (" + place + ")\n$$$ " + name + "\n");
    }
    std::string source() const { return readFile(folder / "menu.txt"); }
};

}  // namespace

TEST(Follow, APointThatCannotGoInYetWaitsNamedAndGoesInOnceItCan) {
    // The source moved away while three points are marked: each waits, said
    // once, and all go in when it is back; the script follows.
    Followed follow;
    std::filesystem::rename(follow.folder / "menu.txt", follow.folder / "menu.bak");
    follow.mark("1 1 1", "A");
    follow.mark("2 2 2", "B");
    follow.mark("3 3 3", "C");
    EXPECT_TRUE(follow.waitFor("C (3 3 3) waits: cannot open the file: No such file or directory; it goes in as soon as it can\n"));
    std::filesystem::rename(follow.folder / "menu.bak", follow.folder / "menu.txt");
    EXPECT_TRUE(follow.waitFor("A (1 1 1) added to q3dm6: 4 points; in the game: exec tele.cfg\n"
                               "B (2 2 2) added to q3dm6: 4 points; in the game: exec tele.cfg\n"
                               "C (3 3 3) added to q3dm6: 4 points; in the game: exec tele.cfg\n"));
    // A map in other letters than the file's waits too, till the file names it so.
    const Outcome& ended = follow.run->stop();
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_NE(follow.source().find("Hall ; 1 2 3 0\nA ; 1 1 1 0\nB ; 2 2 2 0\nC ; 3 3 3 0\n"), std::string::npos);
    EXPECT_NE(readFile(follow.folder / "tele.cfg").find("amtele 3 3 3 0"), std::string::npos);
    EXPECT_NE(ended.out.find("Stopped following qconsole.log: 3 points put into map q3dm6"), std::string::npos);
}

TEST(Follow, APointStillWaitingAtTheEndIsNamedAndTheStatusSaysSo) {
    // A --map in other letters than the file's: the points wait for the file
    // to name the map so, and are named at the end if it never does.
    Followed follow({"--map", "Q3DM6"});
    follow.mark("1 1 1", "A");
    EXPECT_TRUE(follow.waitFor("A (1 1 1) waits: the map \"Q3DM6\" differs from the map \"q3dm6\" of the source file in "
                               "letter case only"));
    const Outcome& ended = follow.run->stop(SIGINT);
    EXPECT_EQ(ended.status, 1);
    EXPECT_NE(ended.err.find("qconsole.log:2: error: the point \"A\" (1 1 1 0) marked here is not in the source file, "
                             "because the map \"Q3DM6\" differs"),
              std::string::npos)
        << ended.err;
    EXPECT_NE(ended.summary.find("  1 error:\n    qconsole.log:2: the point \"A\" (1 1 1 0) marked here"), std::string::npos)
        << ended.summary;
    EXPECT_EQ(follow.source(), menuFor("tele.cfg"));
}

TEST(Follow, APointThatCanNeverGoInCostsOnlyItself) {
    // A marker cut short between two good points, in one write: A and C go
    // in; Bad is refused, named with its line. And a label the file would
    // read as two lines, with --from-start, the whole log one burst.
    Followed follow;
    append(follow.log, "TELEPORT MARKER : (1 1 1)\n$$$ A\nTELEPORT MARKER : (3\n$$$ Bad\nTELEPORT MARKER : (3 3 3)\n$$$ C\n");
    EXPECT_TRUE(follow.waitFor("C (3 3 3) added to q3dm6: 3 points"));
    const Outcome& ended = follow.run->stop();
    EXPECT_NE(ended.err.find("qconsole.log:4: error: the point \"Bad\" has no place the game can teleport to"),
              std::string::npos)
        << ended.err;
    EXPECT_EQ(ended.status, 1);
    EXPECT_NE(follow.source().find("Hall ; 1 2 3 0\nA ; 1 1 1 0\nC ; 3 3 3 0\n}"), std::string::npos);

    TempFolder folder;
    writeFile(folder / "menu.txt", "# CR = ||\n" + menuFor("tele.cfg"));
    writeFile(folder / "qconsole.log", "TELEPORT MARKER : (1 1 1)\n$$$ A\nTELEPORT MARKER : (2 2 2)\n$$$ two||lines\n"
                                       "TELEPORT MARKER : (3 3 3)\n$$$ C\n");
    BackgroundRun whole(folder.path(), {"--follow", "qconsole.log", "--from-start", "--into", "menu.txt", "--map", "q3dm6"});
    EXPECT_TRUE(whole.watch.waitFor("C (3 3 3) added to q3dm6: 3 points"));
    const Outcome& wholeEnded = whole.stop();
    EXPECT_NE(wholeEnded.err.find("qconsole.log:4: error: the point \"two||lines\" (2 2 2) cannot be put into the source "
                                  "file, so it is left out and the others go in"),
              std::string::npos)
        << wholeEnded.err;
    EXPECT_NE(readFile(folder / "menu.txt").find("A ; 1 1 1 0\nC ; 3 3 3 0\n}"), std::string::npos);
}

TEST(Follow, AStopReadsTheLogToItsEndFirst) {
    // A point the log holds when the follow is asked to stop goes in before
    // it ends: SIGTERM, SIGINT and SIGHUP alike, sent with no wait at all.
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(number);
        Followed follow;
        follow.mark("5 5 5", "Last");
        const Outcome& ended = follow.run->stop(number);
        EXPECT_EQ(ended.status, 0) << ended.err;
        EXPECT_NE(follow.source().find("Last ; 5 5 5 0"), std::string::npos);
        EXPECT_NE(ended.out.find("Last (5 5 5) added to q3dm6: 2 points"), std::string::npos) << ended.out;
        EXPECT_NE(ended.out.find("Stopped following qconsole.log: 1 point put into map q3dm6"), std::string::npos);
    }
}

TEST(Follow, ALogRotatedAwayIsReadToItsEndBeforeTheNewOne) {
    // Old, written just before the log is moved, removed or its link
    // replaced, is read from the old file before the new file is followed.
    const struct {
        const char* what;
        std::function<void(const TempFolder&)> rotate;
    } cases[] = {
        {"renamed", [](const TempFolder& folder) {
             std::filesystem::rename(folder / "qconsole.log", folder / "qconsole.log.1");
             writeFile(folder / "qconsole.log", "x\n");
         }},
        {"removed", [](const TempFolder& folder) {
             std::filesystem::remove(folder / "qconsole.log");
             writeFile(folder / "qconsole.log", "x\n");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Followed follow;
        // Held: the follow reads nothing while the test writes and rotates.
        const int pid = follow.run->pid();
        kill(pid, SIGSTOP);
        follow.mark("1 1 1", "Old");
        c.rotate(follow.folder);
        append(follow.log, "TELEPORT MARKER : (2 2 2)\n$$$ New\n");
        kill(pid, SIGCONT);
        EXPECT_TRUE(follow.waitFor("New (2 2 2) added to q3dm6"));
        const Outcome& ended = follow.run->stop();
        EXPECT_NE(follow.source().find("Old ; 1 1 1 0"), std::string::npos) << ended.out;
        EXPECT_NE(follow.source().find("New ; 2 2 2 0"), std::string::npos) << ended.out;
    }
    {
        // The log's last line cut short by the game's restart ends there:
        // the first line of the log begun anew is not joined to it.
        Followed follow;
        const int pid = follow.run->pid();
        kill(pid, SIGSTOP);
        follow.mark("1 1 1", "Old");
        append(follow.log, "$$$ Cut");
        kill(pid, SIGCONT);
        EXPECT_TRUE(follow.waitFor("Old (1 1 1) added to q3dm6"));
        // The game starts anew: the same file, from empty (written at once,
        // shorter than it was).
        writeFile(follow.folder / "qconsole.log", "short\nTELEPORT MARKER : (2 2 2)\n$$$ New\n");
        EXPECT_TRUE(follow.waitFor("New (2 2 2) added to q3dm6"));
        const Outcome& ended = follow.run->stop();
        EXPECT_EQ(follow.source().find("Cutshort"), std::string::npos) << follow.source();
        EXPECT_EQ(ended.out.find("Cutshort"), std::string::npos) << ended.out;
        EXPECT_EQ(ended.err, "");
        EXPECT_NE(follow.source().find("Old ; 1 1 1 0"), std::string::npos) << ended.out;
    }
    // A link to the log, replaced by a link to another file.
    TempFolder folder;
    writeFile(folder / "menu.txt", menuFor("tele.cfg"));
    writeFile(folder / "one.log", "");
    std::filesystem::create_symlink("one.log", folder / "qconsole.log");
    BackgroundRun run(folder.path(), {"--follow", "qconsole.log", "--into", "menu.txt", "--map", "q3dm6"});
    ASSERT_TRUE(run.watch.waitFor("Following "));
    kill(run.pid(), SIGSTOP);
    append(folder / "one.log", "TELEPORT MARKER : (1 1 1)\n$$$ Old\n");
    writeFile(folder / "two.log", "TELEPORT MARKER : (2 2 2)\n$$$ New\n");
    std::filesystem::rename(folder / "qconsole.log", folder / "old-link");
    std::filesystem::create_symlink("two.log", folder / "qconsole.log");
    kill(run.pid(), SIGCONT);
    EXPECT_TRUE(run.watch.waitFor("New (2 2 2) added to q3dm6"));
    run.stop();
    EXPECT_NE(readFile(folder / "menu.txt").find("Old ; 1 1 1 0"), std::string::npos);
}

TEST(Follow, AnEditorSavingTheSourceInPlaceIsWaitedFor) {
    // An editor that truncates the source and writes it again, held by
    // strace after its first write: the source is half there. The point
    // waits; once the editor is done, it goes into the editor's whole file.
    const std::string strace = straceForTests();
    if (strace.empty()) GTEST_SKIP() << "strace is not installed, or the build is sanitized";
    Followed follow;
    const std::string first = menuFor("tele.cfg").substr(0, 60);
    const std::string rest = menuFor("tele.cfg").substr(60) + "// saved by the editor\n";
    const pid_t editor = fork();
    if (editor == 0) {
        setpgid(0, 0);
        if (chdir(follow.folder.path().c_str()) != 0) _exit(127);
        execl(strace.c_str(), strace.c_str(), "-f", "-qq", "-o", "/dev/null", "-e", "trace=write", "-e",
              "inject=write:signal=SIGSTOP:when=1", "sh", "-c",
              "exec 3>menu.txt; printf '%s' \"$1\" >&3; printf '%s' \"$2\" >&3; exec 3>&-", "sh", first.c_str(),
              rest.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_TRUE(waitUntil([&] { return follow.source() == first; }));
    follow.mark("7 7 7", "Door");
    EXPECT_TRUE(follow.waitFor("Door (7 7 7) waits: another program is writing menu.txt (an editor that saves it in "
                               "place), so the points wait until it is done"));
    kill(-editor, SIGCONT);
    int status = 0;
    waitpid(editor, &status, 0);
    EXPECT_TRUE(follow.waitFor("Door (7 7 7) added to q3dm6: 2 points"));
    follow.run->stop();
    EXPECT_NE(follow.source().find("Hall ; 1 2 3 0\nDoor ; 7 7 7 0\n}\n// saved by the editor\n"), std::string::npos)
        << follow.source();
}

TEST(Follow, AnotherRunOnTheSourceThroughALinkIsWaitedFor) {
    // The source's folder reached through a link: an --into run held while
    // it has the folder's turn keeps the follow's point waiting; both end up
    // in the source, neither written over.
    const std::vector<std::string> held = stopAfterCall("flock", 2);
    if (held.empty()) GTEST_SKIP() << "strace is not installed, or the build is sanitized";
    TempFolder folder;
    std::filesystem::create_directories(folder / "real");
    std::filesystem::create_directories(folder / "dumps");
    std::filesystem::create_directory_symlink("real", folder / "link");
    writeFile(folder / "real/menu.txt", menuFor("tele.cfg"));
    writeFile(folder / "qconsole.log", "");
    writeFile(folder / "dumps/condump.txt", "TELEPORT MARKER : (8 8 8)\n$$$ FromDump\n");
    BackgroundRun follow(folder.path(), {"--follow", "qconsole.log", "--into", "link/menu.txt", "--map", "q3dm6"});
    ASSERT_TRUE(follow.watch.waitFor("Following "));
    Invocation invocation;
    invocation.wrapper = held;
    BackgroundRun into(folder.path(), {"--batch", "dumps/condump.txt", "--into", "real/menu.txt", "--map", "q3dm6"},
                       invocation);
    // Held once it has the source folder's lock (its second flock).
    ASSERT_TRUE(waitUntil([&] { return readFile("/proc/" + std::to_string(into.pid()) + "/status").find("State:\tT") != std::string::npos ||
                                       readFile(folder / "dumps/condump_extract.txt") != "<missing>"; }));
    appendFile(folder / "qconsole.log", "TELEPORT MARKER : (1 1 1)\n$$$ FromFollow\n");
    EXPECT_TRUE(follow.watch.waitFor("FromFollow (1 1 1) waits: another run writes beside link/menu.txt now"));
    EXPECT_TRUE(into.watch.release());
    EXPECT_TRUE(follow.watch.waitFor("FromFollow (1 1 1) added to q3dm6: 3 points"));
    follow.stop();
    const std::string source = readFile(folder / "real/menu.txt");
    EXPECT_NE(source.find("FromDump ; 8 8 8 0"), std::string::npos) << source;
    EXPECT_NE(source.find("FromFollow ; 1 1 1 0"), std::string::npos) << source;
}

TEST(Follow, SaysWhatHappenedAndNothingElse) {
    // Line numbers are the log file's, also from its end; a name whose
    // marker the follow never read is no point; five marks of a point at its
    // place change nothing and are not counted; a source with an error gets
    // its points, says per point that the script is not written, and writes
    // it once the player mends the source; a transcript line without its
    // line feed ends before the next.
    const std::string broken = "$ output = tele.cfg\n$ key_next_map = F5\n$ key_next_point = F7\n% no_popup = 1\n"
                               "% terminate = 1\n$() maps = q3dm6\n{ q3dm6\n$() points = Hall ; 1 2 3 0\n}\n";
    Followed follow({"--map", "q3dm6"}, broken, "line 1\nline 2\nTELEPORT MARKER : (9 9 9)\n");
    EXPECT_TRUE(follow.waitFor("ERROR : No teleportation key (key_go) has been defined ! It doesn't make any sense."));
    append(follow.log, "$$$ Late\n");  // line 4: its marker came before the follow
    EXPECT_TRUE(follow.waitFor("qconsole.log:4: error: the point \"Late\" is named before any marker line"));
    for (int i = 0; i < 5; ++i) follow.mark("1 2 3", "Hall");
    follow.mark("4 4 4", "Door");
    EXPECT_TRUE(follow.waitFor("Hall (1 2 3) is at its place in q3dm6"));
    EXPECT_TRUE(follow.waitFor("Door (4 4 4) added to q3dm6: 2 points; its script is not written: menu.txt has 1 error "
                               "(see above)\n"));
    EXPECT_FALSE(pathExists(follow.folder / "tele.cfg"));
    // Mended: the script follows the source, without a mark.
    writeFile(follow.folder / "menu.txt", "$ key_go = F9\n" + follow.source());
    EXPECT_TRUE(follow.waitFor("menu.txt changed: its script is written anew; in the game: exec tele.cfg\n"));
    EXPECT_NE(readFile(follow.folder / "tele.cfg").find("amtele 4 4 4 0"), std::string::npos);
    const Outcome& ended = follow.run->stop();
    EXPECT_EQ(ended.out.rfind("ERROR : No teleportation key (key_go) has been defined ! It doesn't make any sense.\n"
                              "Following qconsole.log: ",
                              0),
              0u)
        << ended.out;
    EXPECT_NE(ended.out.find("Stopped following qconsole.log: 1 point put into map q3dm6"), std::string::npos) << ended.out;
    // The summary speaks of the source as it is now: its error is gone.
    EXPECT_EQ(ended.summary.find("key_go setting"), std::string::npos) << ended.summary;
    EXPECT_NE(ended.summary.find("  1 error:\n    qconsole.log:4: the point \"Late\""), std::string::npos) << ended.summary;
}

TEST(Follow, RefusesALogThatCanNeverGrow) {
    TempFolder folder;
    writeFile(folder / "menu.txt", menuFor("tele.cfg"));
    ASSERT_EQ(mkfifo((folder / "fifo.log").c_str(), 0600), 0);
    const struct {
        const char* log;
        std::string err;
    } cases[] = {
        {"fifo.log", "fifo.log: error: fifo.log is a FIFO, a socket or a device, not the game's console log"},
        {"/dev/null", "/dev/null: error: /dev/null is a FIFO, a socket or a device, not the game's console log"},
        {".", ".: error: . is a folder, not the game's console log"},
        {"none/qconsole.log", "none/qconsole.log: error: the folder none/ does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        const Outcome run = runIn(folder.path(), {"--follow", c.log, "--into", "menu.txt", "--map", "q3dm6"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
    }
}

TEST(Follow, InTheBackgroundItLeavesTheTerminalAlone) {
    // Started with "&" in a shell: it takes no keys, never stops for the
    // terminal, and leaves its settings as they were.
    TempFolder folder;
    writeFile(folder / "menu.txt", menuFor("tele.cfg"));
    writeFile(folder / "qconsole.log", "");
    TerminalRun run(folder.path(), {"--follow", "qconsole.log", "--into", "menu.txt", "--map", "q3dm6"}, false, true);
    ASSERT_TRUE(run.waitFor("; Ctrl+C ends it"));
    append(folder / "qconsole.log", "TELEPORT MARKER : (1 2 3)\n$$$ Door\n");
    ASSERT_TRUE(run.waitFor("Door (1 2 3) "));
    run.signal(SIGTERM);
    ASSERT_TRUE(run.waitFor("Stopped following"));
    const int status = run.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(run.restored());
}

TEST(Follow, AManyTimesMarkedPointKeepsItsMemory) {
    // 200 000 marks of one point, each at a new place: one line of the
    // source changes each time, and memory stays that of the source.
    TempFolder folder;
    writeFile(folder / "menu.txt", menuFor("tele.cfg"));
    std::string log;
    for (int i = 0; i < 200000; ++i)
        log += "TELEPORT MARKER : (" + std::to_string(i) + " 0 0)\n$$$ Hall\n";
    writeFile(folder / "qconsole.log", log);
    Invocation limited;
#ifndef __SANITIZE_ADDRESS__
    limited.memoryLimitBytes = 256ul << 20;
#endif
    BackgroundRun run(folder.path(), {"--follow", "qconsole.log", "--from-start", "--into", "menu.txt", "--map", "q3dm6"},
                      limited);
    EXPECT_TRUE(run.watch.waitFor(" to 199999 0 0: 1 point; in the game: exec tele.cfg\n"));
    [[maybe_unused]] const Outcome& ended = run.stop();  // its memory, where no sanitizer adds its own
    EXPECT_NE(readFile(folder / "menu.txt").find("Hall ; 199999 0 0 0"), std::string::npos);
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(ended.peakKib, 48 * 1024);
#endif
}

TEST(Follow, WithHangUpsIgnoredItOutlivesItsTerminalWithoutCost) {
    // "trap '' HUP", then the terminal closed: the keys are gone, and the
    // follow goes on, asleep until the log changes, taking points in.
    TempFolder folder;
    writeFile(folder / "menu.txt", menuFor("tele.cfg"));
    writeFile(folder / "qconsole.log", "");
    TerminalRun run(folder.path(), {"--follow", "qconsole.log", "--into", "menu.txt", "--map", "q3dm6"}, false, false, true);
    ASSERT_TRUE(run.waitFor("; q ends it"));
    run.hangUp();
    const std::string syscall = "/proc/" + std::to_string(run.pid()) + "/syscall";
    // Asleep in poll() with its two seconds, not reading a terminal that is gone.
    EXPECT_TRUE(waitUntil([&] { return readFile(syscall).rfind("7 ", 0) == 0 && readFile(syscall).find(" 0x7d0 ") != std::string::npos; }))
        << readFile(syscall);
    append(folder / "qconsole.log", "TELEPORT MARKER : (1 2 3)\n$$$ Door\n");
    EXPECT_TRUE(waitUntil([&] { return readFile(folder / "menu.txt").find("Door ; 1 2 3 0") != std::string::npos; }));
    const std::string stat = readFile("/proc/" + std::to_string(run.pid()) + "/stat");
    run.signal(SIGTERM);
    const int status = run.wait();
    EXPECT_TRUE(WIFEXITED(status)) << status;
    // Its processor time: user and system ticks, fields 14 and 15.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14) ticks += std::atol(field.c_str());
    EXPECT_LT(ticks, 50);
}

TEST(Follow, AnEveningWithTheGameOnRealMaps) {
    // OpenArena's dedicated server, on a real map: the follow learns the map
    // from the server's log, puts each point into it, follows a map change,
    // writes the script where the server's exec finds it; a name alone adds
    // nothing, a point marked again says both places, "$$$ -" takes it back.
    if (!openArenaInstalled()) GTEST_SKIP() << "openarena-server is not installed (scripts/setup.sh game installs it)";
    TempFolder folder;
    const std::string home = folder / "home";
    std::filesystem::create_directories(home + "/baseoa");
    writeFile(folder / "menu.txt", "$ output = tele.cfg\n" + requiredKeys +
                                       "$() maps = oa_dm1\n{ oa_dm1\n$ name = Aggressor\n$() points = Hall ; 1 2 3 0\n}\n");
    GameServer server(home, true);
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(server.waitForLog("Server: oa_dm1\n"));
    BackgroundRun follow(folder.path(), {"--follow", server.logPath(), "--into", "menu.txt"});
    ASSERT_TRUE(follow.watch.waitFor("Following " + server.logPath() + ": each point marked in the game goes into "
                                     "menu.txt, in the map the game is on (oa_dm1 now), and its script is written anew"));
    ASSERT_TRUE(follow.watch.waitFor("The script goes to " + std::filesystem::canonical(home).string() +
                                     "/baseoa/tele.cfg, beside the game's log, where the game's exec finds it"));
    server.type("echo TELEPORT MARKER : (10 20 30)");
    server.type("echo $$$ Red door");
    ASSERT_TRUE(follow.watch.waitFor("Red door (10 20 30) added to oa_dm1: 2 points; in the game: exec tele.cfg\n"));
    // The game's own exec finds the script, and runs it.
    server.type("exec tele.cfg");
    EXPECT_TRUE(server.waitForLog("execing tele.cfg"));
    // Another map: the points go into it, a map the source did not have.
    server.type("map oa_dm4");
    ASSERT_TRUE(follow.watch.waitFor("The game is on oa_dm4 now: points go into map oa_dm4\n"));
    server.type("echo TELEPORT MARKER : (1 2 3)");
    server.type("echo $$$ Blue");
    ASSERT_TRUE(follow.watch.waitFor("Blue (1 2 3) added to oa_dm4: 1 point; in the game: exec tele.cfg\n"));
    server.type("echo $$$");
    ASSERT_TRUE(follow.watch.waitFor("warning: this naming instruction names nothing after \"$$$\", so it adds no point"));
    server.type("echo TELEPORT MARKER : (4 5 6)");
    server.type("echo $$$ Blue");
    ASSERT_TRUE(follow.watch.waitFor("Blue moved in oa_dm4 from 1 2 3 to 4 5 6: 1 point; in the game: exec tele.cfg\n"));
    server.type("echo $$$ -");
    ASSERT_TRUE(follow.watch.waitFor("Blue taken back in oa_dm4 to 1 2 3 (from 4 5 6): 1 point; in the game: exec "
                                     "tele.cfg\n"));
    server.type("exec tele.cfg");
    server.type("vstr *next_map");
    server.type("vstr *next_map");
    server.type("vstr *next_point");
    server.type("*goto_map");
    EXPECT_TRUE(server.waitForLog("\"*goto_map\" is:\"amtele 1 2 3 0^7\""));
    const Outcome& ended = follow.stop();
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_EQ(readFile(folder / "menu.txt"),
              "$ output = tele.cfg\n" + requiredKeys +
                  "$() maps = oa_dm1\noa_dm4\n{ oa_dm1\n$ name = Aggressor\n$() points = Hall ; 1 2 3 0\nRed door ; 10 "
                  "20 30 0\n}\n{ oa_dm4\n$ name = oa_dm4\n$() points = Blue ; 1 2 3 0\n}\n");
}

TEST(Follow, AGameThatJoinsAnotherServerNamesNoMap) {
    // A game that joins another's server writes its address and never the
    // map: points marked there wait, saying so; a map the game then loads
    // itself takes the points marked on it, not the earlier ones.
    const std::string two = "$ output = tele.cfg\n" + requiredKeys +
                            "$() maps = q3dm6\nq3dm7\n{ q3dm6\n$() points = Hall ; 1 2 3 0\n}\n{ q3dm7\n}\n";
    Followed follow({}, two);
    append(follow.log, "192.0.2.7:27960 resolved to 192.0.2.7:27960\n");
    EXPECT_TRUE(follow.waitFor("The game joined the server 192.0.2.7:27960, whose map its log does not name"));
    follow.mark("1 1 1", "There");
    EXPECT_TRUE(follow.waitFor("There (1 1 1) waits: the log does not name the map of the server 192.0.2.7:27960 (give "
                               "--map MAP to name it)"));
    append(follow.log, "localhost resolved to loopback\n------ Server Initialization ------\nServer: q3dm7\n");
    EXPECT_TRUE(follow.waitFor("The game is on q3dm7 now: points go into map q3dm7\n"));
    follow.mark("2 2 2", "Here");
    EXPECT_TRUE(follow.waitFor("Here (2 2 2) added to q3dm7: 1 point"));
    const Outcome& ended = follow.run->stop();
    EXPECT_EQ(ended.status, 1);
    EXPECT_NE(ended.err.find("the point \"There\" (1 1 1 0) marked here is not in the source file, because the log does "
                             "not name the map of the server 192.0.2.7:27960"),
              std::string::npos)
        << ended.err;
}
