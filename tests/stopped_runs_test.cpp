// Runs of the real binary stopped part-way, as a real machine stops them: a
// full disk at every size, SIGTERM, SIGINT or SIGKILL at every write and at
// every rename (an import's link), a read that fails. After each stop every file the run
// writes is byte for byte what it held before or what the run writes, a new
// first script file never chains into old follow-on files, and no temporary
// file is left (but after SIGKILL, which nothing can catch).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <sys/stat.h>

#include "platform/file_system.h"
#include "tests/fixtures.h"
#include "tests/process.h"

namespace {

using Files = std::map<std::string, std::string>;

Files filesIn(const std::string& folder) {
    Files files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = readFile(entry.path().string());
    return files;
}

// A menu of one map whose `points` points spread over files of `perFile`
// point lines: tele.cfg and its follow-on files, each some 100 KB.
std::string chainedMenu(int points, int perFile, const std::string& coordinates) {
    std::string menu = minimalSettings +
                       "% no_popup = 1\n% terminate = 1\n% max_lines = " + std::to_string(perFile) +
                       "\n$() maps = m\n{ m\n$() points = ";
    for (int i = 0; i < points; ++i)
        menu += "Point number " + std::to_string(i) + std::string(150, 'x') + " ; " + std::to_string(i) + " " + coordinates + "\n";
    return menu + "}\n";
}

std::string dumpOf(int points, const std::string& tag) {
    std::string dump;
    for (int i = 0; i < points; ++i)
        dump += "TELEPORT MARKER : (" + std::to_string(i) + " 2 3)\nchat line\n$$$ " + tag + std::to_string(i) +
                std::string(100, 'y') + "\n";
    return dump;
}

// The files of a run in an empty folder: the source and what the run writes.
Files freshRun(const std::string& name, const std::string& content, const std::string& argument) {
    TempFolder folder;
    writeFile(folder / name, content);
    const Outcome run = runIn(folder.path(), {argument});
    EXPECT_EQ(run.status, 0) << run.out;
    return filesIn(folder.path());
}

// What a stopped run may leave: each file there before, and each the run
// writes, as it was or as the run writes it (a new file may be missing);
// with `firstFile`, a new first file only with every follow-on file new; no
// other file, but temporary files when `killed`.
void expectOldOrNew(const Files& found, const Files& before, const Files& after, const std::string& firstFile,
                    bool killed) {
    for (const auto& [name, content] : found) {
        const bool isOld = before.count(name) != 0 && before.at(name) == content;
        const bool isNew = after.count(name) != 0 && after.at(name) == content;
        if (name.find(".telvorin-") != std::string::npos && name.back() == 'p' && killed) continue;
        EXPECT_TRUE(isOld || isNew) << name << " is neither as it was nor as the run writes it";
    }
    for (const auto& [name, content] : before) EXPECT_EQ(found.count(name), 1u) << name << " is gone";
    if (firstFile.empty() || found.count(firstFile) == 0 || found.at(firstFile) != after.at(firstFile) ||
        (before.count(firstFile) != 0 && before.at(firstFile) == after.at(firstFile)))
        return;
    for (const auto& [name, content] : after) {
        EXPECT_TRUE(found.count(name) != 0 && found.at(name) == content)
            << "the new first file chains into " << name << ", which is not new";
    }
}

struct Targets {
    std::string source;  // the file the run is given
    Files before;        // the folder before the run
    Files after;         // the folder after a whole run
    std::string firstFile;
    std::vector<std::string> options = {};  // before the file
};

// A chain of five script files over an earlier chain of three, from an
// earlier source; or an extract over an earlier extract.
Targets scriptTargets() {
    const std::string oldMenu = chainedMenu(1200, 500, "1 1 1 0"), newMenu = chainedMenu(2000, 500, "2 2 2 0");
    Targets setup{"menu.txt", freshRun("menu.txt", oldMenu, "menu.txt"), freshRun("menu.txt", newMenu, "menu.txt"),
                "tele.cfg"};
    setup.before["menu.txt"] = newMenu;  // the user changed the source
    EXPECT_EQ(setup.after.size(), 6u);   // the source and five script files
    EXPECT_EQ(setup.before.size(), 4u);  // the source and three: two files are new
    return setup;
}

Targets extractTargets() {
    Targets setup{"condump.txt", freshRun("condump.txt", dumpOf(3000, "old "), "condump.txt"),
                freshRun("condump.txt", dumpOf(3000, "new "), "condump.txt"), ""};
    setup.before["condump.txt"] = setup.after["condump.txt"];
    return setup;
}

// A script's import beside it: a new source file, the script untouched.
Targets importTargets() {
    TempFolder folder;
    writeFile(folder / "menu.txt", chainedMenu(300, 100, "1 1 1 0"));
    EXPECT_EQ(runIn(folder.path(), {"menu.txt"}).status, 0);
    std::filesystem::remove(folder / "menu.txt");
    Targets setup{"tele.cfg", filesIn(folder.path()), {}, "", {"--import"}};
    EXPECT_EQ(runIn(folder.path(), {"--import", "tele.cfg"}).status, 0);
    setup.after = filesIn(folder.path());
    EXPECT_EQ(setup.after.size(), setup.before.size() + 1);  // tele.txt
    return setup;
}

Outcome runOver(const Targets& setup, TempFolder& folder, Invocation invocation) {
    for (const auto& [name, content] : setup.before) writeFile(folder / name, content);
    invocation.folder = folder.path();
    invocation.arguments = setup.options;
    invocation.arguments.push_back(setup.source);
    return runTelvorinBinary(invocation);
}

}  // namespace

