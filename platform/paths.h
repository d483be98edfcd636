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
