// A script this program wrote, read back as the game runs it: its files
// (the first, and each follow-on file its exec lines name), the keys its
// bind lines give the menu's five roles, and the menu those keys walk.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/game_console.h"
#include "menu/settings.h"
#include "toolkit/status.h"

/// Returns the part of the table that names `role` ("next-map").
FindingId roleWords(KeyRole role);

/// The keys of a menu's script, by role (KeyRole as index).
struct MenuKeys {
    /// Each key as its bind line names it ("F5"); empty for a role no key
    /// has.
    std::array<std::string, keyRoleCount> keys;
    /// The control variable each key runs ("*next_mapC302"); empty where
    /// there is no key.
    std::array<std::string, keyRoleCount> variables;
};

/// One file of a script, as exec finds it.
struct ScriptText {
    std::string name;  ///< the name exec reads it by
    std::string text;
};

/// One point of a script's menu, as its map's next-point key walks them.
struct ImportedPoint {
    std::string variable;     ///< the variable that selects it
    std::string echo;         ///< its echo text as the script holds it
    std::string coordinates;  ///< the words of its teleport, as the script holds them
};

/// One map of a script's menu, as the next-map key walks them.
struct ImportedMap {
    std::string name;         ///< as its variables' names hold it (console-safe)
    std::string variable;     ///< the variable that selects it
    std::string echo;         ///< its echo text as the script holds it
    std::string pointsStart;  ///< what its points' variable names begin with ("*base/arena1PT3W_")
    std::vector<ImportedPoint> points;
};

/// A script read back, and the menu its keys walk.
struct ImportedScript {
    std::string path;              ///< its first file, as the user named it
    std::vector<ScriptText> files; ///< the first file, then each one exec ran, in order
    MenuKeys keys;
    std::size_t suffixLength = 0;  ///< of its control variables' names
    std::uint32_t maxLines = 0;    ///< the line limit that splits it into its files as it is split; 0: one file
    std::vector<ImportedMap> maps;
};

/// A console that runs a script for an import: without a limit on its
/// variables, recording the variables each press sets.
class ImportConsole {
public:
    ImportConsole();
    GameConsole console;

    /// What one key press did.
    struct Press {
        std::vector<std::string> echoes;
        std::vector<std::string> teleports;
        std::vector<std::string> assigned;  ///< the variables it set, as named
    };
    /// Presses `key` (as a bind line names it).
    Press press(const std::string& key);
};

/// Returns the variable a value runs, "vstr NAME" as its first command: its
/// NAME; "" for a value that runs none.
std::string variableRunBy(const std::string& value);

/// Reads the script whose first file is `path`, with the files its exec
/// lines name (from its folder), runs it in the console model and walks its
/// menu with its own keys: the maps in the order of the next-map key, each
/// map's points in the order of the next-point key, each point's teleport
/// by the go key. Fails, naming the file and line where there is one, when
/// it cannot be read, a file it runs is missing, it holds no menu of this
/// program's form, a walk never comes back to its start, or a teleport is
/// not three to five numbers.
Status importScript(const std::string& path, ImportedScript& script);
