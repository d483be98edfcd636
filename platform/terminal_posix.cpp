#include "platform/terminal.h"
#include "platform/terminal_keys.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

#ifdef __APPLE__
const char* const opener = "open";
#else
const char* const opener = "xdg-open";
#endif

bool hasDisplay() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0');
}

// Returns true when the program `name` is on the path.
bool onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path == nullptr ? "/usr/bin:/bin" : path;
    for (std::string::size_type start = 0; start <= folders.size();) {
        std::string::size_type end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        if (access((folder + "/" + name).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

bool standardOutputIsTerminal() {
    static const bool terminal = isatty(STDOUT_FILENO) != 0;
    return terminal;
}

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }

bool standardOutputShowsColours() {
    const char* term = std::getenv("TERM");
    return standardOutputIsTerminal() && term != nullptr && std::string(term) != "dumb" && !noColourAsked();
}

void surviveClosedOutput() { std::signal(SIGPIPE, SIG_IGN); }

std::vector<std::string> programArguments(int argc, char* argv[]) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

// A terminal here takes the program's bytes as they are.
void useConsoleText() {}

// A terminal keeps the colours its user chose: the whole-window colours
// are the Windows console's convention.
void setConsoleColours() {}

void setConsoleTitle() {}

bool startedByDesktop() { return false; }

bool desktopShellAvailable() { return hasDisplay() && onPath(opener); }

void pauseForKey() {
    std::cout << "Press any key to continue . . . " << std::flush;
    if (isatty(STDIN_FILENO) != 0) {
        termios saved{};
        if (tcgetattr(STDIN_FILENO, &saved) == 0) {
            termios raw = saved;
            raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
            raw.c_cc[VMIN] = 1;
            raw.c_cc[VTIME] = 0;
            tcflush(STDIN_FILENO, TCIFLUSH);  // what was typed before the prompt does not count
            tcsetattr(STDIN_FILENO, TCSANOW, &raw);
            char key = 0;
            ssize_t ignored = read(STDIN_FILENO, &key, 1);
            (void)ignored;
            tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        }
    } else {
        // The same buffered stream the prompt reads from.
        std::getchar();
    }
    std::cout << "\n" << std::flush;
}

void openInDesktopShell(const std::string& path) {
    if (!hasDisplay() || path.empty()) return;
    // A path that begins with "-" would be read as an option.
    const std::string argument = path[0] == '-' ? "./" + path : path;
    // What the run wrote shows before anything the opener writes: std::cout
    // writes through C's standard output, which this sends out.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
        std::signal(SIGPIPE, SIG_DFL);  // the opener starts as any program does
        execlp(opener, opener, argument.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

namespace {

// The terminal's settings before KeyboardInput took it.
struct termios savedTerminal;
volatile bool terminalSaved = false;

}  // namespace

bool saveKeyboardSettings() {
    // A run in the background (started with "&") leaves the terminal to the
    // shell: changing its settings, or reading it, would stop the run.
    terminalSaved = isatty(STDIN_FILENO) != 0 && tcgetpgrp(STDIN_FILENO) == getpgrp() &&
                    tcgetattr(STDIN_FILENO, &savedTerminal) == 0;
    return terminalSaved;
}

bool makeKeyboardRaw() {
    struct termios raw = savedTerminal;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
    raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR | IGNCR));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) == 0;
}

void restoreKeyboardSettings() {
    if (terminalSaved) tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
}

bool KeyboardInput::keyWaiting(int milliseconds) {
    if (!pending_.empty()) return true;
    struct pollfd input {STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, milliseconds) > 0;
}

bool KeyboardInput::next(std::string& key) {
    for (;;) {
        if (!pending_.empty()) {
            std::size_t taken = decodeKey(pending_, true, key);
            // A sequence not yet whole waits a moment for the rest of it: a
            // terminal sends a key's bytes together, a lone Escape stays alone.
            struct pollfd input {STDIN_FILENO, POLLIN, 0};
            if (taken == 0 && poll(&input, 1, 50) <= 0) taken = decodeKey(pending_, false, key);
            if (taken > 0) {
                pending_.erase(0, taken);
                return true;
            }
        }
        char bytes[64];
        const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (pending_.empty()) return false;
            pending_.erase(0, decodeKey(pending_, false, key));
            return true;
        }
        pending_.append(bytes, static_cast<std::size_t>(got));
    }
}
