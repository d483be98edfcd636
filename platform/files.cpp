#include "platform/files.h"

#include <filesystem>
#include <system_error>

bool isSameFile(const std::string& a, const std::string& b) {
    // No file name holds a NUL byte; the system would read the name only up to it.
    if (a.find('\0') != std::string::npos || b.find('\0') != std::string::npos) return false;
    std::error_code error;
    const bool same = std::filesystem::equivalent(a, b, error);
    return !error && same;
}

std::string fullPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.string();
}
