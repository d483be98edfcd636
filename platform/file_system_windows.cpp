/*
 * Windows side of the file system calls. Each UTF-8 path becomes a wide path through wideOf for
 * the wide forms of the system calls, and each system error comes back as UTF-8 text through
 * reasonOf. inspectTarget tells folders, devices, pipes and regular files apart and gives the path
 * where a link leads, and FolderLock::take builds on it to name one mutex for each folder. The
 * only shared state is lastError: reasonOf and createNewFile set it, and lastFailureWasExisting
 * reads it, so it answers only for the last failure recorded.
 */
#include "platform/file_system.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>

#include <windows.h>

#include "platform/unicode_windows.h"

namespace {

// The last system error recorded; zero after a createNewFile that succeeds.
DWORD lastError = 0;

// Turns a system error code into its message in UTF-8, with trailing CR, LF and full stops cut. A
// message ending "found.\r\n" loses those three characters, and an empty message gives "error "
// and the number. It also records the code in lastError.
std::string reasonOf(DWORD error) {
    lastError = error;
    wchar_t text[512] = {};
    const DWORD size = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                      text, sizeof text / sizeof *text, nullptr);
    std::string reason = utf8Of(std::wstring_view(text, size));
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    return reason.empty() ? "error " + std::to_string(error) : reason;
}

}  // namespace

FileTarget inspectTarget(const std::string& path) {
    FileTarget target;
    target.path = path;
    // No file name holds a NUL byte: the system would read the name only up to it.
    if (path.find('\0') != std::string::npos) return target;
    const std::wstring wide = wideOf(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        target.kind = FileTarget::Kind::Folder;
        return target;
    }
    // Devices such as NUL answer no attributes of a file but can be opened.
    const HANDLE handle = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return target;
    const DWORD type = GetFileType(handle);
    if (type == FILE_TYPE_CHAR) {
        target.kind = FileTarget::Kind::Device;  // NUL, written directly
    } else if (type != FILE_TYPE_DISK) {
        target.kind = FileTarget::Kind::Special;  // a pipe
        target.pipe = true;
    } else {
        target.kind = FileTarget::Kind::Regular;
        BY_HANDLE_FILE_INFORMATION information{};
        if (GetFileInformationByHandle(handle, &information) != 0) target.otherNames = information.nNumberOfLinks > 1;
        // Opened through a symbolic link, the file where the link leads:
        // that file is replaced, and the link keeps working.
        wchar_t final[MAX_PATH * 4] = {};
        wchar_t full[MAX_PATH * 4] = {};
        // When the name fits, size counts characters without the final NUL. When the buffer is too
        // small, size is the length needed, so the check below fails and the path stays as given.
        const DWORD size = GetFinalPathNameByHandleW(handle, final, MAX_PATH * 4, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (size > 0 && size < MAX_PATH * 4 && GetFullPathNameW(wide.c_str(), MAX_PATH * 4, full, nullptr) != 0) {
            std::wstring resolved = final;
            // The final path comes back as \\?\C:\... and the full path as C:\...; cutting the
            // prefix lets the two compare case-insensitively.
            if (resolved.compare(0, 4, L"\\\\?\\") == 0) resolved.erase(0, 4);
            if (lstrcmpiW(resolved.c_str(), full) != 0) target.path = utf8Of(resolved);
        }
    }
    CloseHandle(handle);
    return target;
}

// CREATE_NEW fails on an existing name, so no file is ever overwritten; its failure code stays in
// lastError for lastFailureWasExisting. The handle then becomes a CRT descriptor and a FILE,
// binary or text as asked.
std::FILE* createNewFile(const std::string& path, int, std::string& reason, bool binary) {
    // Shared for deletion, so that an interrupted run can remove it while
    // it is still open.
    const std::wstring wide = wideOf(path);
    const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        reason = error == ERROR_PATH_NOT_FOUND ? "the folder does not exist" : reasonOf(error);
        lastError = error;
        return nullptr;
    }
    lastError = 0;
    // Once this succeeds the descriptor owns the handle, and closing it closes the handle, so only
    // one of the two is closed below.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | (binary ? _O_BINARY : _O_TEXT));
    std::FILE* file = fd < 0 ? nullptr : _fdopen(fd, binary ? "wb" : "w");
    if (file == nullptr) {
        reason = std::strerror(errno);
        if (fd >= 0) _close(fd); else CloseHandle(handle);
        // The file just created is removed, so a failed wrap leaves no empty file behind.
        DeleteFileW(wide.c_str());
    }
    return file;
}

std::FILE* openForReading(const std::string& path, std::string& reason) {
    if (path.find('\0') != std::string::npos) {
        reason = std::strerror(EINVAL);
        return nullptr;
    }
    const std::wstring wide = wideOf(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        reason = std::strerror(EISDIR);
        return nullptr;
    }
    std::FILE* file = _wfopen(wide.c_str(), L"rb");
    if (file == nullptr) reason = systemReason();
    return file;
}

