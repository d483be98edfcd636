// The scale of one axis of a picture: the game units a panel shows and the
// round numbers its ticks stand at.
#pragma once

#include <vector>

/// An axis from `low` to `high` game units, with ticks at round numbers.
struct Scale {
    double low = 0;
    double high = 1;
    double step = 1;            ///< between two ticks: 1, 2 or 5 times a power of ten
    std::vector<double> ticks;  ///< from low to high, each a multiple of step

    /// Returns where `value` lies on the axis: 0 at low, 1 at high.
    double at(double value) const { return (value - low) / (high - low); }
};

/// Returns the scale of values from `least` to `most` (least <= most): about
/// five ticks at round numbers, the ends on ticks around the values. A single
/// value gets an axis of 100 units around it (a map with one point, or
/// points on a line, still draws sensibly).
Scale roundScale(double least, double most);
