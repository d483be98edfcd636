// The menu as the game shows it: the script files a run would write, run
// in the model of the game's console as the player runs them, every key
// pressed through every map and point, and each step compared with the
// menu the source file describes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "check/expected_menu.h"
#include "toolkit/findings.h"

class GameConsole;
struct GeneratorSettings;
struct ScriptFile;

/// What the game made of a script.
struct MenuInGame {
    /// The maps and points as the game showed them when the keys first
    /// selected each; a point's `coordinates` is where the go key then
    /// teleported, "" when it did not.
    std::vector<OutlineMap> shown;
    /// Each way the game went wrong, as a finding about the source file
    /// (its path left to the caller): what its console printed about a
    /// failure, and each step that showed or teleported otherwise than the
    /// source file says, naming the map, the point and the key.
    std::vector<Finding> differences;
};

/// Returns the command that runs the script in the game's console, as the
/// player types it: exec and the first file's name.
std::string playerExecCommand(const std::vector<ScriptFile>& files);

/// Runs the script `files` in the model of the game's console, the first
/// one by playerExecCommand, and presses the keys of `settings`: the
/// previous map key once, then for each map the next map key, and on it the
/// next point and the go key for each point, the previous point key round
/// the map and the next point key once more; at the end the next map key
/// once and the previous map key round the maps. Compares every echo and
/// teleport with `expected` (expectedMenu) as the console shows a text
/// (shownByEcho). The model holds scriptVariableLimit variables, the room
/// the game leaves beside its own: a script that needs more ends the game
/// there, which is the first difference. The model's variables are left in
/// `console`, when given (which then holds what it was made to hold).
MenuInGame playMenu(const std::vector<OutlineMap>& expected, const std::vector<ScriptFile>& files,
                    const GeneratorSettings& settings, GameConsole* console = nullptr);
