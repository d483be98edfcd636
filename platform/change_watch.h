// Waiting for files to change without looking at them again and again: the
// system tells when something happens in a watched folder (on Linux its
// inotify, on Windows its change notifications, looked at every 100 ms at
// the most), when a key comes on standard input, or when an interruption
// asks the run to stop. Each system has its own source file.
#pragma once

#include <memory>
#include <string>

/// What ended a wait.
enum class Wake {
    Changed,      ///< something in a watched folder changed
    Key,          ///< a key is there to read on standard input
    Interrupted,  ///< an interruption asked the run to stop (stopAsked)
    TimedOut,     ///< the time given passed first
};

/// The folders a wait watches, and the files in them being written.
class ChangeWatch {
public:
    ChangeWatch();
    ~ChangeWatch();
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

    /// Watches the folder of `path`, and where `path` is a symbolic link
    /// the folder of the file it leads to as well. Returns false when the
    /// system cannot watch it (waits then end at their time).
    bool watchFolderOf(const std::string& path);

    /// Waits up to `milliseconds` (-1 for no limit) for a change in a
    /// watched folder, a key on standard input when `keys`, or an
    /// interruption; says which came first.
    Wake wait(int milliseconds, bool keys);

    /// Returns true while another program writes the file `path` in place
    /// in a watched folder: it was changed and has not been closed since,
    /// as an editor that truncates a file and writes it again leaves it
    /// half-way. False where the system cannot tell.
    bool beingWritten(const std::string& path);

    /// How long a wait goes at the most where the system tells of no change
    /// (Windows' console keys, and interruptions there).
    static constexpr int longestLook = 100;

private:
    struct System;
    std::unique_ptr<System> system_;
};
