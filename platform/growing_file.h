// A file another program writes as it goes, such as the game's console
// log: read as it grows, and read anew from its start when the program
// starts it again (it becomes shorter, or another file takes its name),
// after what the earlier file still held unread. Each system has its own
// source file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

/// What the file did since it was last looked at.
enum class Growth {
    Missing,    ///< there is no file of that name (yet, or any more): nothing was read
    Same,       ///< nothing new
    Grew,       ///< bytes were added at its end: they are read
    Restarted,  ///< it is another file, or shorter than what was read: read from its start
};

/// The system's file, open for reading with every kind of sharing.
struct FollowedFile;

/// Closes a FollowedFile; each system has its own.
struct FollowedFileCloser {
    void operator()(FollowedFile* file) const;
};

/// An open FollowedFile, closed when it goes.
using FollowedFilePointer = std::unique_ptr<FollowedFile, FollowedFileCloser>;

/// A file followed by its name. Opened for reading with every kind of
/// sharing, so that the program that writes it may go on writing, cut it
/// and delete or replace it. Reads at most a block at a time: its memory is
/// that of the block, whatever the file holds.
class GrowingFile {
public:
    explicit GrowingFile(std::string path);
    ~GrowingFile();
    GrowingFile(const GrowingFile&) = delete;
    GrowingFile& operator=(const GrowingFile&) = delete;

    /// Looks at the file and reads what is new, up to `most` bytes, into
    /// `bytes` (emptied first). When it is there and was not open, opens it
    /// (at its end with `fromEnd`, so that only what comes later is read;
    /// the bytes before are then what history() reads). When another file
    /// has taken its name, or the name is gone, the open file's unread end
    /// is read first (Grew), and only then the new file from its start
    /// (Restarted), or Missing. A file shorter than what was read, or that
    /// begins otherwise than it began (cut and written again between two
    /// looks), is read anew from its start (Restarted).
    Growth read(std::string& bytes, std::size_t most, bool fromEnd);

    /// Reads up to `most` bytes of what the open file held before it was
    /// opened at its end, from `offset` on, into `bytes`; empty past them.
    void history(std::uint64_t offset, std::string& bytes, std::size_t most);

    /// How many bytes the open file held before it was opened at its end
    /// (0 when it was read from its start).
    std::uint64_t historySize() const { return history_; }

private:
    void close();
    std::string path_;
    std::uint64_t offset_ = 0;
    std::uint64_t history_ = 0;
    std::string head_;  // the file's first bytes as read, to tell a new start
    FollowedFilePointer file_;  // null when none is open
    bool hadFile_ = false;  // a file was open before: the next one is a new start
};

// The system's part of GrowingFile, one source file for each system.

/// Which file a name or an open file is, and how long.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    std::uint64_t size = 0;
};

/// Opens the file `path` for reading with every kind of sharing; null when
/// there is none.
FollowedFilePointer openFollowed(const std::string& path);

/// Sets `identity` to what `file` is now; false when it cannot tell.
bool identityOfOpen(const FollowedFile& file, FileIdentity& identity);

/// Sets `identity` to what the regular file named `path` is now, without
/// reading it; false when there is none.
bool identityOfNamed(const std::string& path, FileIdentity& identity);

/// Reads up to `size` bytes of `file` at `offset` into `into`; returns how
/// many it read.
std::size_t readFollowedAt(const FollowedFile& file, std::uint64_t offset, char* into, std::size_t size);
