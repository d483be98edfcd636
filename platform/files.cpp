/*
 * Portable file helpers built on the platform calls of file_system.h. They convert paths with
 * systemPath and pathText, open files through openForReading so failures carry its reasons, and
 * take folder locks without waiting first.
 */
#include "platform/files.h"

#include <filesystem>
#include <system_error>

#include "platform/file_system.h"
#include "toolkit/report.h"

bool isSameFile(const std::string& a, const std::string& b) {
    // No file name holds a NUL byte; the system would read the name only up to it.
    if (a.find('\0') != std::string::npos || b.find('\0') != std::string::npos) return false;
    std::error_code error;
    const bool same = std::filesystem::equivalent(systemPath(a), systemPath(b), error);
    // A missing or unreadable path sets error, which makes the answer false instead of throwing.
    return !error && same;
}

std::string fullPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(systemPath(path), error);
    return error ? path : pathText(full);
}

std::unique_ptr<LineReader> openLines(const std::string& path, std::size_t bufferSize, bool cutLongLines) {
    std::string reason;
    std::FILE* file = openForReading(path, reason);
    return std::make_unique<LineReader>(file, reason, bufferSize, cutLongLines);
}

std::string readWholeFile(const std::string& path, std::string& bytes, bool* opened) {
    bytes.clear();
    std::string reason;
    std::FILE* file = openForReading(path, reason);
    if (opened != nullptr) *opened = file != nullptr;
    if (file == nullptr) return reason;
    char block[1 << 16];
    // Reads 64 KiB at a time until fread gives 0; ferror then tells a read error apart from the
    // end of the file.
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) bytes.append(block, got);
    if (std::ferror(file)) reason = systemReason();
    std::fclose(file);
    return reason;
}

void lockFolderOf(FolderLock& lock, const std::string& path, Reporter& reporter) {
    // A lock that is free at once needs no message; only a lock held by another run is announced
    // before waiting.
    if (lock.take(path, false)) return;
    reporter.message("Waiting for another run that writes beside " + shownOnTerminal(path) + "...\n");
    lock.take(path, true);
}
