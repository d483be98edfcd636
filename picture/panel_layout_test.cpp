// Where a panel's points go: the scale fits the map's body and leaves the
// far points to the edge; dots that would lie on each other are one; the
// plot grows until dots lie apart.
#include "picture/panel_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "picture/menu_picture.h"

namespace {

PicturePoint at(double x, double y, double z = 0) {
    PicturePoint point;
    point.label = "p";
    point.coordinates = "c";
    point.position = {x, y, z};
    point.placed = true;
    return point;
}

// A map of ten points within 200 units of (1000, 1000), then `more`.
std::vector<PicturePoint> body(std::vector<PicturePoint> more) {
    std::vector<PicturePoint> points;
    for (int i = 0; i < 10; ++i) points.push_back(at(1000 + (i * 37) % 200 - 100, 1000 + (i * 53) % 200 - 100, i));
    points.insert(points.end(), more.begin(), more.end());
    return points;
}

}  // namespace

TEST(PanelLayout, TheScaleFitsTheBodyAndFarPointsGoToTheEdge) {
    PicturePoint unplaced;
    unplaced.coordinates = "here";
    struct Case {
        const char* what;
        std::vector<PicturePoint> points;
        std::vector<std::size_t> atEdge;  // the rest of the placed points are in the body
        double leastX, mostX;
    };
    const Case cases[] = {
        {"none far", body({}), {}, 900, 1085},
        {"one far", body({at(12000, 1000)}), {10}, 900, 1085},
        {"two far on one side", body({at(12000, 1000), at(15000, 900)}), {10, 11}, 900, 1085},
        {"far on both sides", body({at(-9000, 1000), at(1000, 30000)}), {10, 11}, 900, 1085},
        {"past the world", body({at(2e6, 0), at(1e308, -1e308)}), {10, 11}, 900, 1085},
        // Seen from above, a height far out lies among the others, also at
        // the body's corner, past every other point's x and y: there it
        // widens the body, drawn where it lies.
        {"far on its height only", body({at(1000, 1000, 90000), at(1000, 1000, 5e6)}), {}, 900, 1085},
        {"far on its height only, at the body's corners", body({at(900, 900, 90000), at(1085, 1071, 90000)}), {}, 900, 1085},
        {"far on its height only, past the others' corner", body({at(1200, 1200, 90000)}), {}, 900, 1200},
        {"not placed", body({unplaced}), {}, 900, 1085},
        // Fewer than four points are never far: the scale fits them all.
        {"three points", {at(0, 0), at(10, 0), at(90000, 0)}, {}, 0, 90000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PanelBody found = panelBody(c.points, markPoints(c.points));
        ASSERT_EQ(found.places.size(), c.points.size());
        std::vector<std::size_t> atEdge;
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            if (found.atEdge(i)) atEdge.push_back(i);
            EXPECT_EQ(found.inBody(i) || found.atEdge(i), c.points[i].placed) << i;
        }
        EXPECT_EQ(atEdge, c.atEdge);
        EXPECT_TRUE(found.any);
        EXPECT_DOUBLE_EQ(found.leastX, c.leastX);
        EXPECT_DOUBLE_EQ(found.mostX, c.mostX);
    }
    // Every point far from every other: the scale fits them all, but those
    // past the world.
    const std::vector<PicturePoint> scattered = {at(0, 0), at(5000, 0), at(0, 5000), at(3e6, 0)};
    std::vector<PointMarks> allFar(scattered.size());
    for (PointMarks& marks : allFar) marks.farOnPlan = true;
    const PanelBody found = panelBody(scattered, allFar);
    EXPECT_EQ(found.places, (std::vector<PlotPlace>{PlotPlace::Body, PlotPlace::Body, PlotPlace::Body, PlotPlace::Edge}));
    EXPECT_DOUBLE_EQ(found.mostX, 5000);
    EXPECT_DOUBLE_EQ(found.mostY, 5000);
    // No point placed: no body.
    EXPECT_FALSE(panelBody({unplaced}, {PointMarks{}}).any);
}

