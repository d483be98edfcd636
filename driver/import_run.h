// --import: a script Telvorin wrote, read back into a source file that
// makes the same menu.
#pragma once

#include <string>

struct ModeContext;

/// Returns where the import of the script `path` writes its source: beside
/// it, its name without its last extension, and ".txt".
std::string importedSourcePath(const std::string& path);

/// Reads the script `path` (and the follow-on files it runs) as the game
/// runs it, makes a source file of its menu, proves that the script the
/// source writes does what the script does, and writes the source beside
/// it (importedSourcePath), never over a file that is there; with --check,
/// shows the source and writes nothing. The source's own findings are
/// said as a run of it would say them. Returns 1 when nothing could be
/// written, 2 for a check whose source warns, else 0.
int importScriptFile(const std::string& path, ModeContext& context);
