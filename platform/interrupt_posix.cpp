#include "platform/interrupt.h"

#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

// The registered files, a list that the handler walks: it is changed only
// with the interruptions held back, so the handler never sees it half-way.
struct Registered {
    Registered* next;
    char path[1];  // longer, as allocated
};
Registered* volatile registered = nullptr;
void (*volatile restoreFirst)() = nullptr;
volatile sig_atomic_t stopFirst = 0;  // the first interruption only asks to stop
volatile sig_atomic_t stopped = 0;
volatile int wakeWrite = -1;  // the pipe a wait watches, written once a stop is asked
int wakeRead = -1;
const int interruptions[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void cleanUpAndEnd(int signalNumber) {
    if (stopFirst != 0 && stopped == 0) {
        stopped = 1;
        if (wakeWrite >= 0) {
            const char byte = 1;
            [[maybe_unused]] const ssize_t written = write(wakeWrite, &byte, 1);
        }
        return;
    }
    for (Registered* file = registered; file != nullptr; file = file->next) unlink(file->path);
    if (restoreFirst != nullptr) restoreFirst();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

// Holds the interruptions back for as long as it lives.
class HeldBack {
public:
    HeldBack() {
        sigset_t set;
        sigemptyset(&set);
        for (int signalNumber : interruptions) sigaddset(&set, signalNumber);
        sigprocmask(SIG_BLOCK, &set, &saved_);
    }
    ~HeldBack() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
    HeldBack(const HeldBack&) = delete;
    HeldBack& operator=(const HeldBack&) = delete;

private:
    sigset_t saved_;
};

}  // namespace

void cleanUpOnInterrupt() {
    for (int signalNumber : interruptions) {
        struct sigaction action {};
        if (sigaction(signalNumber, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
        action.sa_handler = cleanUpAndEnd;
        sigemptyset(&action.sa_mask);
        for (int other : interruptions) sigaddset(&action.sa_mask, other);
        action.sa_flags = 0;
        sigaction(signalNumber, &action, nullptr);
    }
    // A write past the file size limit (ulimit -f) fails as a write, with
    // its reason, instead of ending the run without a word.
    std::signal(SIGXFSZ, SIG_IGN);
}

void removeOnInterrupt(const std::string& path) {
    auto* file = static_cast<Registered*>(::operator new(sizeof(Registered) + path.size()));
    std::memcpy(file->path, path.c_str(), path.size() + 1);
    HeldBack held;
    file->next = registered;
    registered = file;
}

void keepOnInterrupt(const std::string& path) {
    HeldBack held;
    for (Registered* volatile* link = &registered; *link != nullptr; link = &(*link)->next) {
        Registered* file = *link;
        if (path == file->path) {
            *link = file->next;
            ::operator delete(file);
            return;
        }
    }
}

void restoreOnInterrupt(void (*restore)()) { restoreFirst = restore; }

void stopOnInterrupt(bool asked) { stopFirst = asked ? 1 : 0; }

bool stopAsked() { return stopped != 0; }

int interruptWakeDescriptor() {
    if (wakeRead >= 0) return wakeRead;
    int ends[2];
    if (pipe(ends) != 0) return -1;
    for (const int end : ends) {
        fcntl(end, F_SETFD, FD_CLOEXEC);
        fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    HeldBack held;
    wakeRead = ends[0];
    wakeWrite = ends[1];
    // A stop asked before the pipe was there wakes the first wait too.
    if (stopped != 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(wakeWrite, &byte, 1);
    }
    return wakeRead;
}
