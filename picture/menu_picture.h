// A picture of a menu's points: one panel per map, the points seen from
// above, as an SVG file anyone can open.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "menu/menu.h"

/// How far from the middle of the game's world a point can lie, on each
/// axis: a point further out (a number mistyped by many digits) is named
/// under its panel, not drawn, and no scale is stretched to show it.
constexpr double worldLimit = 1e6;

/// One point of a panel: its label and coordinates as the source file (or
/// the dump) gives them, and where it lies when they begin with three
/// numbers.
struct PicturePoint {
    std::string label;
    std::string coordinates;
    PointPosition position;
    bool placed = false;  ///< its coordinates begin with three numbers

    /// True when the point is drawn: placed, and within worldLimit.
    bool drawn() const;
};

/// One panel: a map, or a dump's points.
struct PicturePanel {
    std::string title;   ///< the map's name
    std::string shown;   ///< what the game shows for it (its display name), or ""
    std::vector<PicturePoint> points;  ///< in the order the next-point key walks them
};

/// What the picture marks in red about a point.
struct PointMarks {
    bool samePlace = false;    ///< another point of the panel is at its place
    bool farOnPlan = false;    ///< far from all the others on x or y: likely a mistyped number
    bool farInHeight = false;  ///< far from all the others on z alone
    /// Far from all the others, seen from above or in height.
    bool far() const { return farOnPlan || farInHeight; }
};

/// Returns the marks of each of `points`: at the place of another, or far
/// out on an axis, with four drawn points or more: beyond three times the
/// middle half of the points' spread past its quarters, or more than ten
/// times as far from the middle (the median) as any other point is (and
/// than 64 units). Points not drawn are not marked.
std::vector<PointMarks> markPoints(const std::vector<PicturePoint>& points);

/// Returns the panels of the menu `menu`: one per map, in menu order.
std::vector<PicturePanel> menuPanels(const Menu& menu);

/// Returns `text` as valid UTF-8 of characters XML 1.0 allows: each valid
/// UTF-8 sequence as it is, a sequence of UTF-8's shape that gives a
/// surrogate, a non-character, a code point past U+10FFFF or an overlong
/// form U+FFFD, each other byte from 128 up read as Latin-1 (as an ANSI
/// source gives it), each control byte but TAB "?".
std::string validText(const std::string& text);

/// Returns validText of `text` as XML character data: & < > " ' as entities.
std::string xmlText(const std::string& text);

/// Returns the SVG picture of `panels`, titled `title`: self-contained (no
/// scripts, no external files or fonts). Each panel is as large as its
/// points need (its plot from 400 to 1200 pixels, growing with the square
/// root of their number), the page as large as its panels and texts, each
/// text measured (textWidth); labels overlap no label and no dot, and those
/// with no free place are in their dot's tooltip, counted under the panel.
std::string renderPicture(const std::vector<PicturePanel>& panels, const std::string& title);
