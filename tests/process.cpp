#include "tests/process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>


namespace {

// True once `pid` is blocked reading its standard input: the kernel shows
// it in the read system call on descriptor 0. Where the kernel does not
// say, true: the process is there, so it waits.
bool readingInput(pid_t pid) {
    std::ifstream calls("/proc/" + std::to_string(pid) + "/syscall");
    if (!calls) return true;
    long number = -1;
    std::string descriptor;
    if (!(calls >> number >> descriptor)) return false;  // running: it says so
    return number == SYS_read && descriptor == "0x0";
}

constexpr uid_t nobodyId = 65534;

std::string makeTempFolder(const char* pattern) {
    std::string path = (std::filesystem::temp_directory_path() / pattern).string();
    if (mkdtemp(path.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    chmod(path.c_str(), 0777);
    return path;
}

// A copy of the binary that any user may run, wherever the build folder is;
// removed at exit.
const std::string& sharedBinary() {
    struct Copy {
        std::string folder = makeTempFolder("telvorin-bin-XXXXXX");
        std::string path = folder + "/telvorin";
        Copy() {
            chmod(folder.c_str(), 0755);
            std::filesystem::copy_file(TELVORIN_BINARY, path);
            chmod(path.c_str(), 0755);
        }
        ~Copy() {
            std::error_code error;
            std::filesystem::remove_all(folder, error);
        }
    };
    static const Copy copy;
    return copy.path;
}

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

Outcome runTelvorinBinary(const Invocation& invocation) {
    const std::string binary = sharedBinary();
    int in[2], out[2], err[2];
    // Closed on exec: a run started at the same moment by another thread
    // of the tests must not keep this run's pipes open, or this run's
    // output would never end.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    std::signal(SIGPIPE, SIG_IGN);
    // Nobody reads a closed output: every write to it fails.
    if (invocation.closedOutput) close(out[0]);
    int terminal = -1;  // the pseudo-terminal's master side
    if (invocation.terminal) {
        terminal = posix_openpt(O_RDWR | O_NOCTTY);
        if (terminal < 0 || fcntl(terminal, F_SETFD, FD_CLOEXEC) != 0 || grantpt(terminal) != 0 ||
            unlockpt(terminal) != 0)
            throw std::runtime_error("no terminal");
    }
    const std::string terminalName = terminal < 0 ? std::string() : ptsname(terminal);
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGPIPE, SIG_DFL);  // as a shell starts a program
        // A watched run, and the wrapper that starts it, in a group of their own: a signal reaches both.
        if (invocation.watch != nullptr && !invocation.terminal) setpgid(0, 0);
        if (invocation.memoryLimitBytes != 0) {
            const rlimit limit{invocation.memoryLimitBytes, invocation.memoryLimitBytes};
            setrlimit(RLIMIT_AS, &limit);
        }
        if (invocation.fileSizeLimitBytes != 0) {
            const rlimit limit{invocation.fileSizeLimitBytes, invocation.fileSizeLimitBytes};
            setrlimit(RLIMIT_FSIZE, &limit);
            // As a shell leaves it: the run itself must make the write fail
            // instead of being ended by the signal.
            std::signal(SIGXFSZ, SIG_DFL);
        }
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        if (terminal >= 0) {
            // A session of its own, whose controlling terminal this becomes.
            setsid();
            const int side = open(terminalName.c_str(), O_RDWR);
            if (side < 0) _exit(124);
            dup2(side, STDIN_FILENO);
            dup2(side, STDOUT_FILENO);
            close(side);
            close(terminal);
        } else if (invocation.closedInput)
            close(STDIN_FILENO);
        else
            dup2(in[0], STDIN_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            if (fd != out[0] || !invocation.closedOutput) close(fd);
        if (!invocation.folder.empty() && chdir(invocation.folder.c_str()) != 0) _exit(126);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        for (const auto& [name, value] : invocation.environment) setenv(name.c_str(), value.c_str(), 1);
        if (invocation.unprivileged && getuid() == 0) {
            const gid_t group = nobodyId;
            if (setgroups(1, &group) != 0 || setgid(nobodyId) != 0 || setuid(nobodyId) != 0) _exit(125);
        }
        std::vector<char*> argv;
        for (const std::string& word : invocation.wrapper) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(const_cast<char*>(binary.c_str()));
        for (const std::string& argument : invocation.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // Made here too, so that a signal sent at once reaches the group.
    if (invocation.watch != nullptr && !invocation.terminal) setpgid(child, child);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    int keyPipe = -1;
    if (terminal >= 0) {
        // What the terminal shows comes from its master side, where keys are typed.
        close(in[1]);
        close(out[0]);
        out[0] = terminal;
        keyPipe = invocation.keyAtPause.empty() ? -1 : fcntl(terminal, F_DUPFD_CLOEXEC, 0);
    } else {
        writeAll(in[1], invocation.input);
        if (!invocation.keyAtPause.empty())
            keyPipe = in[1];
        else if (invocation.watch == nullptr || !invocation.input.empty())
            close(in[1]);
    }
    // A watched run's input stays open for what the test types, until it ends.
    const int typedInput = invocation.watch != nullptr && invocation.input.empty() && terminal < 0 &&
                                   invocation.keyAtPause.empty()
                               ? in[1]
                               : -1;
    if (invocation.watch != nullptr) invocation.watch->started(child, typedInput);
    bool reaped = false;
    int status = 0;
    rusage usage{};

    Outcome outcome;
    pollfd fds[2] = {{invocation.closedOutput ? -1 : out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&outcome.out, &outcome.err};
    int open = invocation.closedOutput ? 1 : 2;
    bool typed = false;
    while (open > 0) {
        // A run that a typed key does not end is stopped.
        const int ready = poll(fds, 2, typed ? 10000 : -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (ready == 0) {
            kill(child, SIGKILL);
            typed = false;
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            char buffer[65536];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
                if (invocation.watch != nullptr) invocation.watch->wrote(buffer, static_cast<std::size_t>(n));
                if (keyPipe >= 0 && outcome.out.find("Press any key") != std::string::npos) {
                    // A pause that waits blocks reading its input; one that
                    // does not wait ends.
                    waitUntil([&] {
                        reaped = wait4(child, &status, WNOHANG, &usage) == child;
                        return reaped || readingInput(child);
                    });
                    outcome.waitedAtPause = !reaped;
                    writeAll(keyPipe, invocation.keyAtPause);
                    close(keyPipe);
                    keyPipe = -1;
                    typed = true;
                }
            } else if (fds[i].fd == terminal) {
                fds[i].fd = -1;  // closed below, once its settings are read
                --open;
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    if (terminal >= 0) {
        // The master side reads the settings the run left on the terminal.
        termios settings{};
        outcome.terminalRestored =
            tcgetattr(terminal, &settings) == 0 && (settings.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO);
        close(terminal);
    }
    if (keyPipe >= 0) close(keyPipe);
    while (!reaped && wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (invocation.watch != nullptr) invocation.watch->ended();
    if (typedInput >= 0) close(typedInput);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    outcome.peakKib = usage.ru_maxrss;
    outcome.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // The summary closes standard error: kept apart, so that `err` holds
    // the warnings and errors alone.
    const std::string::size_type summary = outcome.err.rfind(summaryHead);
    if (summary != std::string::npos) {
        outcome.summary = outcome.err.substr(summary + 1);
        outcome.err.erase(summary);
    }
    return outcome;
}

TempFolder::TempFolder() : path_(makeTempFolder("telvorin-test-XXXXXX")) {}

TempFolder::~TempFolder() {
    std::error_code error;
    // Read-only folders made by a test must be writable again to be emptied.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_directory(error)) chmod(it->path().c_str(), 0777);
    std::filesystem::remove_all(path_, error);
}

double instructionsOf(Invocation invocation, const std::string& valgrind) {
    invocation.wrapper = {valgrind, "--tool=callgrind", "--callgrind-out-file=/dev/null"};
    const Outcome run = runTelvorinBinary(invocation);
    const std::string said = run.err + run.summary;  // valgrind's last words follow the summary
    const std::string collected = "Collected : ";
    const std::size_t at = said.find(collected);
    return at == std::string::npos ? 0.0 : std::stod(said.substr(at + collected.size()));
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return "<missing>";
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
}

void appendFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::app);
    file << text;
}

std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path == nullptr ? "" : path);
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0) return folder + "/" + name;
    return std::string();
}

bool pathExists(const std::string& path) {
    struct stat info{};
    return lstat(path.c_str(), &info) == 0;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        const std::string::size_type end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

Outcome runIn(const std::string& folder, std::vector<std::string> arguments, std::string input) {
    Invocation invocation;
    invocation.folder = folder;
    invocation.arguments = std::move(arguments);
    invocation.input = std::move(input);
    return runTelvorinBinary(invocation);
}

bool RunWatch::waitFor(const std::string& text, std::chrono::seconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, limit, [&] { return written_.find(text) != std::string::npos || ended_; });
    return written_.find(text) != std::string::npos;
}

void RunWatch::signal(int number) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return pid_ > 0 || ended_; });
    if (!ended_) kill(-pid_, number);  // the run's group: a wrapper and the run itself
}

void RunWatch::type(const std::string& text) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return pid_ > 0 || ended_; });
    if (!ended_ && input_ >= 0) writeAll(input_, text);
}