TEST(StoppedRuns, AFullDiskAtAnySizeLeavesEveryFileAsItWas) {
    for (const Targets& setup : {scriptTargets(), extractTargets(), importTargets()}) {
        SCOPED_TRACE(setup.source);
        std::size_t largest = 0;  // of the files the run writes
        for (const auto& [name, content] : setup.after)
            if (setup.before.count(name) == 0 || setup.before.at(name) != content)
                largest = std::max(largest, content.size());
        for (unsigned long limit = 1000; limit < largest + 40000; limit += 9973) {
            SCOPED_TRACE(limit);
            TempFolder folder;
            Invocation invocation;
            invocation.fileSizeLimitBytes = limit;
            const Outcome run = runOver(setup, folder, invocation);
            const Files found = filesIn(folder.path());
            if (limit < largest) {
                EXPECT_EQ(run.status, 1);
                EXPECT_NE(run.out.find(setup.options.empty() ? "\nERROR : Cannot write the " : "ERROR : "), std::string::npos)
                    << run.out;
                // The run stops at the failed write: the last point is never dealt with.
                if (limit < 60000 && setup.source == "menu.txt") {
                    EXPECT_EQ(run.out.find("Dealing with point Point number 1999"), std::string::npos);
                }
                EXPECT_TRUE(found == setup.before) << "a file changed, or a temporary file stayed";
            } else {
                EXPECT_EQ(run.status, 0);
                Files expected = setup.before;
                for (const auto& [name, content] : setup.after) expected[name] = content;
                EXPECT_TRUE(found == expected) << "the run did not write its files";
            }
        }
    }
}

TEST(StoppedRuns, ASignalAtAnyWriteOrRenameLeavesEachFileOldOrNew) {
    const std::string strace = straceForTests();
    if (strace.empty()) GTEST_SKIP() << "strace is not installed (scripts/setup.sh tests installs it), or the build is "
                                        "sanitized (its leak check cannot run under strace, and its own reads fail)";
    struct Stop {
        const char* call;
        const char* signal;
        int number;
    };
    // A file is put on the disk where it replaces one, then in place by a rename.
    const Stop stops[] = {{"write", "SIGTERM", SIGTERM}, {"rename", "SIGTERM", SIGTERM}, {"fsync", "SIGTERM", SIGTERM},
                          {"write", "SIGKILL", SIGKILL}, {"rename", "SIGKILL", SIGKILL}, {"fsync", "SIGKILL", SIGKILL},
                          {"rename", "SIGINT", SIGINT},  {"write", "SIGHUP", SIGHUP}};
    for (const Targets& setup : {scriptTargets(), extractTargets(), importTargets()}) {
        for (const Stop& stop : stops) {
            // An import puts its new file in place by a second name (link),
            // which never replaces a file, where a run renames; a new file
            // needs no flush.
            const bool importing = !setup.options.empty();
            if (importing && std::string(stop.call) == "fsync") continue;
            const std::string call = importing && std::string(stop.call) == "rename" ? "link" : stop.call;
            bool ended = false;  // once the n-th call is past the run's last
            int stopped = 0;
            for (int n = 1; !ended && n < 200; ++n) {
                SCOPED_TRACE(setup.source + " " + stop.signal + " at " + call + " " + std::to_string(n));
                TempFolder folder;
                Invocation invocation;
                invocation.wrapper = {strace, "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + call,
                                      "-e",   "inject=" + call + ":signal=" + stop.signal + ":when=" + std::to_string(n)};
                const Outcome run = runOver(setup, folder, invocation);
                ended = run.signal == 0;
                if (!ended) {
                    EXPECT_EQ(run.signal, stop.number);
                    ++stopped;
                }
                expectOldOrNew(filesIn(folder.path()), setup.before, setup.after, setup.firstFile,
                               !ended && stop.number == SIGKILL);
            }
            EXPECT_TRUE(ended) << "the run never got past its last " << call;
            EXPECT_GT(stopped, 0) << "no " << call << " stopped the run";
        }
    }
}

