// The places of a panel's labels: never on another label or a dot, inside
// the plot, the same each time, and in time that grows with the labels.
#include "picture/label_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Checks that no two placed labels overlap, none covers a dot, and each lies in `area`.
// A label right beside its dot (its nearest side 2 from what the dot covers)
// has no leader line; one further out has one, from the dot's centre to the
// nearest point of the box, no longer than `reach`.
void expectApart(const std::vector<LabelRequest>& labels, const std::vector<LabelPlace>& places, double radius,
                 const Box& area, double reach) {
    ASSERT_EQ(places.size(), labels.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (!places[i].placed) continue;
        const Box& box = places[i].box;
        EXPECT_TRUE(area.holds(box)) << i;
        EXPECT_NEAR(box.right - box.left, labels[i].width, 1e-9);
        EXPECT_NEAR(box.bottom - box.top, labels[i].height, 1e-9);
        const double dx = labels[i].x - std::clamp(labels[i].x, box.left, box.right);
        const double dy = labels[i].y - std::clamp(labels[i].y, box.top, box.bottom);
        if (places[i].leader) {
            EXPECT_LE(std::hypot(dx, dy), reach + 1e-9) << i;
        }
        const double beside = std::max(radius, labels[i].radius) + 2;
        EXPECT_EQ(places[i].leader, std::max(std::abs(dx), std::abs(dy)) > beside + 1e-9) << i;
        for (std::size_t j = 0; j < places.size(); ++j) {
            if (j != i && places[j].placed) {
                EXPECT_FALSE(box.overlaps(places[j].box)) << i << " and " << j;
            }
            const Box dot{labels[j].x - radius, labels[j].y - radius, labels[j].x + radius, labels[j].y + radius};
            EXPECT_FALSE(box.overlaps(dot)) << "label " << i << " on dot " << j;
        }
    }
}

}  // namespace

TEST(LabelLayout, PlacesEachLabelBesideItsDotOnNothingElse) {
    const Box area{0, 0, 400, 400};
    struct Case {
        const char* what;
        std::vector<LabelRequest> labels;
        std::vector<bool> placed;
        std::vector<bool> leader;
    };
    const Case cases[] = {
        // Alone: to the right of its dot, its middle at the dot's height.
        {"one label", {{100, 100, 50, 13}}, {true}, {false}},
        // At the right edge: to the left instead.
        {"at the right edge", {{395, 100, 50, 13}}, {true}, {false}},
        // Two dots side by side: the second label finds another side.
        {"two dots close", {{100, 100, 60, 13}, {120, 100, 60, 13}}, {true, true}, {false, false}},
        // Ten dots on one spot: the first four take the four sides (a
        // corner would touch the label above or below), the next go further
        // out, each with a leader line.
        {"ten on one spot",
         std::vector<LabelRequest>(10, LabelRequest{200, 200, 40, 13}),
         {true, true, true, true, true, true, true, true, true, true},
         {false, false, false, false, true, true, true, true, true, true}},
        // A label wider than the area has no place.
        {"too wide", {{200, 200, 500, 13}}, {false}, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<LabelPlace> places = placeLabels(c.labels, 6, area, 36);
        expectApart(c.labels, places, 6, area, 36);
        std::vector<bool> placed, leader;
        for (const LabelPlace& place : places) {
            placed.push_back(place.placed);
            leader.push_back(place.leader);
        }
        EXPECT_EQ(placed, c.placed);
        EXPECT_EQ(leader, c.leader);
    }
    const std::vector<LabelPlace> one = placeLabels({{100, 100, 50, 13}}, 6, area, 36);
    EXPECT_DOUBLE_EQ(one[0].box.left, 108);
    EXPECT_DOUBLE_EQ((one[0].box.top + one[0].box.bottom) / 2, 100);
    const std::vector<LabelPlace> edge = placeLabels({{395, 100, 50, 13}}, 6, area, 36);
    EXPECT_DOUBLE_EQ(edge[0].box.right, 387);
}

TEST(LabelLayout, ACrowdGetsNoOverlapAndTheSamePlacesEachTime) {
    // 300 dots in clusters, labels of many widths.
    std::vector<LabelRequest> labels;
    for (int i = 0; i < 300; ++i) {
        const double cluster = (i % 5) * 70 + 40;
        labels.push_back({cluster + std::fmod(i * 7.3, 40), cluster + std::fmod(i * 3.1, 50), 20.0 + (i * 13) % 70, 13});
    }
    const Box area{0, 0, 500, 500};
    const std::vector<LabelPlace> places = placeLabels(labels, 6, area, 36);
    expectApart(labels, places, 6, area, 36);
    std::size_t placed = 0;
    for (const LabelPlace& place : places) placed += place.placed;
    EXPECT_GT(placed, 30u);
    EXPECT_LT(placed, 300u);
    // A reach short of the first ring further out: every label placed is
    // right beside its dot.
    const std::vector<LabelPlace> near = placeLabels(labels, 6, area, 10);
    expectApart(labels, near, 6, area, 10);
    for (const LabelPlace& place : near) EXPECT_FALSE(place.leader);
    const std::vector<LabelPlace> again = placeLabels(labels, 6, area, 36);
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(again[i].placed, places[i].placed);
        EXPECT_EQ(again[i].box.left, places[i].box.left);
        EXPECT_EQ(again[i].box.top, places[i].box.top);
    }
}

TEST(LabelLayout, ALeaderLineReachesNoFurtherThanAsked) {
    // Twenty labels on one spot: the further a leader may reach, the more
    // find a place; none reaches past its limit; without reach, only the
    // four sides beside the dot.
    const std::vector<LabelRequest> labels(20, LabelRequest{200, 200, 40, 13});
    const Box area{0, 0, 400, 400};
    std::size_t before = 0;
    for (const double reach : {0.0, 20.0, 36.0, 60.0, 120.0}) {
        SCOPED_TRACE(reach);
        const std::vector<LabelPlace> places = placeLabels(labels, 6, area, reach);
        expectApart(labels, places, 6, area, reach);
        std::size_t placed = 0;
        for (const LabelPlace& place : places) placed += place.placed;
        if (reach == 0) {
            EXPECT_EQ(placed, 4u);
        }
        EXPECT_GE(placed, before);
        before = placed;
    }
    EXPECT_GT(before, 12u);
}
