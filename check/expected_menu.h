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
/// each echo the prefix, then the display name or label (the prefix again
/// after each space with repeat_prefixes), and the coordinates, each made
/// console-safe whole as the console must read an inserted text
/// (consoleSafe). They are as the script must hold them; the console shows
/// them as shownByEcho gives them. Worked out from the menu and the
/// console's rules alone, never with the renderer's helpers.
std::vector<OutlineMap> expectedMenu(const Menu& menu);
