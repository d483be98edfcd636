// The script of a menu, rendered: every file it is made of, in memory, with
// what the game's console cannot run of them. Rendering writes nothing and
// asks nothing of the system; a run then commits the files
// (generator/script_files.h), a check runs them in the model of the game's
// console.
#pragma once

#include <vector>

#include "generator/script_output.h"
#include "toolkit/finding_list.h"

struct Menu;
struct ScriptNames;
struct ScriptTexts;

/// The rendered script of a menu.
struct Script {
    /// The first file, then each follow-on file: the files a run writes.
    std::vector<ScriptFile> files;
    /// What the game's console cannot run of them (lines too long, a file
    /// too large for its buffer), by file and line.
    Findings findings;
};

/// Returns the script of `menu`, its settings already checked, with the
/// variable names `names`: the head, then the map and point lines, over as
/// many files as the line limit asks. `texts` (when given) makes the texts
/// of the map and point lines in place of the renderer's own helpers: a
/// test's planted fault.
Script renderScript(const Menu& menu, const ScriptNames& names, const ScriptTexts* texts = nullptr);
