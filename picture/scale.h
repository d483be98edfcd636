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

/// Returns the scale of values from `least` to `most` (least <= most): the
/// axis runs from one to the other, with about three to five ticks at round
/// numbers within it. A single value gets an axis of 100 units around it (a
/// map with one point, or points on a line, still draws sensibly), values
/// past what a double holds one of 0 to 100.
Scale roundScale(double least, double most);
