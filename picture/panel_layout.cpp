#include "picture/panel_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "picture/menu_picture.h"

namespace {

using Cells = std::unordered_map<std::int64_t, std::vector<std::size_t>>;

// The cell of a grid of cells of `size` that holds (x, y), moved by (dx,
// dy) cells, as one number: its row times a prime larger than twice any
// column a plot has (a plot of 1200 pixels in cells of a pixel or more,
// its points' shares of it in cells of a thousandth or more, lie within a
// million columns either way of 0), so that no two cells share a number.
std::int64_t cellOf(double x, double y, double size, std::int64_t dx = 0, std::int64_t dy = 0) {
    constexpr std::int64_t rowWidth = 2000003;
    const auto at = [size](double v) { return static_cast<std::int64_t>(std::floor(v / size)); };
    return (at(y) + dy) * rowWidth + at(x) + dx;
}

}  // namespace

PanelBody panelBody(const std::vector<PicturePoint>& points, const std::vector<PointMarks>& marks) {
    PanelBody body;
    body.places.assign(points.size(), PlotPlace::Nowhere);
    bool anyNear = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const bool far = i < marks.size() && marks[i].farOnPlan;
        if (points[i].drawn() && !far) {
            body.places[i] = PlotPlace::Body;
            anyNear = true;
        } else if (points[i].placed) {
            body.places[i] = PlotPlace::Edge;
        }
    }
    // All of them far from each other: the scale fits them all (and the
    // pass below takes them from the edge, as they lie inside it).
    if (!anyNear)
        for (std::size_t i = 0; i < points.size(); ++i)
            if (points[i].drawn()) body.places[i] = PlotPlace::Body;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!body.inBody(i)) continue;
        const PointPosition& p = points[i].position;
        body.leastX = body.any ? std::min(body.leastX, p.x) : p.x;
        body.mostX = body.any ? std::max(body.mostX, p.x) : p.x;
        body.leastY = body.any ? std::min(body.leastY, p.y) : p.y;
        body.mostY = body.any ? std::max(body.mostY, p.y) : p.y;
        body.any = true;
    }
    // A point past the world's height alone lies among the others seen
    // from above: it stays where it is.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PointPosition& p = points[i].position;
        if (body.atEdge(i) && body.any && p.x >= body.leastX && p.x <= body.mostX && p.y >= body.leastY &&
            p.y <= body.mostY)
            body.places[i] = PlotPlace::Body;
    }
    return body;
}

std::vector<std::size_t> groupDots(const std::vector<std::pair<double, double>>& centres, double apart) {
    // Each dot joins the first group whose first dot lies nearer than
    // `apart`, or begins a group of its own. First dots lie `apart` apart,
    // so a cell of that size holds few of them: each dot is compared with
    // a few neighbours only.
    std::vector<std::size_t> group(centres.size());
    Cells firsts;
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const auto [x, y] = centres[i];
        std::size_t found = i;
        for (std::int64_t dy = -1; dy <= 1 && found == i; ++dy)
            for (std::int64_t dx = -1; dx <= 1 && found == i; ++dx) {
                const auto cell = firsts.find(cellOf(x, y, apart, dx, dy));
                if (cell == firsts.end()) continue;
                for (const std::size_t first : cell->second)
                    if (std::hypot(centres[first].first - x, centres[first].second - y) < apart) {
                        found = first;
                        break;
                    }
            }
        group[i] = found;
        if (found == i) firsts[cellOf(x, y, apart)].push_back(i);
    }
    return group;
}

std::pair<double, double> edgePoint(const Box& plot, double inset, double x, double y, double dx, double dy) {
    const Box box{plot.left + inset, plot.top + inset, plot.right - inset, plot.bottom - inset};
    x = std::clamp(x, box.left, box.right);
    y = std::clamp(y, box.top, box.bottom);
    // A direction of any size: its larger part made 1.
    const double larger = std::max(std::fabs(dx), std::fabs(dy));
    if (!(larger > 0) || !std::isfinite(larger)) {
        if (!std::isfinite(larger) && !std::isnan(larger)) {
            dx = std::isinf(dx) ? std::copysign(1.0, dx) : 0;
            dy = std::isinf(dy) ? std::copysign(1.0, dy) : 0;
        } else {
            return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
        }
    } else {
        dx /= larger;
        dy /= larger;
    }
    double t = std::numeric_limits<double>::infinity();
    if (dx > 0) t = std::min(t, (box.right - x) / dx);
    if (dx < 0) t = std::min(t, (box.left - x) / dx);
    if (dy > 0) t = std::min(t, (box.bottom - y) / dy);
    if (dy < 0) t = std::min(t, (box.top - y) / dy);
    if (!std::isfinite(t)) return {x, y};
    return {std::clamp(x + t * dx, box.left, box.right), std::clamp(y + t * dy, box.top, box.bottom)};
}

double plotSizeApart(const std::vector<std::pair<double, double>>& shares, double apart, double least, double most) {
    // Only dots nearer than `apart` at the least size matter: a cell of
    // that size holds them and their neighbours. A cell of many dots at
    // many places cannot be spread enough anyway.
    constexpr std::size_t crowd = 16;
    const double cell = apart / least;
    double nearest = std::numeric_limits<double>::infinity();
    Cells cells;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        const auto [x, y] = shares[i];
        bool duplicate = false;
        for (std::int64_t dy = -1; dy <= 1; ++dy)
            for (std::int64_t dx = -1; dx <= 1; ++dx) {
                const auto found = cells.find(cellOf(x, y, cell, dx, dy));
                if (found == cells.end()) continue;
                for (const std::size_t j : found->second) {
                    const double distance = std::hypot(shares[j].first - x, shares[j].second - y);
                    if (distance == 0) duplicate = true;
                    else nearest = std::min(nearest, distance);
                }
            }
        if (duplicate) continue;  // at one place with another: no size parts them
        std::vector<std::size_t>& own = cells[cellOf(x, y, cell)];
        if (own.size() >= crowd) return most;
        own.push_back(i);
    }
    if (!std::isfinite(nearest)) return least;
    return std::clamp(std::ceil(apart / nearest), least, most);
}
