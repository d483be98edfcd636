// The marker scan: picks the marker lines and the naming instructions out of
// a dump of the game console.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class Reporter;
class LineReader;

/// The start of a marker line.
inline const std::string markerPrefix = "TELEPORT MARKER : (";
/// What marks a naming instruction.
inline const std::string namingTag = "$$$";

/// Receives one point: its name, its coordinates and the dump's line that
/// named it (from 1).
using PointSink =
    std::function<void(const std::string& name, const std::string& coordinates, std::int64_t line)>;

/// Returns true when the file at `path` holds, in its first hundred thousand
/// lines, a marker line and a naming instruction: a console dump, whatever
/// its name.
bool looksLikeConsoleDump(const std::string& path);

/// Reads `dump` (opened with its long lines cut) to its end, line by line,
/// writing "Detecting coordinates" for each marker line and "Naming
/// instruction" for each naming instruction to `reporter`, and hands `sink`
/// one point per naming instruction (but one for the same name twice in a
/// row with no marker line between, as the console records a typed line
/// and then what it printed), with the coordinates of the marker line seen
/// last (defaultCoordinates before the first), before the next
/// line is read. A line longer than the reader's buffer is read up to that
/// length only, with a warning naming `path` and the line. Whether the
/// reading broke off, `dump` tells.
void scanConsoleDump(LineReader& dump, const std::string& path, Reporter& reporter, const PointSink& sink);