TEST(PanelLayout, DotsThatWouldLieOnEachOtherAreOne) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> centres;
        std::vector<std::size_t> group;
    };
    const Case cases[] = {
        {"apart", {{0, 0}, {11, 0}, {0, 11}}, {0, 1, 2}},
        {"near", {{0, 0}, {10, 0}, {0, 0}}, {0, 0, 0}},
        // A chain: the third is near the second but not the first, whose
        // group the second joined; it begins its own, 16 from the first.
        {"a chain", {{0, 0}, {8, 0}, {16, 0}}, {0, 0, 2}},
        {"across cells", {{10, 0}, {10.5, 0}, {21.5, 0}, {-0.9, 0}}, {0, 0, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(groupDots(c.centres, 11), c.group);
    }
    // However they lie, the first dots of two groups lie apart.
    std::vector<std::pair<double, double>> many;
    for (int i = 0; i < 20000; ++i) many.push_back({std::fmod(i * 7.31, 300), std::fmod(i * 3.17, 200)});
    for (int i = 0; i < 20000; ++i) many.push_back({50, 50});  // one place
    const std::vector<std::size_t> group = groupDots(many, 11);
    std::vector<std::size_t> firsts;
    for (std::size_t i = 0; i < many.size(); ++i) {
        ASSERT_LE(group[i], i);
        ASSERT_EQ(group[group[i]], group[i]);
        EXPECT_LT(std::hypot(many[i].first - many[group[i]].first, many[i].second - many[group[i]].second), 11);
        if (group[i] == i) firsts.push_back(i);
    }
    for (std::size_t a = 0; a < firsts.size(); ++a)
        for (std::size_t b = a + 1; b < firsts.size(); ++b)
            ASSERT_GE(std::hypot(many[firsts[a]].first - many[firsts[b]].first, many[firsts[a]].second - many[firsts[b]].second),
                      11);
}

TEST(PanelLayout, AFarPointSitsAtTheEdgeWhereItsDirectionPoints) {
    const Box plot{100, 100, 500, 500};
    struct Case {
        const char* what;
        double dx, dy;
        double x, y;
    };
    const Case cases[] = {
        {"right", 1, 0, 490, 300},          {"up", 0, -5, 300, 110},           {"left, a little down", -200, 100, 110, 395},
        {"a corner", 1, 1, 490, 490},        {"no direction", 0, 0, 300, 300},  {"beyond what a double holds", INFINITY, 0, 490, 300},
        {"a huge one", 1e308, -1e308, 490, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [x, y] = edgePoint(plot, 10, 300, 300, c.dx, c.dy);
        EXPECT_DOUBLE_EQ(x, c.x);
        EXPECT_DOUBLE_EQ(y, c.y);
    }
}

TEST(PanelLayout, ThePlotGrowsUntilDotsLieApart) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> shares;
        double size;
    };
    const Case cases[] = {
        {"no dot", {}, 400},
        {"apart at the least size", {{0.1, 0.1}, {0.5, 0.5}}, 400},
        {"near", {{0.1, 0.1}, {0.11, 0.1}}, 1100},
        {"nearer than the most allows", {{0.1, 0.1}, {0.101, 0.1}}, 1200},
        {"at one place: no size parts them", {{0.1, 0.1}, {0.1, 0.1}, {0.9, 0.9}}, 400},
        {"the nearest pair decides", {{0.1, 0.1}, {0.12, 0.1}, {0.5, 0.5}, {0.5, 0.515}}, 734},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(plotSizeApart(c.shares, 11, 400, 1200), c.size, 1);
    }
    // A crowd of dots at many places in one spot: the most.
    std::vector<std::pair<double, double>> crowd;
    for (int i = 0; i < 40; ++i) crowd.push_back({0.5 + i * 1e-4, 0.5});
    EXPECT_EQ(plotSizeApart(crowd, 11, 400, 1200), 1200);
}
