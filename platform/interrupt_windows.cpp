#include "platform/interrupt.h"

#include <cstring>
#include <list>
#include <mutex>

#include <windows.h>

namespace {

// The handler runs on a thread of its own: the list is shared under a lock.
std::mutex lock;
std::list<std::string> registered;

BOOL WINAPI cleanUpAndEnd(DWORD) {
    std::lock_guard<std::mutex> held(lock);
    // The files are opened for sharing their deletion: an open one goes when
    // the process ends.
    for (const std::string& path : registered) DeleteFileA(path.c_str());
    return FALSE;  // the system's own handling ends the process
}

}  // namespace

void cleanUpOnInterrupt() { SetConsoleCtrlHandler(cleanUpAndEnd, TRUE); }

void removeOnInterrupt(const std::string& path) {
    std::lock_guard<std::mutex> held(lock);
    registered.push_back(path);
}

void keepOnInterrupt(const std::string& path) {
    std::lock_guard<std::mutex> held(lock);
    for (auto it = registered.begin(); it != registered.end(); ++it)
        if (*it == path) {
            registered.erase(it);
            return;
        }
}
