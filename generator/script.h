// The generator's one entry point: from a loaded source file and its
// settings to the script files, planned before anything is written.
#pragma once

#include <string>
#include <vector>

#include "generator/maps_and_points.h"
#include "generator/script_output.h"

class Reporter;
class Diagnostics;
class Toolkit;
struct Menu;

/// Returns the paths of the script files a run writes for `menu`, in the
/// order they are written: `output`, then each follow-on file. Writes
/// nothing.
std::vector<std::string> plannedScriptFiles(const Menu& menu);

/// What a script holds, for a caller that shows it.
struct ScriptSummary {
    std::vector<ScriptFile> files;      ///< written (or measured), in order
    std::size_t consoleVariables = 0;   ///< the variables the script creates
    std::vector<OutlineMap> outline;    ///< the menu as the keys step through it
};

/// Returns how many console variables the script of `menu` creates: the
/// control variables its keys need, one per map, one per point.
std::size_t consoleVariableCount(const Menu& menu);

/// Writes the script of `menu`, its settings already checked: the
/// head, then the map and point lines, over as many files as the line limit
/// asks, each put in place of its target only once all are written. First
/// plans the files; when one of them is the source file at `sourcePath`,
/// fails with "ERROR : The output file would overwrite the source file."
/// and writes nothing. Progress messages go to `reporter`, warnings about
/// texts to `diagnostics` (not flushed). With ScriptOutput::Mode::Measure
/// nothing is written, and `summary` only tells what would be. Fails with
/// the message of the first file that could not be written, every target
/// then as it was; `summary`, when given, receives what was written (or
/// measured).
Status writeScript(const Menu& menu, const std::string& sourcePath, Toolkit& toolkit, Reporter& reporter, Diagnostics& diagnostics,
                 ScriptOutput::Mode mode = ScriptOutput::Mode::Write, ScriptSummary* summary = nullptr);
