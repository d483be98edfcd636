// Questions about files that every system answers the same way.
#pragma once

#include <string>

/// Returns true when `a` and `b` name one and the same existing file,
/// however each path is spelled (links included).
bool isSameFile(const std::string& a, const std::string& b);

/// Returns `path` in full, from the root of its file system; `path` as it
/// is when the system cannot tell.
std::string fullPath(const std::string& path);
