// telvorin run in a pseudo-terminal of its own, as a player runs it in a
// terminal: what it shows read from the terminal's master side, where the
// keys are typed.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "tests/process.h"

// telvorin in a pseudo-terminal of its own: what it shows is read from the
// terminal's master side, where the keys are typed.
class TerminalRun {
public:
    /// Runs telvorin with `arguments` in `folder`, with NO_COLOR set unless
    /// `colours`; with `background`, in a process group of its own that the
    /// terminal does not have in front, as a shell runs "telvorin ... &".
    TerminalRun(const std::string& folder, const std::vector<std::string>& arguments, bool colours = false,
                bool background = false, bool hangUpIgnored = false) {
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
            if (hangUpIgnored) std::signal(SIGHUP, SIG_IGN);  // as "trap '' HUP" or nohup leaves it
            if (background) {
                // The terminal keeps this process's group in front.
                const pid_t run = fork();
                if (run == 0) {
                    setpgid(0, 0);
                    execv(TELVORIN_BINARY, argv.data());
                    _exit(127);
                }
                int status = 0;
                while (waitpid(run, &status, WUNTRACED) == run && WIFSTOPPED(status)) _exit(126);  // stopped by the terminal
                _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
            }
            execv(TELVORIN_BINARY, argv.data());
            _exit(127);
        }
        side_ = side;
        background_ = background;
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

    /// Sends `number` to the run (in the background, to telvorin, the one
    /// child of the process that keeps the terminal).
    void signal(int number) {
        pid_t run = pid_;
        if (background_) {
            const std::string task = "/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/children";
            run = static_cast<pid_t>(std::atoi(readFile(task).c_str()));
        }
        if (run > 0) kill(run, number);
    }

    /// True when the terminal's line editing, echo and Ctrl+C are as before the run.
    bool restored() const {
        struct termios after {};
        if (tcgetattr(side_, &after) != 0) return false;
        constexpr tcflag_t local = ICANON | ECHO | ISIG | IEXTEN;
        constexpr tcflag_t input = IXON | ICRNL;
        return (after.c_lflag & local) == (before_.c_lflag & local) && (after.c_iflag & input) == (before_.c_iflag & input);
    }

    const std::string& shown() const { return shown_; }

    /// Closes the terminal, as closing its window does.
    void hangUp() {
        if (master_ >= 0) close(master_);
        if (side_ >= 0) close(side_);
        master_ = side_ = -1;
    }

    /// The process id of the run.
    pid_t pid() const { return pid_; }

private:
    int master_ = -1, side_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
    bool background_ = false;
    struct termios before_ {};
    std::string shown_;
    std::size_t seen_ = 0;
};