bool RunWatch::release(std::chrono::seconds limit) {
    // A stop that strace has not yet delivered when the first SIGCONT comes
    // holds the run again: the next one lets it go.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return pid_ > 0 || ended_; });
    while (!ended_ && std::chrono::steady_clock::now() < deadline) {
        kill(-pid_, SIGCONT);
        changed_.wait_for(lock, std::chrono::milliseconds(200), [&] { return ended_; });
    }
    return ended_;
}

int RunWatch::pid() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return pid_ > 0 || ended_; });
    return pid_ > 0 && !ended_ ? pid_ : -1;
}

BackgroundRun::BackgroundRun(const std::string& folder, std::vector<std::string> arguments, Invocation invocation) {
    invocation.folder = folder;
    invocation.arguments = std::move(arguments);
    invocation.watch = &watch;
    thread_ = std::thread([this, invocation] { outcome_ = runTelvorinBinary(invocation); });
}

BackgroundRun::~BackgroundRun() {
    if (!thread_.joinable()) return;
    watch.signal(SIGCONT);  // a run held by a stop signal takes the kill too
    watch.signal(SIGKILL);
    thread_.join();
}

const Outcome& BackgroundRun::finish() {
    if (thread_.joinable()) thread_.join();
    return outcome_;
}

const Outcome& BackgroundRun::stop(int number) {
    if (thread_.joinable()) watch.signal(number);
    return finish();
}

int BackgroundRun::pid() { return watch.pid(); }

bool waitUntil(const std::function<bool()>& seen, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!seen()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::vector<std::string> pinnedClock(const std::string& time) {
#ifdef __SANITIZE_ADDRESS__
    (void)time;
    return {};
#else
    const std::string faketime = findProgram("faketime");
    if (faketime.empty()) return {};
    return {faketime, "-f", time};
#endif
}

std::string straceForTests() {
#ifdef __SANITIZE_ADDRESS__
    return std::string();
#else
    return findProgram("strace");
#endif
}

std::vector<std::string> stopAfterCall(const std::string& call, int nth) {
    const std::string strace = straceForTests();
    if (strace.empty()) return {};
    return {strace, "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + call, "-e",
            "inject=" + call + ":signal=SIGSTOP:when=" + std::to_string(nth)};
}

void RunWatch::started(int pid, int input) {
    std::lock_guard<std::mutex> lock(mutex_);
    pid_ = pid;
    input_ = input;
    changed_.notify_all();
}

void RunWatch::wrote(const char* bytes, std::size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    written_.append(bytes, size);
    changed_.notify_all();
}

void RunWatch::ended() {
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
    changed_.notify_all();
}
