// A run of a source file: its findings, then its script committed, or its
// failures.
#pragma once

#include <string>

struct ModeContext;

/// Writes the script of the source file `path`, as the table of modes runs
/// a run on a source. Returns 1 when the file could not be read, its
/// settings could not be used, its files could not be written, or the
/// menu written has errors the game will not run past; else 0.
int runSource(const std::string& path, ModeContext& context);