TEST(StoppedRuns, EveryReplacedFileIsOnTheDiskBeforeAnyIsPutInPlace) {
    // After a power cut at any moment every file is old or new: each file
    // that replaces one is flushed, once, and all before the first rename;
    // a new file needs no flush.
    const std::string strace = straceForTests();
    if (strace.empty()) GTEST_SKIP() << "strace is not installed (scripts/setup.sh tests installs it), or the build is "
                                        "sanitized (its leak check cannot run under strace, and its own reads fail)";
    const Targets setup = scriptTargets();  // three files replaced, two new
    TempFolder folder;
    Invocation invocation;
    invocation.wrapper = {strace, "-qq", "-o", folder / "calls.txt", "-e", "trace=fsync,rename"};
    const Outcome run = runOver(setup, folder, invocation);
    ASSERT_EQ(run.status, 0) << run.out;
    std::vector<std::string> calls;
    std::istringstream lines(readFile(folder / "calls.txt"));
    for (std::string line; std::getline(lines, line);) calls.push_back(line.substr(0, line.find('(')));
    const std::vector<std::string> expected = {"fsync", "fsync", "fsync", "rename", "rename",
                                               "rename", "rename", "rename"};
    EXPECT_EQ(calls, expected);
    Files found = filesIn(folder.path());
    found.erase("calls.txt");
    Files written = setup.before;
    for (const auto& [name, content] : setup.after) written[name] = content;
    EXPECT_TRUE(found == written);
}

TEST(StoppedRuns, ManyReplacedFilesNeedFewOpenFiles) {
    // Files on their way to the disk are held open a few at a time: a chain
    // of 38 replaced files is written under a limit of 24 open files.
    const std::string earlier = chainedMenu(400, 10, "1 1 1 0"), later = chainedMenu(400, 10, "2 2 2 0");
    TempFolder folder;
    writeFile(folder / "menu.txt", earlier);
    ASSERT_EQ(runIn(folder.path(), {"menu.txt"}).status, 0);
    writeFile(folder / "menu.txt", later);
    Invocation invocation;
    invocation.folder = folder.path();
    invocation.arguments = {"menu.txt"};
    invocation.wrapper = {"/bin/sh", "-c", "ulimit -n 24 && exec \"$0\" \"$@\""};
    const Outcome run = runTelvorinBinary(invocation);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const Files expected = freshRun("menu.txt", later, "menu.txt");
    EXPECT_EQ(expected.size(), 39u);  // the source and 38 script files
    EXPECT_TRUE(filesIn(folder.path()) == expected);
}

TEST(StoppedRuns, AReadErrorIsAnErrorAndChangesNothing) {
    const std::string strace = straceForTests();
    if (strace.empty()) GTEST_SKIP() << "strace is not installed (scripts/setup.sh tests installs it), or the build is "
                                        "sanitized (its leak check cannot run under strace, and its own reads fail)";
    Targets script = scriptTargets();
    // A source of some 2 MB: read in several pieces.
    std::string big = chainedMenu(2000, 500, "2 2 2 0");
    const std::string padding = "// " + std::string(1000, '-') + "\n";
    for (int i = 0; i < 2000; ++i) big.insert(0, padding);
    script.before["menu.txt"] = big;
    Targets dump = extractTargets();
    for (int i = 0; i < 4; ++i) dump.before["condump.txt"] += dump.before["condump.txt"];
    for (const Targets& setup : {script, dump}) {
        int failed = 0;
        // The first reads are the loader's: a failure there stops the
        // program before it starts.
        for (int n = 1; n < 16; ++n) {
            SCOPED_TRACE(setup.source + " read " + std::to_string(n));
            TempFolder folder;
            Invocation invocation;
            invocation.wrapper = {strace, "-f", "-qq", "-o", "/dev/null", "-e", "trace=read",
                                  "-e", "inject=read:error=EIO:when=" + std::to_string(n)};
            const Outcome run = runOver(setup, folder, invocation);
            const bool readFailed =
                run.out.find("\nERROR : Cannot read " + setup.source + ": Input/output error\n") != std::string::npos;
            if (readFailed) {
                ++failed;
                EXPECT_EQ(run.status, 1);
            }
            if (run.status != 0) {
                EXPECT_TRUE(filesIn(folder.path()) == setup.before) << "a file changed";
            }
        }
        EXPECT_GE(failed, 3) << setup.source << ": the failed read was not reported";
    }
}

