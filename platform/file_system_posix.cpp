#include "platform/file_system.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <utility>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/paths.h"

FileTarget inspectTarget(const std::string& path) {
    FileTarget target;
    target.path = path;
    // No file name holds a NUL byte: the system would read the name only up to it.
    if (path.find('\0') != std::string::npos) return target;
    struct stat info {};
    // Where a chain of symbolic links ends: the file to replace, so that
    // the link keeps leading to it.
    for (int hops = 0; hops < 40 && lstat(target.path.c_str(), &info) == 0 && S_ISLNK(info.st_mode); ++hops) {
        std::string link(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t size = readlink(target.path.c_str(), link.data(), link.size());
        if (size <= 0) break;
        link.resize(static_cast<std::size_t>(size));
        target.path = link[0] == '/' ? link : target.path.substr(0, lastPartStart(target.path)) + link;
    }
    if (stat(target.path.c_str(), &info) != 0) return target;
    struct stat null {};
    if (S_ISREG(info.st_mode)) {
        target.kind = FileTarget::Kind::Regular;
        target.otherNames = info.st_nlink > 1;
        target.permissions = static_cast<int>(info.st_mode & 07777);
    } else if (S_ISDIR(info.st_mode)) {
        target.kind = FileTarget::Kind::Folder;
    } else if (S_ISCHR(info.st_mode) && stat("/dev/null", &null) == 0 && info.st_rdev == null.st_rdev) {
        target.kind = FileTarget::Kind::Device;
    } else {
        target.kind = FileTarget::Kind::Special;
        target.pipe = S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
    }
    return target;
}

std::FILE* createNewFile(const std::string& path, int permissions, std::string& reason, bool) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        // In the words of one who chose the file's name.
        reason = errno == ENOENT    ? "the folder does not exist"
                 : errno == ENOTDIR ? "a part of the folder's path is not a folder"
                                    : systemReason();
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "w");
    if (file == nullptr || (permissions >= 0 && fchmod(fd, static_cast<mode_t>(permissions)) != 0)) {
        reason = systemReason();
        if (file != nullptr) std::fclose(file); else close(fd);
        unlink(path.c_str());
        return nullptr;
    }
    return file;
}

std::FILE* openForReading(const std::string& path, std::string& reason) {
    if (path.find('\0') != std::string::npos) {
        reason = std::strerror(EINVAL);
        return nullptr;
    }
    // Some systems open a folder for reading; it is not a file to read.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        reason = std::strerror(EISDIR);
        return nullptr;
    }
    // A device such as /dev/zero may never end: it is never read.
    const FileTarget target = inspectTarget(path);
    if (target.kind == FileTarget::Kind::Special && !target.pipe) {
        reason = "Not a file (a device, which may never end)";
        return nullptr;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) reason = systemReason();
    return file;
}

std::FILE* openDevice(const std::string& path, bool binary, std::string& reason) {
    std::FILE* file = std::fopen(path.c_str(), binary ? "wb" : "w");
    if (file == nullptr) reason = systemReason();
    return file;
}

std::filesystem::path systemPath(const std::string& path) { return std::filesystem::path(path); }

std::string pathText(const std::filesystem::path& path) { return path.string(); }

std::string replaceFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? std::string() : systemReason();
}

void startWritingToDisk(std::FILE* file) {
#ifdef __linux__
    // A failure here costs nothing: beginSyncToDisk and finishSyncToDisk
    // report what matters.
    sync_file_range(fileno(file), 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    (void)file;
#endif
}

std::string beginSyncToDisk(std::FILE* file) {
#ifdef __linux__
    // The disk starts on it while the next file is written.
    if (sync_file_range(fileno(file), 0, 0, SYNC_FILE_RANGE_WRITE) == 0) return std::string();
#endif
    return fsync(fileno(file)) == 0 ? std::string() : systemReason();
}

std::string finishSyncToDisk(std::FILE* file) { return fsync(fileno(file)) == 0 ? std::string() : systemReason(); }

void removeFile(const std::string& path) { unlink(path.c_str()); }

std::string systemReason() { return std::strerror(errno); }

bool lastFailureWasExisting() { return errno == EEXIST; }

unsigned long currentProcessId() { return static_cast<unsigned long>(getpid()); }

namespace {

// The folders this process holds the lock of, by the folder's identity:
// a second lock of one of them in the same process (a follow that writes
// its script beside its source) shares the first.
struct HeldFolder {
    int descriptor;
    int holders;
};
std::map<std::pair<std::uint64_t, std::uint64_t>, HeldFolder>& heldFolders() {
    static std::map<std::pair<std::uint64_t, std::uint64_t>, HeldFolder> held;
    return held;
}

}  // namespace

bool FolderLock::take(const std::string& path, bool wait) {
    release();
    // The folder the file really lies in: where a link leads, every link
    // on the way resolved by the system.
    const std::string file = inspectTarget(path).path;
    const std::string::size_type start = lastPartStart(file);
    const std::string folder = start == 0 ? std::string(".") : file.substr(0, start);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        close(fd);
        return true;
    }
    const std::pair<std::uint64_t, std::uint64_t> key{static_cast<std::uint64_t>(info.st_dev),
                                                      static_cast<std::uint64_t>(info.st_ino)};
    const auto held = heldFolders().find(key);
    if (held != heldFolders().end()) {
        close(fd);
        ++held->second.holders;
        folder_ = key;
        holding_ = true;
        return true;
    }
    while (flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
        if (errno == EINTR) continue;
        const bool taken = errno == EWOULDBLOCK;  // another run has it; anything else locks nothing
        close(fd);
        return !taken;
    }
    heldFolders()[key] = {fd, 1};
    folder_ = key;
    holding_ = true;
    return true;
}

void FolderLock::release() {
    if (!holding_) return;
    holding_ = false;
    const auto held = heldFolders().find(folder_);
    if (held == heldFolders().end() || --held->second.holders > 0) return;
    close(held->second.descriptor);  // the lock goes with the last descriptor of the folder
    heldFolders().erase(held);
}

bool fileStamp(const std::string& path, FileStamp& stamp) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    stamp.volume = static_cast<std::uint64_t>(info.st_dev);
    stamp.index = static_cast<std::uint64_t>(info.st_ino);
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return true;
}

std::string keepCopyOf(const std::string& path, const std::string& copy) {
    // A second name for the same bytes, made in one step; it never
    // replaces a file of that name.
    if (link(path.c_str(), copy.c_str()) == 0) return std::string();
    if (errno == EEXIST) return systemReason();
    // A file system without hard links: a copy, made new.
    std::string reason;
    std::FILE* from = openForReading(path, reason);
    if (from == nullptr) return reason;
    std::FILE* to = createNewFile(copy, -1, reason, true);
    if (to == nullptr) {
        std::fclose(from);
        return reason;
    }
    char block[1 << 16];
    for (std::size_t got; reason.empty() && (got = std::fread(block, 1, sizeof block, from)) > 0;)
        if (std::fwrite(block, 1, got, to) != got) reason = systemReason();
    if (reason.empty() && std::ferror(from)) reason = systemReason();
    if (std::fclose(to) != 0 && reason.empty()) reason = systemReason();
    std::fclose(from);
    if (!reason.empty()) unlink(copy.c_str());
    return reason;
}
