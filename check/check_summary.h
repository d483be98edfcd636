// What a check of a source file shows: the keys, the script files, the
// command that runs them, the variables, and the menu as the game showed it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "check/expected_menu.h"

struct GeneratorSettings;
struct ScriptFile;


/// Returns the lines that say what each key of `settings` does: "Keys:",
/// then a line for each key given, its name padded to the longest.
std::string keyLines(const GeneratorSettings& settings);

/// Returns the summary of a check: the keys, each of `files` by its full
/// path with `replaces` (whether something is there already), its lines
/// and bytes; the command to type in the game's console; the count of
/// console `variables`; and each map and point of `shown` as the game
/// showed it.
std::string checkSummary(const GeneratorSettings& settings, const std::vector<ScriptFile>& files,
                         const std::vector<bool>& replaces, std::size_t variables,
                         const std::vector<OutlineMap>& shown, bool colours);
