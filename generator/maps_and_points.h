// The map and point variables of a script: one console variable per map
// and one per point, with wrap-around, echo prefixes and teleports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Reporter;
class Diagnostics;
class ScriptOutput;
class Toolkit;
struct ControlNames;
struct Menu;

/// Returns `text` with `prefix` put after each of its spaces when
/// `repeat` is true, else `text` unchanged.
std::string repeatAfterSpaces(const std::string& text, const std::string& prefix, bool repeat);

/// A point as the player meets it: what selecting it echoes, and where the
/// go key then teleports.
struct OutlinePoint {
    std::string echo;
    std::string coordinates;
    std::string label;  ///< as the source file gives it
};

/// A map as the player meets it: its name in the list maps, what selecting
/// it echoes, and its points in the order the keys step through them.
struct OutlineMap {
    std::string name;
    std::string echo;
    std::vector<OutlinePoint> points;
};

/// Writes the map variable line of each map of `menu` and the point
/// variable line of each of its points, reporting each on `reporter`, and
/// warns of texts that had to be made console-safe (at their lines); when
/// `outline` is given, it receives every map and point as the script
/// presents them. Returns false once a script file cannot be written (the
/// output keeps why).
bool writeMapsAndPoints(const Menu& menu, const ControlNames& names, Toolkit& toolkit, ScriptOutput& output, Reporter& reporter,
                        Diagnostics& diagnostics, std::vector<OutlineMap>* outline = nullptr);
