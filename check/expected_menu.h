// The menu a source file describes, as the player should meet it in the
// game: what each key shows and where the go key teleports. Derived from
// the menu itself, never from a rendered script, so that a check of the
// script against it can catch a fault of the renderer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Menu;

/// A point as the player meets it: what selecting it echoes, and where the
/// go key then teleports.
struct OutlinePoint {
    std::string echo;
    std::string coordinates;
    std::string_view label;  ///< as the source file gives it, held by its menu
};

/// A map as the player meets it: its name in the list maps, what selecting
/// it echoes, and its points in the order the keys step through them.
struct OutlineMap {
    std::string name;
    std::string echo;
    std::vector<OutlinePoint> points;
};

/// Returns every map and point of `menu` as the player should meet them:
/// the echo texts of the prefixes and the display names or labels
/// (echoText), the coordinates as the script writes them
/// (scriptCoordinates). The echo texts are as the script holds them; the
/// console shows them as shownByEcho gives them.
std::vector<OutlineMap> expectedMenu(const Menu& menu);
