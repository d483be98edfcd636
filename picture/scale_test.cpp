// The scales of a picture: round ticks around the values, however few or far.
#include "picture/scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(Scale, RunsFromTheLeastToTheMostWithTicksAtRoundNumbers) {
    struct Case {
        double least, most;
        double low, high, step;
        std::size_t ticks;
    };
    const Case cases[] = {
        {0, 100, 0, 100, 20, 6},      {-50, 10, -50, 10, 20, 3},   {3, 7, 3, 7, 1, 5},
        {-1210, 1190, -1210, 1190, 500, 5},
        {100, 100, 50, 150, 20, 5},   // one point: an axis of 100 units around it
        {-4096, -4096, -4146, -4046, 20, 5}, {0, 1e9, 0, 1e9, 2e8, 6}, {0.1, 0.4, 0.1, 0.4, 0.1, 4},
        {-1e308, 1e308, 0, 100, 20, 6},  // past what a double holds: a scale of 0 to 100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.least) + " " + std::to_string(c.most));
        const Scale scale = roundScale(c.least, c.most);
        EXPECT_DOUBLE_EQ(scale.step, c.step);
        EXPECT_DOUBLE_EQ(scale.low, c.low);
        EXPECT_DOUBLE_EQ(scale.high, c.high);
        EXPECT_EQ(scale.ticks.size(), c.ticks);
        for (const double tick : scale.ticks) {
            EXPECT_NEAR(std::remainder(tick, c.step), 0, c.step / 1000) << tick;
            EXPECT_GE(tick, scale.low - c.step / 1000);
            EXPECT_LE(tick, scale.high + c.step / 1000);
        }
        EXPECT_DOUBLE_EQ(scale.at(scale.low), 0);
        EXPECT_DOUBLE_EQ(scale.at(scale.high), 1);
    }
}
