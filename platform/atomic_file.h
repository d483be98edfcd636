// A file that is whole or untouched: written aside, under a temporary name
// in its target's folder, and put in place of its target only when it is
// complete and the caller commits it.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "toolkit/status.h"

/// One file of a run's output. Until commit() the target is as it was; a
/// file that is never committed leaves nothing behind, also when the run is
/// interrupted (see platform/interrupt.h).
///
/// A symbolic link as the target is followed: the file it leads to is
/// replaced, and the link keeps working. An existing target keeps its
/// permission bits, and the finished file is on the disk before it replaces
/// it. A target with other hard links is replaced like any file: its other
/// names keep the earlier file (hadOtherNames says so). The null device
/// (such as /dev/null) is written directly; a FIFO, a socket or another
/// device is never opened.
class AtomicFile {
public:
    /// A file that will replace `target` (as the user gave it), written in
    /// text mode, or with `binary` byte for byte (line ends as they are).
    /// Each failure is one of the row `failure` ("cannot write {1}:
    /// {reason}"), the target its subject, the system's reason in plain
    /// words.
    AtomicFile(std::string target, FindingId failure, bool binary = false);
    /// Removes the temporary file unless it was committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    /// Creates the temporary file. Fails with the system's reason (a missing
    /// or unwritable folder, a target that is a folder).
    Status open();

    /// Appends `text`; false once anything has failed (finish() says why),
    /// and before open() or after finish().
    bool write(std::string_view text);

    /// Writes out the file: it is complete. Where it will replace a file it
    /// is on its way to the disk and stays open until sync(); otherwise it
    /// is closed. Fails with the reason of the first failed write, or of
    /// the close.
    Status finish();

    /// Opens the file, writes `bytes` and finishes it (open, write and
    /// finish in one); fails as the first of them that fails.
    Status writeWhole(std::string_view bytes);

    /// Waits until the finished file is on the disk, where it will replace
    /// a file, and closes it (several files finished first and then synced
    /// reach the disk together). Fails with the system's reason.
    Status sync();

    /// Puts the finished file in place of the target, synced first. Fails
    /// with the system's reason, the target then as it was.
    Status commit();

    /// Puts the finished file at the target, which must not be there: it
    /// never replaces a file, also one made meanwhile. Fails with the
    /// system's reason, the target then as it was.
    Status commitNew();
    /// Removes the temporary file; the target stays as it was.
    void discard();

    /// True once open() found a target with other names (hard links).
    bool hadOtherNames() const { return where_.otherNames; }

    /// The size of the file's buffer: the stream gathers small pieces up to
    /// it, and puts larger ones as they are.
    static constexpr std::size_t bufferSize = 1 << 16;

private:
    bool put(std::string_view text);
    void close();
    // True when the file will replace an earlier one, and so is flushed.
    bool replaces() const { return !temporary_.empty() && where_.kind == FileTarget::Kind::Regular; }

    Status failed(std::string reason) const;

    std::string target_;
    FindingId failure_;
    bool binary_;
    FileTarget where_;
    std::string temporary_;  // empty when writing directly, or once gone
    std::FILE* file_ = nullptr;
    std::size_t notOnItsWay_ = 0;  // bytes put since the system last began writing the file out
    bool syncing_ = false;  // finished, open, on its way to the disk: sync() waits for it
    std::string reason_;  // of the first failure
};
