// The picture of a menu: the marks of its mistakes, text made valid XML,
// and the file a browser opens.
#include "picture/menu_picture.h"

#include <gtest/gtest.h>

#include "tests/process.h"

namespace {

PicturePoint at(const std::string& label, double x, double y, double z) {
    PicturePoint point;
    point.label = label;
    point.coordinates = std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z);
    point.position = {x, y, z};
    point.placed = true;
    return point;
}

}  // namespace

TEST(Picture, MarksPointsAtOnePlaceAndFarFromTheOthers) {
    struct Case {
        const char* what;
        std::vector<PicturePoint> points;
        std::vector<bool> red;
    };
    const Case cases[] = {
        {"one point", {at("a", 5, 5, 5)}, {false}},
        {"two at one place", {at("a", 1, 2, 3), at("b", 4, 5, 6), at("c", 1, 2, 3)}, {true, false, true}},
        {"a sign mistyped", {at("a", 1200, 10, 0), at("b", 1150, 40, 0), at("c", 1210, 80, 0), at("d", 1190, 20, 0),
                             at("e", -1200, 30, 0)},
         {false, false, false, false, true}},
        {"points spread evenly", {at("a", 0, 0, 0), at("b", 100, 0, 0), at("c", 200, 0, 0), at("d", 300, 0, 0),
                                  at("e", 400, 0, 0)},
         {false, false, false, false, false}},
        {"a height mistyped", {at("a", 0, 0, 64), at("b", 10, 0, 60), at("c", 20, 0, 70), at("d", 30, 0, 66),
                               at("e", 40, 0, 6400)},
         {false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PointMarks> marks = markPoints(c.points);
        std::vector<bool> red;
        for (const PointMarks& m : marks) red.push_back(m.samePlace || m.far);
        EXPECT_EQ(red, c.red);
    }
}

TEST(Picture, WritesAnyLabelAsValidText) {
    EXPECT_EQ(xmlText("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&apos;");
    EXPECT_EQ(xmlText("caf\xC3\xA9"), "caf\xC3\xA9");             // UTF-8 as it is
    EXPECT_EQ(xmlText("caf\xE9"), "caf\xC3\xA9");                 // Latin-1 made UTF-8
    EXPECT_EQ(xmlText(std::string("a\x01\tb\0c", 6)), "a?\tb?c");  // no control byte
    EXPECT_EQ(xmlText("\xC3"), "\xC3\x83");                       // a sequence cut short
}

TEST(Picture, GrowsWithItsPoints) {
    const auto pictureOf = [](int count) {
        PicturePanel panel;
        panel.title = "m";
        for (int i = 0; i < count; ++i) panel.points.push_back(at("P" + std::to_string(i), i % 97, i % 89, i % 13));
        return renderPicture({panel}, "menu").size();
    };
    const std::size_t many = pictureOf(4000), twice = pictureOf(8000);
    EXPECT_LT(twice, many * 2 + many / 10);
    EXPECT_GT(twice, many * 2 - many / 2);
}

TEST(Picture, DrawsTheFirstPointRingedAndTextsAsTheGameShowsThem) {
    PicturePanel panel;
    panel.title = "m";
    panel.shown = "^3First ^7arena";
    panel.points = {at("^1red ^7white", 0, 0, 0), at("b", 10, 10, 0), at("c", 20, 0, 5)};
    const std::string svg = renderPicture({panel}, "menu");
    // The game's colour codes are its colours, not text.
    EXPECT_NE(svg.find(">red white</text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">shown as: First arena</text>"), std::string::npos);
    // One ring, around the first point the next-point key selects.
    std::size_t rings = 0;
    for (std::size_t at = svg.find("r=\"9\""); at != std::string::npos; at = svg.find("r=\"9\"", at + 1)) ++rings;
    EXPECT_EQ(rings, 1u);
    EXPECT_LT(svg.find("r=\"9\""), svg.find("<title>^1red ^7white"));
}
