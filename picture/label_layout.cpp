#include "picture/label_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

// The boxes placed so far, found by the cells of a grid they cover, so that
// a new box is compared with its neighbours only.
class BoxGrid {
public:
    explicit BoxGrid(double cell) : cell_(cell) {}

    void add(const Box& box) {
        const std::size_t index = boxes_.size();
        boxes_.push_back(box);
        forCells(box, [&](std::int64_t key) { cells_[key].push_back(index); });
    }

    bool free(const Box& box) const {
        bool clear = true;
        forCells(box, [&](std::int64_t key) {
            if (!clear) return;
            const auto found = cells_.find(key);
            if (found == cells_.end()) return;
            for (const std::size_t i : found->second)
                if (boxes_[i].overlaps(box)) {
                    clear = false;
                    return;
                }
        });
        return clear;
    }

private:
    template <typename Visit>
    void forCells(const Box& box, Visit visit) const {
        const auto first = [this](double v) { return static_cast<std::int64_t>(std::floor(v / cell_)); };
        for (std::int64_t cy = first(box.top); cy <= first(box.bottom); ++cy)
            for (std::int64_t cx = first(box.left); cx <= first(box.right); ++cx) visit(cy * 1000003 + cx);
    }

    double cell_;
    std::vector<Box> boxes_;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> cells_;
};

Box square(double x, double y, double radius) { return {x - radius, y - radius, x + radius, y + radius}; }

}  // namespace

std::vector<LabelPlace> placeLabels(const std::vector<LabelRequest>& labels, double dotRadius, const Box& area,
                                    double reach) {
    // Cells about the size of a label's height: a box covers few of them.
    double tallest = 1;
    for (const LabelRequest& label : labels) tallest = std::max(tallest, label.height);
    BoxGrid taken(std::max(2 * tallest, 4 * dotRadius));
    for (const LabelRequest& label : labels) taken.add(square(label.x, label.y, std::max(dotRadius, label.radius)));
    // Around the dot: right, left, above, below, then the corners; each
    // ring a little further out than the last, as far as the leader line
    // may reach.
    constexpr double directions[8][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {1, 1}, {-1, -1}, {-1, 1}};
    std::vector<LabelPlace> places(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const LabelRequest& label = labels[i];
        const double step = label.height / 2 + 2;
        for (int ring = 0; !places[i].placed; ++ring) {
            const double gap = std::max(dotRadius, label.radius) + 2 + ring * step;
            if (ring > 0 && gap > reach) break;
            for (const auto& d : directions) {
                // The box's nearest side or corner lies `gap` from the centre.
                const bool corner = d[0] != 0 && d[1] != 0;
                if (ring > 0 && corner && gap * std::sqrt(2.0) > reach) continue;
                const double left = d[0] > 0 ? label.x + gap : d[0] < 0 ? label.x - gap - label.width : label.x - label.width / 2;
                const double top = d[1] > 0 ? label.y + gap : d[1] < 0 ? label.y - gap - label.height : label.y - label.height / 2;
                const Box box{left, top, left + label.width, top + label.height};
                if (!area.holds(box) || !taken.free(box)) continue;
                taken.add(box);
                places[i] = {true, box, ring > 0};
                break;
            }
        }
    }
    return places;
}
