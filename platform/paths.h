// Facts about paths and text files that differ from system to system.
#pragma once

#include <string>

#ifdef _WIN32
/// The character that separates folders in a path the program makes.
constexpr char folderSeparator = '\\';
/// How many bytes a line end takes in a file written in text mode.
constexpr unsigned lineEndBytes = 2;
#else
/// The character that separates folders in a path the program makes.
constexpr char folderSeparator = '/';
/// How many bytes a line end takes in a file written in text mode.
constexpr unsigned lineEndBytes = 1;
#endif

/// Returns true when `c` separates folders in a path: "/", and on Windows
/// "\" as well.
constexpr bool isFolderSeparator(char c) { return c == '/' || (folderSeparator == '\\' && c == '\\'); }

/// Returns where the last part of `path` begins: just after its last folder
/// separator, or 0 when it holds none.
inline std::string::size_type lastPartStart(const std::string& path) {
    for (std::string::size_type i = path.size(); i > 0; --i)
        if (isFolderSeparator(path[i - 1])) return i;
    return 0;
}

/// Returns `path` without the extension of its last part: the last "." and
/// what follows it, where that "." is not the part's first character (a
/// name such as ".menu" has none).
inline std::string withoutExtension(const std::string& path) {
    const std::string::size_type start = lastPartStart(path);
    const std::string::size_type dot = path.rfind('.');
    return dot == std::string::npos || dot <= start ? path : path.substr(0, dot);
}

/// Returns true when `path` does not depend on the working folder: it
/// begins with "/" (on Windows also with "\\" or a drive such as "C:").
inline bool isAbsolutePath(const std::string& path) {
    if (!path.empty() && isFolderSeparator(path[0])) return true;
    return folderSeparator == '\\' && path.size() >= 2 && path[1] == ':';
}

/// Returns `path` taken from the folder of the file `file`: `path` itself
/// when it is absolute or `file` lies in the working folder.
inline std::string pathBeside(const std::string& file, const std::string& path) {
    return isAbsolutePath(path) ? path : file.substr(0, lastPartStart(file)) + path;
}
