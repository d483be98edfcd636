// What Telvorin needs of the system's file system to put a finished file in
// place of its target: what the target is, a temporary file beside it, and
// the replacement. Each system has its own source file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

/// What is at a path a run is about to write, and where writing goes.
struct FileTarget {
    /// Device: the null device, written directly; Special: a FIFO, a
    /// socket or any other device, which a run never opens.
    enum class Kind { Missing, Regular, Folder, Device, Special };
    Kind kind = Kind::Missing;
    /// Where the file is written: for a symbolic link, the file it leads to
    /// (which need not exist), otherwise the path as given.
    std::string path;
    /// A regular file that has other names (hard links) than this one.
    bool otherNames = false;
    /// Special: a FIFO or a socket, which ends once its writer is done; any
    /// other device (such as /dev/zero) may never end.
    bool pipe = false;
    /// A regular file's permission bits, which its replacement keeps; -1
    /// where the system has none.
    int permissions = -1;
};

/// Returns what is at `path`, following symbolic links; a broken link or a
/// loop reads as a missing file at the link's end.
FileTarget inspectTarget(const std::string& path);

/// Creates the file `path`, which must not exist yet, and opens it for
/// writing in text mode (in binary mode with `binary`: bytes as they are), with `permissions` when not -1. Returns nullptr
/// when it cannot (also when it exists), with the system's reason in
/// `reason`.
std::FILE* createNewFile(const std::string& path, int permissions, std::string& reason, bool binary = false);

/// Opens the existing file `path` for reading its bytes as they are.
/// Returns nullptr when it cannot, with the system's reason in `reason`:
/// also for a folder ("Is a directory"), for a name that holds a NUL byte
/// ("Invalid argument"), which no file has, and for a device other than the
/// null device or a pipe, which may never end.
std::FILE* openForReading(const std::string& path, std::string& reason);

/// Opens `path`, a device such as the null device, for writing as it is
/// (in binary mode with `binary`). Returns nullptr when it cannot, with the
/// system's reason in `reason`.
std::FILE* openDevice(const std::string& path, bool binary, std::string& reason);

/// Returns `path`, the program's text of a path, as the system's path
/// (on Windows its UTF-16, see platform/unicode_windows.h).
std::filesystem::path systemPath(const std::string& path);

/// Returns the system's path `path` as the program's text of it.
std::string pathText(const std::filesystem::path& path);

/// Puts the file `from` in place of `to`, replacing what is there, in one
/// step, with a plain rename. Returns an empty text when done, the system's
/// reason otherwise.
std::string replaceFile(const std::string& from, const std::string& to);

/// Asks the system to begin writing what it holds of `file` out to the
/// disk while the program goes on writing more of it, and returns without
/// waiting; does nothing where the system cannot (Windows).
void startWritingToDisk(std::FILE* file);

/// Begins to write what the system holds of `file` (flushed already) out
/// to the disk, and returns without waiting where the system can (Linux);
/// elsewhere it writes it out and waits. finishSyncToDisk then waits for
/// it: files begun one after the other reach the disk together. Returns an
/// empty text when done, the system's reason otherwise.
std::string beginSyncToDisk(std::FILE* file);

/// Waits until `file`, whose writing out beginSyncToDisk began, is on the
/// disk: its bytes and its size. Returns an empty text when it is, the
/// system's reason otherwise.
std::string finishSyncToDisk(std::FILE* file);

/// Removes the file `path`, if it is there.
void removeFile(const std::string& path);

/// Returns the system's text for the last failed call (errno).
std::string systemReason();

/// Returns true when the last failed call found that the file exists.
bool lastFailureWasExisting();

/// Returns the number the system gives this process.
unsigned long currentProcessId();

/// What a file is and when it last changed: two stamps of one path differ
/// once the file was replaced or written.
struct FileStamp {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  ///< nanoseconds, as fine as the system keeps them
    bool operator==(const FileStamp& other) const {
        return volume == other.volume && index == other.index && size == other.size && modified == other.modified;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

/// Sets `stamp` to what the file `path` (links followed) is now; false
/// when there is none.
bool fileStamp(const std::string& path, FileStamp& stamp);

/// Gives the file `path` the further name `copy`, which must not exist: a
/// second name for the same bytes where the system has them (a hard link),
/// else a copy. Returns an empty text when done, the system's reason
/// otherwise (nothing is then left at `copy`).
std::string keepCopyOf(const std::string& path, const std::string& copy);

/// The lock that keeps runs from putting their files in place in one folder
/// at the same time: taken for a file (or the files of one chain) and given
/// up when they are in place, or when the object goes.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock() { release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    /// Takes the lock of the folder `path` really lies in (where a link
    /// leads, however the folder is spelled): returns true when this
    /// object has it, false when another run holds it (with `wait`, waits
    /// for it instead). A lock this process holds already is shared. A
    /// folder that cannot be opened is not locked (writing into it fails
    /// anyway), and true is returned.
    bool take(const std::string& path, bool wait);

    /// Gives the lock up, if this object has it.
    void release();

private:
#ifdef _WIN32
    void* held_ = nullptr;  // the named mutex
#else
    std::pair<std::uint64_t, std::uint64_t> folder_{};  // the folder's device and number, while held
    bool holding_ = false;
#endif
};
