// A run of a console dump: its points extracted beside it, and with --into
// put into a map of a source file.
#pragma once

#include <string>
#include <vector>

#include "toolkit/status.h"

struct CommandLine;
struct ExtractedPoint;
struct ModeContext;
struct Summary;
class Reporter;

/// Extracts the console dump `path`, and with --into puts its points into
/// the source, as the table of modes runs a run on a dump. Returns 1 when
/// either fails, else 0.
int runDump(const std::string& path, ModeContext& context);

/// Fails when --into cannot be done whatever the dump holds: a source that
/// is no file, no --map (the error names the source's maps), a map name the
/// format cannot hold.
Status checkInto(const CommandLine& line);

/// Puts `points` into the map of --map of the source file of --into, or
/// with `check` says only what would change and whether it could be
/// written; a file written goes into `summary` when given. Returns the exit
/// status.
int putIntoSource(const CommandLine& line, const std::vector<ExtractedPoint>& points, bool check, Reporter& reporter,
                  Summary* summary);
