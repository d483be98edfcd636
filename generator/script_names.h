// The names of a script's console variables: the six control variables and
// the start of each map's variable names, each with its random suffix,
// drawn once for a run; and how many variables the script creates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "menu/settings.h"

class RandomSource;
struct Menu;

/// The six control variable names of a run, each with its random suffix.
struct ControlNames {
    std::string mapSelect;
    std::string nextMap;
    std::string prevMap;
    std::string gotoMap;
    std::string prevPoint;
    std::string nextPoint;
};

/// Returns the control variable of `names` that the key of `role` runs
/// (nextMap for KeyRole::NextMap).
const std::string& controlOf(const ControlNames& names, KeyRole role);

/// The six control names without their suffixes, in the order of the
/// fields of ControlNames: what every script's names begin with.
inline const ControlNames controlNameStems{"*map_select", "*next_map", "*prev_map", "*goto_map", "*prev_point", "*next_point"};

/// Returns the six names, drawing their suffixes of `suffixLength`
/// characters from randomAlphabet in the order of the fields.
ControlNames makeControlNames(RandomSource& random, std::uint32_t suffixLength);

/// Every variable name of a script.
struct ScriptNames {
    ControlNames controls;
    /// The start of each map's variable names, by the map's place in the
    /// menu: "*", the console-safe map name, its random suffix and "_", with
    /// a tail "_2" (or "_3", ...) where another map's would be the same in
    /// another letter case.
    std::vector<std::string> mapPrefixes;
    /// For each map given a tail, the place of the earlier map whose names
    /// it would have shared; for every other map its own place.
    std::vector<std::size_t> sharedWith;
    /// Each map's tail ("_2", ...), empty for a map without one.
    std::vector<std::string> tails;
};

/// Draws the names of the script of `menu`: the control names first, then
/// each map's suffix in the order of the maps. A source that has not
/// seeded the generator yet seeds it from its seed text together with the
/// output file's full path: menus written in the same second draw other
/// names when they are written to other files, the same names to the same. The game compares variable
/// names without letter case: where two different maps would share their
/// names, the later one's get a tail that no other map's names begin with.
/// The same map listed twice keeps one set of names.
ScriptNames drawScriptNames(const Menu& menu, RandomSource& random);

/// Returns how many console variables the script of `menu` holds once
/// every key has been pressed: the next-map variable, the previous-map one
/// with its key, once there is a map the next-point variable and the
/// previous-point one with its key, the go variable once there is a point,
/// one variable per map, and one per point of each map whose names in
/// `names` are its own (a map listed twice may share them).
std::size_t consoleVariableCount(const Menu& menu, const ScriptNames& names);