TEST(StoppedRuns, ATemporaryFileThatCannotBeSetUpIsAnErrorAndChangesNothing) {
    // The stream over the new temporary file, or the target's permissions
    // on it, refused: the run names the reason, and every file stays.
    const std::string strace = straceForTests();
    if (strace.empty()) GTEST_SKIP() << "strace is not installed, or the build is sanitized";
    const Targets script = scriptTargets();
    struct Case {
        const char* call;
        const char* error;
        std::string reason;
    };
    const Case cases[] = {
        {"fcntl", "EBADF", "Bad file descriptor"},  // the stream's own check of the file
        {"fchmod", "EPERM", "Operation not permitted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        TempFolder folder;
        Invocation invocation;
        invocation.wrapper = {strace, "-f", "-qq", "-o", "/dev/null", "-e", std::string("trace=") + c.call,
                              "-e", std::string("inject=") + c.call + ":error=" + c.error};
        const Outcome run = runOver(script, folder, invocation);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.out.find("\nERROR : Cannot write the script file tele.cfg\n"), std::string::npos) << run.out;
        // The failure comes last, after the warnings.
        const std::string error = "menu.txt: error: cannot write tele.cfg: " + c.reason + "\n";
        ASSERT_GE(run.err.size(), error.size());
        EXPECT_EQ(run.err.substr(run.err.size() - error.size()), error);
        EXPECT_TRUE(filesIn(folder.path()) == script.before) << "a file changed, or a temporary file stayed";
    }
}

TEST(StoppedRuns, TwoRunsAtOnceLeaveTheFilesOfOne) {
    // Two menus of three files each, on one output: the first run is held
    // once it has put its second file in place (its folder locked), while
    // the second starts; the second waits for it, then writes its own.
    const std::vector<std::string> stop = stopAfterCall("rename", 2);
    if (stop.empty()) GTEST_SKIP() << "strace is not installed (scripts/setup.sh tests installs it), or the build is "
                                      "sanitized (its leak check cannot run under strace)";
    const auto menuOf = [](const std::string& map) {
        return minimalSettings + "% no_popup = 1\n"
               "% max_lines = 1\n$() maps = " + map + "\n{ " + map + "\n$() points = A ; 1 2 3 0\nB ; 4 5 6 0\n"
               "C ; 7 8 9 0\n}\n";
    };
    TempFolder folder;
    writeFile(folder / "a.txt", menuOf("first"));
    writeFile(folder / "b.txt", menuOf("second"));
    Invocation held;
    held.wrapper = stop;
    BackgroundRun first(folder.path(), {"--batch", "a.txt"}, held);
    // Its files go in place from the last: tele.cfg_2, then tele.cfg_1.
    EXPECT_TRUE(waitUntil([&] { return readFile(folder / "tele.cfg_1").find("*first_") != std::string::npos; }));
    BackgroundRun second(folder.path(), {"--batch", "b.txt"});
    EXPECT_TRUE(second.watch.waitFor("Waiting for another run that writes beside tele.cfg...\n"));
    EXPECT_TRUE(first.watch.release());
    EXPECT_EQ(first.finish().status, 0);
    EXPECT_EQ(second.finish().status, 0);
    // The second run put its files in place once the first was done.
    for (const char* file : {"tele.cfg", "tele.cfg_1"}) {  // the third is the same in both
        EXPECT_NE(readFile(folder / file).find("*second_"), std::string::npos) << file;
        EXPECT_EQ(readFile(folder / file).find("*first_"), std::string::npos) << file;
    }
}

TEST(StoppedRuns, ARunPausedAtItsEndHoldsNoFolder) {
    // The first run waits for a key that comes only once the second, into
    // the same folder, has ended: a lock held through the pause would keep
    // the second waiting until its time runs out.
    const std::string timeout = findProgram("timeout");
    ASSERT_FALSE(timeout.empty());
    TempFolder folder;
    const std::string menu = minimalSettings +
                             "% no_popup = 1\n$() maps = m\n{ m\n$() points = A ; 1 2 3 0\n}\n";
    writeFile(folder / "a.txt", menu);
    writeFile(folder / "b.txt", menu);
    ASSERT_EQ(mkfifo((folder / "keys").c_str(), 0600), 0);
    Invocation paused;
    paused.folder = folder.path();
    paused.arguments = {"--no-open", "a.txt"};
    paused.wrapper = {"/bin/sh", "-c", "exec \"$@\" < keys", "sh"};
    Outcome first;
    std::atomic<bool> ended{false};
    std::thread running([&] {
        first = runTelvorinBinary(paused);
        ended = true;
    });
    {
        std::ofstream keys(folder / "keys");  // opened once the first run's input is
        // The first run has written its script: it ends at its pause (or it failed).
        EXPECT_TRUE(waitUntil([&] { return pathExists(folder / "tele.cfg") || ended; }));
        Invocation second;
        second.folder = folder.path();
        second.arguments = {"--batch", "b.txt"};
        second.wrapper = {timeout, "60"};
        const Outcome later = runTelvorinBinary(second);
        EXPECT_EQ(later.status, 0) << later.out;
        keys << "\n";  // the key
    }
    running.join();
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("Press any key"), std::string::npos) << first.out;
}

