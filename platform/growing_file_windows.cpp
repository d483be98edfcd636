/*
 * Windows side of GrowingFile. A FollowedFile holds a handle opened with read, write and delete
 * sharing, and identities come from GetFileInformationByHandle as the volume serial, the 64-bit
 * file index and the size. Each read names its offset in an OVERLAPPED, so the handle's own
 * position is not relied on.
 */
#include "platform/growing_file.h"

#include <windows.h>

#include "platform/unicode_windows.h"

struct FollowedFile {
    HANDLE handle = INVALID_HANDLE_VALUE;
};

void FollowedFileCloser::operator()(FollowedFile* file) const {
    if (file->handle != INVALID_HANDLE_VALUE) CloseHandle(file->handle);
    delete file;
}

namespace {

// The file of `path` opened so that its writer may go on writing, cut,
// delete and replace it; INVALID_HANDLE_VALUE when there is none.
HANDLE openShared(const std::string& path, DWORD access) {
    return CreateFileW(wideOf(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool identityOf(HANDLE handle, FileIdentity& identity) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(handle, &info) == 0) return false;
    identity.volume = info.dwVolumeSerialNumber;
    // The index is joined from its two 32-bit halves with the high half shifted up, and the size
    // below is joined the same way.
    identity.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    identity.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return true;
}

}  // namespace

FollowedFilePointer openFollowed(const std::string& path) {
    const HANDLE handle = openShared(path, GENERIC_READ);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    FollowedFilePointer file(new FollowedFile);
    file->handle = handle;
    return file;
}

bool identityOfOpen(const FollowedFile& file, FileIdentity& identity) { return identityOf(file.handle, identity); }

bool identityOfNamed(const std::string& path, FileIdentity& identity) {
    // FILE_READ_ATTRIBUTES asks only for the identity; the contents are not opened for reading,
    // and the handle is closed at once.
    const HANDLE handle = openShared(path, FILE_READ_ATTRIBUTES);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool known = identityOf(handle, identity);
    CloseHandle(handle);
    return known;
}

std::size_t readFollowedAt(const FollowedFile& file, std::uint64_t offset, char* into, std::size_t size) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    // A single ReadFile with no loop: it may return fewer bytes than asked, and a failure reads as
    // 0 bytes, like the end of the file.
    if (ReadFile(file.handle, into, static_cast<DWORD>(size), &got, &at) == 0) return 0;
    return got;
}
