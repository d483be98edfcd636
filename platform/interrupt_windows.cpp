#include "platform/interrupt.h"

#include <atomic>
#include <list>
#include <mutex>
#include <string>
#include <utility>

#include <windows.h>

#include "platform/unicode_windows.h"

namespace {

// The handler runs on a thread of its own: the list is shared under a lock.
// Each path is kept as the system names the file, ready for the handler.
std::mutex lock;
std::list<std::pair<std::string, std::wstring>> registered;
void (*restoreFirst)() = nullptr;
std::atomic<bool> stopFirst{false};  // the first Ctrl+C or Ctrl+Break only asks to stop
std::atomic<bool> stopped{false};

BOOL WINAPI cleanUpAndEnd(DWORD event) {
    if ((event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) && stopFirst && !stopped.exchange(true)) return TRUE;
    std::lock_guard<std::mutex> held(lock);
    // The files are opened for sharing their deletion: an open one goes when
    // the process ends.
    for (const auto& path : registered) DeleteFileW(path.second.c_str());
    if (restoreFirst != nullptr) restoreFirst();
    return FALSE;  // the system's own handling ends the process
}

}  // namespace

void cleanUpOnInterrupt() { SetConsoleCtrlHandler(cleanUpAndEnd, TRUE); }

void removeOnInterrupt(const std::string& path) {
    std::wstring wide = wideOf(path);
    std::lock_guard<std::mutex> held(lock);
    registered.emplace_back(path, std::move(wide));
}

void keepOnInterrupt(const std::string& path) {
    std::lock_guard<std::mutex> held(lock);
    for (auto it = registered.begin(); it != registered.end(); ++it)
        if (it->first == path) {
            registered.erase(it);
            return;
        }
}

void restoreOnInterrupt(void (*restore)()) {
    std::lock_guard<std::mutex> held(lock);
    restoreFirst = restore;
}

void stopOnInterrupt(bool asked) { stopFirst = asked; }

bool stopAsked() { return stopped; }

int interruptWakeDescriptor() { return -1; }
