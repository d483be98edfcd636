// Test helpers that run the real telvorin binary as a user would: in a
// working folder, with arguments or standard input, and collect what it
// writes and its exit status.
#pragma once

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class RunWatch;

#include "generator/credits.h"

/// How to start telvorin.
struct Invocation {
    std::vector<std::string> arguments;
    std::string input;          ///< written to standard input, which then ends
    /// When not empty: standard input stays open and empty until the pause's
    /// prompt shows, then this is written to it and it ends.
    std::string keyAtPause;
    /// Standard input and output on a terminal of their own (a
    /// pseudo-terminal), where keyAtPause is typed; standard error stays apart.
    bool terminal = false;
    bool closedInput = false;   ///< start with no standard input at all
    bool closedOutput = false;  ///< start with a standard output that nobody reads
    unsigned long memoryLimitBytes = 0;  ///< the address-space limit, or 0 for none
    /// The largest file the run may write, or 0 for no limit: a write past
    /// it fails, as on a full disk.
    unsigned long fileSizeLimitBytes = 0;
    std::string folder;         ///< the working folder
    bool unprivileged = false;  ///< run as a user who cannot write what it does not own
    std::vector<std::pair<std::string, std::string>> environment;  ///< set on top of the test's own
    /// A program and its arguments that start telvorin (strace, say);
    /// empty to start it directly.
    std::vector<std::string> wrapper;
    /// When given: told what the run writes as it writes it, so that a test
    /// in another thread can wait for a line while the run goes on.
    RunWatch* watch = nullptr;
};

/// What a run started in another thread has written so far: a test waits
/// for what it needs to see, never for a while.
class RunWatch {
public:
    /// Waits until what the run wrote (standard output and standard error)
    /// holds `text`; false when the run ended without it, or (a guard
    /// against a test that never ends) `limit` passed.
    bool waitFor(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(120));
    /// Sends the signal `number` to the run (and a wrapper that started it),
    /// once it has started.
    void signal(int number);
    /// Writes `text` to the run's standard input (with Invocation::input
    /// empty, standard input stays open until the run ends).
    void type(const std::string& text);
    /// Returns the run's process id (of its wrapper, where it has one), once
    /// it has started; -1 when it ended first.
    int pid();
    /// Lets a run that a stop signal holds (stopAfterCall) go on: sends its
    /// group SIGCONT until it has ended; false when it has not ended within
    /// `limit`.
    bool release(std::chrono::seconds limit = std::chrono::seconds(120));

    // For runTelvorinBinary.
    void started(int pid, int input);
    void wrote(const char* bytes, std::size_t size);
    void ended();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string written_;
    int pid_ = -1;
    int input_ = -1;
    bool ended_ = false;
};

/// What a run gave.
struct Outcome {
    std::string out;
    std::string err;      ///< standard error without its closing summary
    std::string summary;  ///< the summary that closes standard error ("Summary:\n..."), or empty
    int status = -1;  ///< the exit status, or -1 when the process did not exit
    int signal = 0;   ///< the signal that ended the process, or 0
    long peakKib = 0; ///< the process's peak resident memory
    double cpuSeconds = 0;  ///< the processor time the process took, its own and the system's
    bool waitedAtPause = false;  ///< with keyAtPause: still running a while after the prompt
    /// With `terminal`: the terminal was left as the run found it, with line
    /// editing and echo.
    bool terminalRestored = false;
};

/// How the summary that closes standard error begins.
inline const std::string summaryHead = "\nSummary:\n";

/// Runs telvorin. DISPLAY and WAYLAND_DISPLAY are unset unless
/// `environment` sets them.
Outcome runTelvorinBinary(const Invocation& invocation);

/// Waits until `seen` returns true (asked every few milliseconds): what a
/// test needs to see, a file in place say, never a while; false when
/// `limit` passed first (a guard against a test that never ends).
bool waitUntil(const std::function<bool()>& seen, std::chrono::seconds limit = std::chrono::seconds(120));

/// A run of telvorin in a thread of its own, watched as it goes: a test
/// waits for what it writes, types to it, signals it, holds it
/// (stopAfterCall) and lets it go, then takes its outcome. A run still going
/// when this ends is killed.
class BackgroundRun {
public:
    /// Starts `invocation` in `folder` with `arguments`.
    BackgroundRun(const std::string& folder, std::vector<std::string> arguments, Invocation invocation = Invocation());
    ~BackgroundRun();
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    /// Waits for the run's end and returns what it gave.
    const Outcome& finish();
    /// Sends the run the signal `number` (as Ctrl+C or a service manager
    /// would: SIGTERM by default), and returns finish().
    const Outcome& stop(int number = SIGTERM);
    /// Returns the process id of the run (of its wrapper, where it has one).
    int pid();

    RunWatch watch;

private:
    Outcome outcome_;
    std::thread thread_;
};

/// Returns the wrapper (Invocation::wrapper) that runs telvorin with its
/// clock standing still at `time` ("2026-01-01 00:00:00", local time):
/// faketime. Empty where faketime is missing or the build is sanitized
/// (faketime's library cannot come before the sanitizer's); a test then
/// skips.
std::vector<std::string> pinnedClock(const std::string& time);

/// Returns the program strace where a test may hold a run with it: ""
/// where strace is missing, or the build is sanitized (its leak check
/// cannot run under strace, and its own reads fail).
std::string straceForTests();

/// Returns the wrapper (Invocation::wrapper) that stops a run with SIGSTOP
/// once the `nth` call of the system call `call` has returned, holding it
/// there, in the middle of its work, until RunWatch::release; empty where
/// straceForTests is.
std::vector<std::string> stopAfterCall(const std::string& call, int nth);


/// Returns how many instructions the run of `invocation` took, counted by
/// valgrind's callgrind (the same from run to run, whatever else the
/// machine does); 0 when valgrind said nothing. Replaces its wrapper.
double instructionsOf(Invocation invocation, const std::string& valgrind);


/// What a run that would open its script says where no desktop is (the
/// tests run without a display).
inline const std::string noDesktopText = "Not displaying output: there is no desktop to open it in\n";

/// What the pause writes after "Terminating program", on a pipe.
inline const std::string pauseText = "\n\nPress any key to continue . . . \n";

/// A new empty folder that anyone may write into, removed with everything
/// in it when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    /// Returns path() + "/" + name.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

/// Returns the whole content of the file at `path`; "<missing>" when it
/// cannot be read.
std::string readFile(const std::string& path);

/// Writes `content` to the file at `path`, replacing it.
void writeFile(const std::string& path, const std::string& content);

/// Adds `text` at the end of the file at `path`, as a program that writes a
/// log does.
void appendFile(const std::string& path, const std::string& text);

/// Returns true when something exists at `path`.
bool pathExists(const std::string& path);

/// Returns the path of the program `name` on PATH, or empty when there is none.
std::string findProgram(const std::string& name);

/// Returns the lines of `text`, split at line feeds (a last line feed ends
/// the last line).
std::vector<std::string> splitLines(const std::string& text);

/// Runs telvorin in `folder` with `arguments` and `input` on standard input.
Outcome runIn(const std::string& folder, std::vector<std::string> arguments, std::string input = "");