std::FILE* openDevice(const std::string& path, bool binary, std::string& reason) {
    std::FILE* file = _wfopen(wideOf(path).c_str(), binary ? L"wb" : L"w");
    if (file == nullptr) reason = systemReason();
    return file;
}

std::filesystem::path systemPath(const std::string& path) { return std::filesystem::path(wideOf(path)); }

std::string pathText(const std::filesystem::path& path) { return utf8Of(path.wstring()); }

std::string replaceFile(const std::string& from, const std::string& to) {
    // The rename is on the disk once it returns.
    if (MoveFileExW(wideOf(from).c_str(), wideOf(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
        return std::string();
    return reasonOf(GetLastError());
}

void startWritingToDisk(std::FILE*) {}

std::string beginSyncToDisk(std::FILE* file) {
    // Windows cannot begin a flush without waiting for it: the file is on
    // the disk once this returns.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle) != 0) return std::string();
    return reasonOf(GetLastError());
}

std::string finishSyncToDisk(std::FILE*) { return std::string(); }

void removeFile(const std::string& path) { DeleteFileW(wideOf(path).c_str()); }

std::string systemReason() { return std::strerror(errno); }

// ERROR_FILE_EXISTS comes from CREATE_NEW in createNewFile; ERROR_ALREADY_EXISTS can arrive from
// keepCopyOf's hard link through reasonOf.
bool lastFailureWasExisting() { return lastError == ERROR_FILE_EXISTS || lastError == ERROR_ALREADY_EXISTS; }

unsigned long currentProcessId() { return GetCurrentProcessId(); }

// Takes a mutex named after the folder, waiting forever or not at all. Returns true when the mutex
// is held, when no name or mutex could be had, or when the wait itself failed. Returns false only
// when a zero wait timed out.
bool FolderLock::take(const std::string& path, bool wait) {
    release();
    // One name for the folder however it is spelled: the full path of the
    // folder the file really lies in (where a link leads), hashed. A mutex
    // this thread holds already is taken again at once.
    wchar_t full[MAX_PATH * 4] = {};
    const std::string file = inspectTarget(path).path;
    // The folder is the text before the last slash or backslash: "a\x.cfg" gives "a", and a bare
    // "x.cfg" gives "", which becomes ".".
    std::string folder = file.substr(0, file.find_last_of("/\\") == std::string::npos ? 0 : file.find_last_of("/\\"));
    if (folder.empty()) folder = ".";
    if (GetFullPathNameW(wideOf(folder).c_str(), MAX_PATH * 4, full, nullptr) == 0) return true;
    CharLowerW(full);
    unsigned long hash = 5381;
    // Hash of the form h*33+c, starting from 5381. For the single character L'a' (97): 5381*33+97
    // = 177670. The unsigned long wraps on long paths.
    for (const wchar_t* c = full; *c != L'\0'; ++c) hash = hash * 33 + static_cast<unsigned long>(*c);
    const std::wstring name = L"Local\\telvorin-" + std::to_wstring(hash);
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (mutex == nullptr) return true;
    const DWORD waited = WaitForSingleObject(mutex, wait ? INFINITE : 0);
    // WAIT_ABANDONED means the former holder ended without releasing the mutex; this thread owns
    // it all the same.
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) {
        held_ = mutex;
        return true;
    }
    CloseHandle(mutex);
    return waited == WAIT_FAILED;
}

void FolderLock::release() {
    if (held_ == nullptr) return;
    ReleaseMutex(static_cast<HANDLE>(held_));
    CloseHandle(static_cast<HANDLE>(held_));
    held_ = nullptr;
}

bool fileStamp(const std::string& path, FileStamp& stamp) {
    const HANDLE handle = CreateFileW(wideOf(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    if (!known) return false;
    stamp.volume = info.dwVolumeSerialNumber;
    stamp.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    stamp.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    // The write time counts 100-nanosecond steps, and the factor 100 turns them into nanoseconds.
    stamp.modified = static_cast<std::int64_t>(
        ((static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime) *
        100);
    return true;
}

// Keeps the current contents of path under the name copy. It uses a hard link when it can, so
// nothing is copied; an existing copy is reported rather than replaced, and a full copy is the
// fallback.
std::string keepCopyOf(const std::string& path, const std::string& copy) {
    const std::wstring from = wideOf(path), to = wideOf(copy);
    if (CreateHardLinkW(to.c_str(), from.c_str(), nullptr) != 0) return std::string();
    if (GetLastError() == ERROR_ALREADY_EXISTS) return reasonOf(GetLastError());
    // A file system without hard links: a copy, made new.
    if (CopyFileW(from.c_str(), to.c_str(), TRUE) != 0) return std::string();
    return reasonOf(GetLastError());
}
