/*
 * Runs the engine's dedicated server as a child process that reads its console commands from a
 * pipe, with its printed output discarded, and follows its console log file. The constructor forks
 * and execs it with its settings as "+set" arguments, then waits for a fresh log and the end of
 * initialization; type writes into the pipe; waitForLog searches the log from seen_; quit and the
 * destructor end the child and reap it.
 */
#include "tests/game_server.h"

#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/process.h"

std::string engineProgram() {
    for (const char* path : {"/usr/lib/ioquake3/ioq3ded", "/usr/games/ioq3ded"})
        if (pathExists(path)) return path;
    return findProgram("ioq3ded");
}

void makeGameFolder(const std::string& game) {
    // Failures of mkdir are ignored, so a folder left by an earlier run is used as it is.
    mkdir(game.c_str(), 0777);
    mkdir((game + "/tv").c_str(), 0777);
    writeFile(game + "/tv/default.cfg", "// the engine starts only with one\n");
}

bool openArenaInstalled() { return !engineProgram().empty() && pathExists("/usr/lib/openarena-server/baseoa/pak0.pk3"); }

GameServer::GameServer(const std::string& game, bool realMaps) : game_(game), realMaps_(realMaps) {
    // The log of an earlier server is opened anew, from empty.
    const std::string earlier = pathExists(logPath()) ? readFile(logPath()) : std::string();
    int commands[2];
    if (pipe2(commands, O_CLOEXEC) != 0) return;  // no other run of the tests keeps it open
    pid_ = fork();
    // The descriptor dup2 makes does not carry O_CLOEXEC, so standard input survives exec while
    // both pipe ends close.
    if (pid_ == 0) {
        dup2(commands[0], STDIN_FILENO);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        close(quiet);
        const std::string program = engineProgram();
        if (realMaps)
            execl(program.c_str(), program.c_str(), "+set", "com_basegame", "baseoa", "+set", "dedicated", "1", "+set",
                  "net_enabled", "0", "+set", "fs_basepath", "/usr/lib/openarena-server", "+set", "fs_homepath",
                  game.c_str(), "+set", "logfile", "2", "+set", "ttycon", "0", "+map", openArenaMap.c_str(),
                  static_cast<char*>(nullptr));
        else
            execl(program.c_str(), program.c_str(), "+set", "com_basegame", "tv", "+set", "dedicated", "1", "+set",
                  "net_enabled", "0", "+set", "fs_basepath", game.c_str(), "+set", "fs_homepath", game.c_str(), "+set",
                  "logfile", "2", "+set", "ttycon", "0", static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit skips the exit handlers the child shares with the
        // test.
        _exit(127);
    }
    // The parent keeps only the write end, so closing input_ ends the server's input.
    close(commands[0]);
    input_ = commands[1];
    // A restart: the log begins anew (or the limit passes).
    waitUntil([&] {
        const std::string log = readFile(logPath());
        // The log is new once it is shorter than the old one or no longer begins with it, e.g. old
        // "abc", now "abx".
        return earlier.empty() || log.size() < earlier.size() || log.compare(0, earlier.size(), earlier) != 0;
    }, std::chrono::seconds(60));
    started_ = pid_ > 0 && waitForLog("--- Common Initialization Complete ---");
}

GameServer::~GameServer() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (input_ >= 0) close(input_);
}

void GameServer::type(const std::string& command) {
    const std::string line = command + "\n";
    if (input_ >= 0 && write(input_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return;
}

std::string GameServer::logPath() const { return game_ + (realMaps_ ? "/baseoa/qconsole.log" : "/tv/qconsole.log"); }

bool GameServer::waitForLog(const std::string& text, std::chrono::seconds limit) {
    return waitUntil([&] {
        const std::string log = readFile(logPath());
        // A log shorter than seen_ is searched from its start: with seen_ 500 and 300 bytes, from
        // 0.
        const std::size_t found = log.find(text, seen_ <= log.size() ? seen_ : 0);
        if (found == std::string::npos) return false;
        // Moving past the match makes a later wait for the same text need a new occurrence.
        seen_ = found + text.size();
        return true;
    }, limit);
}

void GameServer::quit() {
    type("quit");
    if (input_ >= 0) close(input_);
    input_ = -1;
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    pid_ = -1;
    seen_ = 0;
}
