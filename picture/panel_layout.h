// Where the points of a panel go on its plot: the scale fits the map's
// body, a point far out sits at the plot's edge where its direction points,
// and dots that would lie on each other are one dot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "picture/label_layout.h"

struct PicturePoint;
struct PointMarks;

/// Where a point of a panel is drawn.
enum class PlotPlace : std::uint8_t {
    Body,     ///< where it lies: the scale fits it
    Edge,     ///< at the plot's edge, where its direction points: far out on x or y, or past the game's world
    Nowhere,  ///< not drawn: its coordinates give no place
};

/// The points a panel's scale fits, and those it leaves out.
struct PanelBody {
    std::vector<PlotPlace> places;  ///< one for each point
    /// The body's extent on x and y, where it has a point.
    double leastX = 0, mostX = 0, leastY = 0, mostY = 0;
    bool any = false;

    bool inBody(std::size_t point) const { return places[point] == PlotPlace::Body; }
    bool atEdge(std::size_t point) const { return places[point] == PlotPlace::Edge; }
};

/// Returns the body of `points` with their `marks` (markPoints): each drawn
/// point the far rule does not find far out on x or y (a height far from
/// the rest moves no point: its colour and its tooltip say it); when that
/// leaves none, every drawn point. A placed point outside the body's extent
/// on x or y (far out, or past the game's world) is at the edge; one inside
/// it is in the body, which it does not widen.
PanelBody panelBody(const std::vector<PicturePoint>& points, const std::vector<PointMarks>& marks);

/// Returns, for each dot of `centres` (in pixels), the index of the first
/// dot of its group: a dot nearer than `apart` to a dot of a group is of
/// that group, so that the first dots of two groups lie `apart` or further
/// from each other. Takes time in proportion to the dots, however they lie.
std::vector<std::size_t> groupDots(const std::vector<std::pair<double, double>>& centres, double apart);

/// Returns the place on the border of `plot`, inset by `inset`, where the
/// ray from (`x`, `y`) (a point inside it) in the direction (`dx`, `dy`)
/// leaves it; the middle of the inset box when there is no direction.
std::pair<double, double> edgePoint(const Box& plot, double inset, double x, double y, double dx, double dy);

/// Returns the size of the plot, from `least` to `most` pixels, at which no
/// two of `shares` (each point's place on the two axes, from 0 to 1) lie
/// nearer than `apart` pixels, but those at one place; `most` when none is.
double plotSizeApart(const std::vector<std::pair<double, double>>& shares, double apart, double least, double most);
