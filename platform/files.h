// Questions about files that every system answers the same way.
#pragma once

#include <memory>
#include <string>

#include "toolkit/line_reader.h"

class FolderLock;
class Reporter;

/// Returns true when `a` and `b` name one and the same existing file,
/// however each path is spelled (links included).
bool isSameFile(const std::string& a, const std::string& b);

/// Returns `path` in full, from the root of its file system; `path` as it
/// is when the system cannot tell.
std::string fullPath(const std::string& path);

/// Returns a reader of the lines of the file `path` (see LineReader), one
/// that is not open, with the system's reason, when the file cannot be
/// opened for reading.
std::unique_ptr<LineReader> openLines(const std::string& path, std::size_t bufferSize = LineReader::defaultBufferSize,
                                      bool cutLongLines = false);

/// Reads the whole file `path` into `bytes`. Returns an empty text when
/// done, the system's reason otherwise (`bytes` then holds what was read);
/// `opened`, when given, says whether the file could be opened.
std::string readWholeFile(const std::string& path, std::string& bytes, bool* opened = nullptr);

/// Takes `lock` (platform/file_system.h) of the folder of `path`, the one
/// lock of every file a run writes: when another run holds it, says on
/// `reporter` that this one waits, and waits for it.
void lockFolderOf(FolderLock& lock, const std::string& path, Reporter& reporter);
