#include "platform/growing_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int descriptorOf(void* file) { return static_cast<int>(reinterpret_cast<std::intptr_t>(file)) - 1; }

void identityOf(const struct stat& info, FileIdentity& identity) {
    identity.volume = static_cast<std::uint64_t>(info.st_dev);
    identity.index = static_cast<std::uint64_t>(info.st_ino);
    identity.size = static_cast<std::uint64_t>(info.st_size);
}

}  // namespace

void* openFollowed(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Kept as the descriptor plus one: null is none.
    return fd < 0 ? nullptr : reinterpret_cast<void*>(static_cast<std::intptr_t>(fd) + 1);
}

void closeFollowed(void* file) {
    if (file != nullptr) close(descriptorOf(file));
}

bool identityOfOpen(void* file, FileIdentity& identity) {
    struct stat info {};
    if (fstat(descriptorOf(file), &info) != 0) return false;
    identityOf(info, identity);
    return true;
}

bool identityOfNamed(const std::string& path, FileIdentity& identity) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    identityOf(info, identity);
    return true;
}

std::size_t readFollowedAt(void* file, std::uint64_t offset, char* into, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = pread(descriptorOf(file), into + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}
