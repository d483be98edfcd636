// A run of a console dump: its points extracted beside it, and with --into
// put into a map of a source file.
#pragma once

#include <string>
#include <vector>

#include "toolkit/status.h"

struct CommandLine;
struct ExtractedPoint;
struct IntoRequest;
struct ModeContext;

/// Extracts the console dump `path`, and with --into puts its points into
/// the source, as the table of modes runs a run on a dump. Returns 1 when
/// either fails, else 0.
int runDump(const std::string& path, ModeContext& context);

/// Returns what --into asks of the call `line`, with `check` (a check says
/// only what would change).
IntoRequest intoRequest(const CommandLine& line, bool check);

/// Puts `points`, a dump's, into the source of --into (with `check`, finds
/// what would change and writes nothing) and says what it did: the source's
/// findings as a run gives them, each line changed, or why nothing could be
/// done. Returns 1 after an error (the source's own included), else 0.
int putDumpInto(const std::vector<ExtractedPoint>& points, bool check, ModeContext& context);
