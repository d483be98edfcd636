// The proof of an import: the script a source made of a script writes
// does exactly what the script does, from every state its keys reach.
#pragma once

#include <vector>

#include "toolkit/status.h"

struct ControlNames;
struct GeneratorSettings;
struct ImportedScript;
struct ScriptFile;

/// Returns ok when the menu of `written` (the script files a source made of
/// `original` writes, bound to the keys of `settings`, its control
/// variables named `names`) does what the menu of `original` does: run in
/// the model of the game's console as the player runs them, from every
/// state the keys reach in both, each key shows the same lines and
/// teleports to the same place, and sets the next step of the same keys.
/// Otherwise ImportDiffers, naming the first difference met (the key,
/// where, and what each did), or ImportSetsOther for a press of the
/// original that sets a variable of no key.
Status proveImport(const ImportedScript& original, const std::vector<ScriptFile>& written,
                   const GeneratorSettings& settings, const ControlNames& names);
