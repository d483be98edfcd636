// A check: what a run would do with a file, shown and compared with the
// game, and nothing written.
#pragma once

#include <cstddef>
#include <string>

class Reporter;

struct ModeContext;

/// Checks the source file `path`: takes it through the steps as a run
/// would, tries its targets, writes nothing, runs the script in the model
/// of the game's console and compares what it shows with the menu of the
/// source file. Returns 1 after an error (the run's own, or a step where
/// the game differs from the menu), 2 after a warning, else 0.
int checkSource(const std::string& path, ModeContext& context);

/// Checks the console dump `path`: lists the points a run would extract,
/// and with --into what putting them into the source would change. Returns
/// the exit status as checkSource does.
int checkDump(const std::string& path, ModeContext& context);

/// Writes the count line of a check ("1 warning, 0 errors") and returns
/// its exit status: 1 after an error, 2 after a warning, else 0.
int countLine(std::size_t warnings, std::size_t errors, Reporter& reporter);
