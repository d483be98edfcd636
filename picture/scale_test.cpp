// The scales of a picture: round ticks around the values, however few or far.
#include "picture/scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(Scale, PutsTicksAtRoundNumbersAroundTheValues) {
    struct Case {
        double least, most;
        double step;
    };
    const Case cases[] = {
        {0, 100, 20},  {-50, 10, 20},  {3, 7, 1},
        {-1200, 1200, 500},  // a mistyped sign widens the scale: both ends on ticks
        {100, 100, 20},      // one point: an axis of 100 units around it
        {-4096, -4096, 20}, {0, 1e9, 2e8}, {0.1, 0.4, 0.1},
        {-1e308, 1e308, 20},  // past what a double holds: a scale of 0 to 100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.least) + " " + std::to_string(c.most));
        const Scale scale = roundScale(c.least, c.most);
        EXPECT_DOUBLE_EQ(scale.step, c.step);
        if (std::isfinite(c.most - c.least)) {
            EXPECT_LE(scale.low, c.least);
            EXPECT_GE(scale.high, c.most);
        }
        ASSERT_FALSE(scale.ticks.empty());
        EXPECT_DOUBLE_EQ(scale.ticks.front(), scale.low);
        EXPECT_NEAR(scale.ticks.back(), scale.high, c.step / 1000);
        EXPECT_LE(scale.ticks.size(), 12u);
        for (const double tick : scale.ticks) EXPECT_NEAR(std::remainder(tick, c.step), 0, c.step / 1000) << tick;
        EXPECT_DOUBLE_EQ(scale.at(scale.low), 0);
        EXPECT_DOUBLE_EQ(scale.at(scale.high), 1);
    }
}