TEST(StoppedRuns, EachFolderOfACallIsLockedForItsOwnFiles) {
    // One call writes a chain into x/, then one into y/, and is held once
    // it has put y/tele.cfg_1 in place (the fifth rename); a second run
    // that writes a chain into y/ waits for it. y/ ends with the files of
    // one of them.
    const std::vector<std::string> stop = stopAfterCall("rename", 5);
    if (stop.empty()) GTEST_SKIP() << "strace is not installed (scripts/setup.sh tests installs it), or the build is "
                                      "sanitized (its leak check cannot run under strace)";
    const auto menuOf = [](const std::string& output, const std::string& map) {
        return "$ output = " + output + "\n" + requiredKeys + "% no_popup = 1\n"
               "% max_lines = 1\n$() maps = " + map + "\n{ " + map + "\n$() points = A ; 1 2 3 0\nB ; 4 5 6 0\n"
               "C ; 7 8 9 0\n}\n";
    };
    TempFolder folder;
    std::filesystem::create_directory(folder / "x");
    std::filesystem::create_directory(folder / "y");
    writeFile(folder / "a.txt", menuOf("x/tele.cfg", "first"));
    writeFile(folder / "b.txt", menuOf("y/tele.cfg", "second"));
    writeFile(folder / "c.txt", menuOf("y/tele.cfg", "third"));
    Invocation held;
    held.wrapper = stop;
    BackgroundRun first(folder.path(), {"--batch", "a.txt", "b.txt"}, held);
    EXPECT_TRUE(waitUntil([&] { return readFile(folder / "y/tele.cfg_1").find("*second_") != std::string::npos; }));
    BackgroundRun second(folder.path(), {"--batch", "c.txt"});
    EXPECT_TRUE(second.watch.waitFor("Waiting for another run that writes beside y/tele.cfg...\n"));
    EXPECT_TRUE(first.watch.release());
    EXPECT_EQ(first.finish().status, 0) << first.finish().out;
    EXPECT_EQ(second.finish().status, 0) << second.finish().out;
    int second_ = 0, third = 0;
    for (const char* file : {"y/tele.cfg", "y/tele.cfg_1"}) {  // the third is the same in both
        const std::string text = readFile(folder / file);
        second_ += text.find("*second_") != std::string::npos ? 1 : 0;
        third += text.find("*third_") != std::string::npos ? 1 : 0;
    }
    EXPECT_TRUE((second_ == 2 && third == 0) || (third == 2 && second_ == 0))
        << "mixed: " << second_ << " of the second, " << third << " of the third";
}

TEST(StoppedRuns, TheExtractAndThePictureWaitForTheFolderAnotherRunHolds) {
    // The test holds the folder's lock, as another run would: each waits,
    // says so, and writes once the lock is given up.
    TempFolder folder;
    writeFile(folder / "condump.txt", roofDump);
    writeFile(folder / "menu.txt", minimalSource);
    const struct {
        std::vector<std::string> arguments;
        std::string written;
    } cases[] = {
        {{"--batch", "condump.txt"}, "condump_extract.txt"},
        {{"--plot", "--no-open", "menu.txt"}, "menu.svg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        FolderLock held;
        ASSERT_TRUE(held.take(folder / c.written, false));
        RunWatch watch;
        Invocation invocation;
        invocation.folder = folder.path();
        invocation.arguments = c.arguments;
        invocation.watch = &watch;
        Outcome run;
        std::thread running([&] { run = runTelvorinBinary(invocation); });
        EXPECT_TRUE(watch.waitFor("Waiting for another run that writes beside " + c.written + "...\n"));
        EXPECT_FALSE(pathExists(folder / c.written));  // not while the lock is held
        held.release();
        running.join();
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_TRUE(pathExists(folder / c.written));
    }
}
