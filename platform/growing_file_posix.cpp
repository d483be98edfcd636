/*
 * POSIX side of GrowingFile. A FollowedFile holds a plain descriptor, and identities come from
 * stat and fstat as device and inode numbers with the size. Reads use pread, so no file position
 * is kept between calls.
 */
#include "platform/growing_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct FollowedFile {
    int descriptor = -1;
};

void FollowedFileCloser::operator()(FollowedFile* file) const {
    if (file->descriptor >= 0) close(file->descriptor);
    delete file;
}

namespace {

void identityOf(const struct stat& info, FileIdentity& identity) {
    identity.volume = static_cast<std::uint64_t>(info.st_dev);
    identity.index = static_cast<std::uint64_t>(info.st_ino);
    identity.size = static_cast<std::uint64_t>(info.st_size);
}

}  // namespace

FollowedFilePointer openFollowed(const std::string& path) {
    // O_CLOEXEC keeps the descriptor out of programs that this one starts.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    FollowedFilePointer file(new FollowedFile);
    file->descriptor = fd;
    return file;
}

bool identityOfOpen(const FollowedFile& file, FileIdentity& identity) {
    struct stat info {};
    if (fstat(file.descriptor, &info) != 0) return false;
    identityOf(info, identity);
    return true;
}

bool identityOfNamed(const std::string& path, FileIdentity& identity) {
    struct stat info {};
    // stat follows links; a name that is not a regular file, such as a folder or a device, counts
    // as none.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    identityOf(info, identity);
    return true;
}

std::size_t readFollowedAt(const FollowedFile& file, std::uint64_t offset, char* into, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = pread(file.descriptor, into + done, size - done, static_cast<off_t>(offset + done));
        // An interrupted read is retried. A result of 0 is the end of the file, which ends the
        // loop early with fewer bytes.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}
