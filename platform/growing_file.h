// A file another program writes as it goes, such as the game's console
// log: read as it grows, and read anew from its start when the program
// starts it again (it becomes shorter, or another file takes its name).
// Each system has its own source file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// What the file did since it was last looked at.
enum class Growth {
    Missing,    ///< there is no file of that name (yet)
    Same,       ///< nothing new
    Grew,       ///< bytes were added at its end: they are read
    Restarted,  ///< it is another file, or shorter than what was read: read from its start
};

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

    /// Looks at the file: when it is there and was not open, opens it (at
    /// its end with `fromEnd`, so that only what comes later is read); when
    /// it is another file, shorter than what was read, or begins otherwise
    /// than it began (cut and written again between two looks), opens it
    /// anew from its start. Then reads what is new, up to `most` bytes, into
    /// `bytes` (emptied first). Returns what happened; Restarted before the
    /// bytes of the new start.
    Growth read(std::string& bytes, std::size_t most, bool fromEnd);

    /// How far into the file reading stands.
    std::uint64_t offset() const { return offset_; }

private:
    std::string path_;
    std::uint64_t offset_ = 0;
    std::string head_;  // the file's first bytes as read, to tell a new start
    void* file_ = nullptr;  // the system's open file, or null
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
void* openFollowed(const std::string& path);

/// Closes a file openFollowed opened.
void closeFollowed(void* file);

/// Sets `identity` to what `file` is now; false when it cannot tell.
bool identityOfOpen(void* file, FileIdentity& identity);

/// Sets `identity` to what the file named `path` is now, without reading
/// it; false when there is none.
bool identityOfNamed(const std::string& path, FileIdentity& identity);

/// Reads up to `size` bytes of `file` at `offset` into `into`; returns how
/// many it read.
std::size_t readFollowedAt(void* file, std::uint64_t offset, char* into, std::size_t size);
