/*
 * Implements ChangeWatch on Windows with one change notification per watched folder. These are
 * waited on together with console input in slices of at most longestLook, so stopAsked is checked
 * between slices. A notification says only that a folder changed, so beingWritten is always false,
 * and links are not followed.
 */
#include "platform/change_watch.h"

#include <algorithm>
#include <vector>

#include <windows.h>

#include "platform/interrupt.h"
#include "platform/paths.h"
#include "platform/unicode_windows.h"

struct ChangeWatch::System {
    std::vector<HANDLE> changes;  // one change notification a folder
};

ChangeWatch::ChangeWatch() : system_(std::make_unique<System>()) {}

ChangeWatch::~ChangeWatch() {
    for (const HANDLE change : system_->changes) FindCloseChangeNotification(change);
}

bool ChangeWatch::watchFolderOf(const std::string& path) {
    const std::string::size_type start = lastPartStart(path);
    const std::string folder = start == 0 ? std::string(".") : path.substr(0, start);
    const HANDLE change = FindFirstChangeNotificationW(
        wideOf(folder).c_str(), FALSE,
        FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE);
    if (change == INVALID_HANDLE_VALUE) return false;
    system_->changes.push_back(change);
    return true;
}

Wake ChangeWatch::wait(int milliseconds, bool keys) {
    // Ctrl+C comes on a thread of its own, and a console's keys are looked
    // at between the folders' notifications: a look every longestLook at
    // the most.
    for (int waited = 0;;) {
        if (stopAsked()) return Wake::Interrupted;
        std::vector<HANDLE> handles = system_->changes;
        if (keys) handles.push_back(GetStdHandle(STD_INPUT_HANDLE));
        // With no limit every slice is longestLook; otherwise the last slice is what remains, e.g.
        // 250 ms waits 100, 100, then 50.
        const int slice = milliseconds < 0 ? longestLook : std::min(longestLook, milliseconds - waited);
        // With neither folders nor keys there is nothing to wait on, so the slice is slept.
        const DWORD ended = handles.empty() ? (Sleep(static_cast<DWORD>(slice)), WAIT_TIMEOUT)
                                            : WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(),
                                                                     FALSE, static_cast<DWORD>(slice));
        if (stopAsked()) return Wake::Interrupted;
        // Folders come first in handles and standard input last, so an index past the folders
        // means a key.
        if (ended >= WAIT_OBJECT_0 && ended < WAIT_OBJECT_0 + handles.size()) {
            const std::size_t index = ended - WAIT_OBJECT_0;
            if (index < system_->changes.size()) {
                // Rearms the notification so the folder's next change signals it again.
                FindNextChangeNotification(system_->changes[index]);
                return Wake::Changed;
            }
            return Wake::Key;
        }
        // Counts whole slices, not the time actually passed.
        waited += slice;
        if (milliseconds >= 0 && waited >= milliseconds) return Wake::TimedOut;
    }
}

bool ChangeWatch::beingWritten(const std::string&) { return false; }
