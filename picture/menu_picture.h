// A picture of a menu's points: one panel per map, the points seen from
// above, as an SVG file anyone can open.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "generator/menu.h"

/// One point of a panel: its label and coordinates as the source file (or
/// the dump) gives them, and where it lies when they begin with three
/// numbers.
struct PicturePoint {
    std::string label;
    std::string coordinates;
    PointPosition position;
    bool placed = false;  ///< its coordinates begin with three numbers
};

/// One panel: a map, or a dump's points.
struct PicturePanel {
    std::string title;   ///< the map's name
    std::string shown;   ///< what the game shows for it (its display name), or ""
    std::vector<PicturePoint> points;  ///< in the order the next-point key walks them
};

/// What the picture marks in red about a point.
struct PointMarks {
    bool samePlace = false;  ///< another point of the panel is at its place
    bool far = false;        ///< far from all the others: likely a mistyped number
};

/// Returns the marks of each of `points`: at the place of another, or far
/// out on an axis (beyond three times the middle half of the points' spread
/// past its quarters, with four points or more).
std::vector<PointMarks> markPoints(const std::vector<PicturePoint>& points);

/// Past this many points a panel shows no labels beside its dots: they are
/// in the tooltips.
constexpr std::size_t labelledPoints = 60;

/// Returns the panels of the menu `menu`: one per map, in menu order.
std::vector<PicturePanel> menuPanels(const Menu& menu);

/// Returns `text` as UTF-8 XML character data: each byte sequence of valid
/// UTF-8 as it is, each other byte from 128 up read as Latin-1, each control
/// byte "?", and & < > " ' as entities.
std::string xmlText(const std::string& text);

/// Returns the SVG picture of `panels`, titled `title`: self-contained (no
/// scripts, no external files or fonts), in size growing with the points.
std::string renderPicture(const std::vector<PicturePanel>& panels, const std::string& title);
