// Where each label of a panel goes: beside its dot, on no other label and
// no dot, or into the dot's tooltip when no place is free.
#pragma once

#include <vector>

/// A box on the page, in pixels: from (left, top) to (right, bottom).
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;

    /// Returns true when this box and `other` share more than an edge.
    bool overlaps(const Box& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    /// Returns true when `other` lies wholly inside this box.
    bool holds(const Box& other) const {
        return other.left >= left && other.right <= right && other.top >= top && other.bottom <= bottom;
    }
};

/// A label to place: the centre of its dot and the size of its text.
struct LabelRequest {
    double x = 0, y = 0;
    double width = 0, height = 0;
    double radius = 0;  ///< what the dot covers, when more than placeLabels' dotRadius (a ring around it)
};

/// Where a label went.
struct LabelPlace {
    bool placed = false;  ///< false: no free place, the label is in the tooltip
    Box box;              ///< the text's box, when placed
    bool leader = false;  ///< placed further out: a thin line joins it to its dot
};

/// Returns the place of each of `labels`, in their order: the first of the
/// positions around its dot (right, left, above, below, the four corners,
/// then the same further out, with a leader line no longer than `reach`
/// from the dot's centre to the box) whose box lies inside `area` and
/// overlaps no label placed before it and no dot (a square of `dotRadius`,
/// or the label's larger radius, around each centre); unplaced when none is
/// free. The same labels give the same places. Takes time in proportion to
/// the number of labels.
std::vector<LabelPlace> placeLabels(const std::vector<LabelRequest>& labels, double dotRadius, const Box& area,
                                    double reach);
