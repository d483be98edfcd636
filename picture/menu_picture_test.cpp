// The picture of a menu: the marks of its mistakes, text made valid XML,
// and the file a browser opens.
#include "picture/menu_picture.h"
#include "picture/text_width.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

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
        // Far below the others as well as far above them.
        {"a height mistyped below", {at("a", 0, 0, 64), at("b", 10, 0, 60), at("c", 20, 0, 70), at("d", 30, 0, 66),
                                     at("e", 40, 0, -6400)},
         {false, false, false, false, true}},
        {"a place mistyped below", {at("a", 0, 100, 0), at("b", 10, 110, 0), at("c", 20, 90, 0), at("d", 30, 105, 0),
                                    at("e", 40, -9000, 0)},
         {false, false, false, false, true}},
        // Four points: the quarters take in the far one; ten times as far
        // from the middle as any other still tells it.
        {"four points, a digit too many", {at("a", 1200, 0, 0), at("b", 1210, 0, 0), at("c", 1190, 0, 0), at("d", 12000, 0, 0)},
         {false, false, false, true}},
        {"four points on a corridor", {at("a", 0, 0, 0), at("b", 0, 10, 0), at("c", 0, 20, 0), at("d", 0, 300, 0)},
         {false, false, false, false}},
        {"two groups far apart", {at("a", 0, 0, 0), at("b", 10, 0, 0), at("c", 5000, 0, 0), at("d", 5010, 0, 0)},
         {false, false, false, false}},
        {"three points", {at("a", 0, 0, 0), at("b", 10, 0, 0), at("c", 90000, 0, 0)}, {false, false, false}},
        // Past the world: not drawn, so neither marked nor counted among the others.
        {"a point past the world", {at("a", 1200, 0, 0), at("b", 1210, 0, 0), at("c", 1190, 0, 0), at("d", 1205, 0, 0),
                                    at("e", 1e7, 0, 0)},
         {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PointMarks> marks = markPoints(c.points);
        std::vector<bool> red;
        for (const PointMarks& m : marks) red.push_back(m.samePlace || m.far());
        EXPECT_EQ(red, c.red);
    }
}

TEST(Picture, WritesAnyLabelAsValidText) {
    EXPECT_EQ(xmlText("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&apos;");
    EXPECT_EQ(xmlText("caf\xC3\xA9"), "caf\xC3\xA9");             // UTF-8 as it is
    EXPECT_EQ(xmlText("caf\xE9"), "caf\xC3\xA9");                 // Latin-1 made UTF-8
    EXPECT_EQ(xmlText(std::string("a\x01\tb\0c", 6)), "a?\tb?c");  // no control byte
    EXPECT_EQ(xmlText("\xC3"), "\xC3\x83");                       // a sequence cut short
    // Of UTF-8's shape but no character XML allows: U+FFFD.
    const std::string replacement = "\xEF\xBF\xBD";
    const std::pair<const char*, std::string> refused[] = {
        {"a surrogate", "\xED\xA0\x80"},        {"U+FFFE", "\xEF\xBF\xBE"},     {"U+FFFF", "\xEF\xBF\xBF"},
        {"U+FDD0", "\xEF\xB7\x90"},            {"past U+10FFFF", "\xF4\x90\x80\x80"},
        {"a lead byte past F4", "\xF5\x80\x80\x80"}, {"an overlong slash", "\xC0\xAF"},
        {"an overlong NUL", "\xE0\x80\x80"},    {"U+1FFFF", "\xF0\x9F\xBF\xBF"},
    };
    for (const auto& [what, bytes] : refused) EXPECT_EQ(xmlText("a" + bytes + "b"), "a" + replacement + "b") << what;
    // The characters next to them pass.
    const char* kept[] = {"\xED\x9F\xBF", "\xEE\x80\x80", "\xEF\xBF\xBD", "\xF4\x8F\xBF\xBD", "\xF0\x90\x80\x80",
                          "\xEF\xB7\xB0", "\xC2\x80", "\xE0\xA0\x80"};
    for (const char* bytes : kept) EXPECT_EQ(xmlText(bytes), bytes);
}

TEST(Picture, NamesThePointsItCannotDrawAndKeepsItsScalesFinite) {
    PicturePanel panel;
    panel.title = "m";
    panel.points = {at("a", 0, 0, 0), at("b", 100, 50, 10), at("huge", 1e308, -1e308, 0), at("far", 2e6, 0, 0),
                    at("edge", 1e6, 0, 0)};
    PicturePoint unread;
    unread.label = "odd";
    unread.coordinates = "1e999 0 0";
    panel.points.push_back(unread);
    const std::string svg = renderPicture({panel}, "menu");
    EXPECT_EQ(svg.find("inf"), std::string::npos) << svg;
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    // Those past the world are at the plot's edge, each with its x and y.
    EXPECT_NE(svg.find(">at the plot&apos;s edge (too far out for its scale): huge, far</text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">far \xE2\x86\x92 2000000.000000 0.000000</text>"), std::string::npos);
    EXPECT_NE(svg.find(">not drawn (their coordinates do not begin with three numbers): odd</text>"), std::string::npos);
    EXPECT_NE(svg.find(">5 points</text>"), std::string::npos);  // all but odd
    // A long name is cut in the note at 40 characters, one of 40 is whole.
    PicturePanel named;
    named.title = "n";
    for (const std::size_t length : {40, 41}) {
        PicturePoint odd;
        odd.label = std::string(length, 'x');
        odd.coordinates = "here";
        named.points.push_back(odd);
    }
    const std::string notes = renderPicture({named}, "menu");
    EXPECT_NE(notes.find(": " + std::string(40, 'x') + ", " + std::string(40, 'x') + "...</text>"), std::string::npos) << notes;
    // The scale reaches the last point drawn, not the ones past the world.
    EXPECT_NE(svg.find(">1000000</text>"), std::string::npos);
    EXPECT_EQ(svg.find(">2000000</text>"), std::string::npos);
}

TEST(Picture, SizesEachPanelByItsPointsAndExplainsEveryMark) {
    // Points on a grid 100 units apart: no two dots near.
    const auto panelOf = [](int count) {
        PicturePanel panel;
        panel.title = "m";
        const int side = static_cast<int>(std::ceil(std::sqrt(count)));
        for (int i = 0; i < count; ++i) panel.points.push_back(at("P" + std::to_string(i), i % side * 100, i / side * 100, 0));
        return panel;
    };
    const auto sideOf = [](const std::string& svg) {
        const std::size_t plot = svg.find("<rect class=\"plot\"");
        double x = 0, y = 0, width = 0, height = 0;
        if (plot == std::string::npos ||
            std::sscanf(svg.c_str() + plot, "<rect class=\"plot\" x=\"%lf\" y=\"%lf\" width=\"%lf\" height=\"%lf\"", &x, &y,
                        &width, &height) != 4)
            return -1.0;
        return width == height ? width : -1.0;
    };
    // The plot's side: 400 pixels up to 30 points, then with the square root
    // of their number, up to 1200.
    const std::pair<int, double> sizes[] = {{1, 400}, {30, 400}, {120, 800}, {200, 1033}, {5000, 1200}};
    for (const auto& [count, side] : sizes) EXPECT_NEAR(sideOf(renderPicture({panelOf(count)}, "menu")), side, 1) << count;
    // Two dots that would overlap: the plot grows until they lie apart, a
    // dot's width and a pixel; past 1200 pixels they are one dot of two.
    const std::pair<double, double> grown[] = {{100, 400}, {10, 605}, {5.5, 1100}, {5, 1200}, {0.5, 1200}};
    for (const auto& [apart, side] : grown) {
        PicturePanel panel = panelOf(30);
        panel.points.back() = at("near", panel.points.front().position.x + apart, 0, 0);
        const std::string svg = renderPicture({panel}, "menu");
        EXPECT_NEAR(sideOf(svg), side, 1) << apart;
        const bool oneDot = svg.find("fill=\"#333\"><title>2 points here:&#10;P0: ") != std::string::npos;
        EXPECT_EQ(oneDot, side == 1200) << apart;
    }
    // The page holds its panels: two side by side, the taller one's height.
    const std::string two = renderPicture({panelOf(200), panelOf(3)}, "menu");
    double width = 0, height = 0;
    ASSERT_EQ(std::sscanf(two.c_str() + two.find("<svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%lf\" height=\"%lf\"",
                          &width, &height), 2);
    EXPECT_GT(width, 1033 + 400 + 2 * 80);
    EXPECT_GT(height, 1033 + 70);
    // A map of more than 30 points: each dot holds its place in the walk,
    // and the walk has no lines; the legend says which.
    const std::string numbered = renderPicture({panelOf(31)}, "menu");
    EXPECT_EQ(numbered.find("<polyline"), std::string::npos);
    EXPECT_NE(numbered.find("r=\"7\" fill=\"hsl(150,80%,45%)\"><title>#31 P30: "), std::string::npos) << numbered;
    EXPECT_NE(numbered.find("text-anchor=\"middle\">31</text>"), std::string::npos);
    EXPECT_NE(numbered.find(">number in a dot: the point&apos;s place"), std::string::npos);
    EXPECT_EQ(numbered.find(">grey line and arrows"), std::string::npos);
    EXPECT_EQ(numbered.find(">dark dot with a number"), std::string::npos);
    EXPECT_EQ(numbered.find(">red arrowhead"), std::string::npos);
    EXPECT_NE(two.find(">grey line and arrows: the order in which the next-point key walks the points (on a map of 30 points or fewer)<"),
              std::string::npos);
    // An arrow halfway along each step of the walk long enough to hold one.
    PicturePanel walk;
    walk.title = "w";
    walk.points = {at("a", 0, 0, 0), at("b", 1000, 0, 0), at("c", 1000, 1000, 0), at("d", 1001, 1000, 0)};
    const std::string walked = renderPicture({walk}, "menu");
    const std::size_t path = walked.find("<path d=\"M ", walked.find("<polyline"));
    ASSERT_NE(path, std::string::npos);
    const std::string arrows = walked.substr(path, walked.find('"', path + 9) - path);
    std::size_t count = 0;
    for (std::size_t z = arrows.find('Z'); z != std::string::npos; z = arrows.find('Z', z + 1)) ++count;
    EXPECT_EQ(count, 2u) << arrows;  // a to b, b to c; c to d is too short
    // The height scale runs from blue (the lowest) to yellow (the highest).
    EXPECT_NE(walked.find("<stop offset=\"0\" stop-color=\"hsl(240,80%,45%)\"/>"), std::string::npos);
    EXPECT_NE(walked.find("<stop offset=\"1\" stop-color=\"hsl(60,80%,45%)\"/></linearGradient>"), std::string::npos);
    // The legend names the red ring, the black ring, the walk and the colours.
    for (const char* mark : {">red ring: ", ">black ring: the first point", ">grey line and arrows: the order",
                             ">colour: the height (z)"})
        EXPECT_NE(walked.find(mark), std::string::npos) << mark;
    EXPECT_EQ(walked.find(">number in a dot"), std::string::npos);
    EXPECT_NE(walked.find("the points<"), std::string::npos);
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
    EXPECT_GT(twice, many + many / 4);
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

TEST(Picture, MeasuresTextsWithTheFontsWidths) {
    // DejaVu Sans' advance widths: "W" 989, "i" 278, a space 318 thousandths
    // of the size; a character beyond ASCII 0.8 of it, from U+1000 a whole.
    EXPECT_DOUBLE_EQ(textWidth("W", 10), 9.89);
    EXPECT_DOUBLE_EQ(textWidth("i i", 10), 2.78 + 3.18 + 2.78);
    EXPECT_DOUBLE_EQ(textWidth("caf\xC3\xA9", 10), 5.50 + 6.13 + 3.52 + 8);
    EXPECT_DOUBLE_EQ(textWidth("\xE7\x8E\xA9", 10), 10);
    EXPECT_DOUBLE_EQ(textWidth("", 10), 0);
    EXPECT_DOUBLE_EQ(boldWidth("W", 10), 9.89 * 1.1);
}

TEST(Picture, DrawsAFarPointAtTheEdgeItsDirectionPointsTo) {
    // Ten points around (0, 0) and one far out: its arrowhead lies at the
    // plot's edge on the far point's side, its tip pointing out, y up.
    struct Case {
        const char* what;
        double x, y;
        double across, down;  // where the tip lies in the plot, from 0 to 1: left to right, top to bottom
    };
    const Case cases[] = {
        {"below", 0, -12000, 0.5, 1}, {"above", 0, 12000, 0.5, 0}, {"right", 12000, 0, 1, 0.5}, {"left", -12000, 0, 0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PicturePanel panel;
        panel.title = "m";
        for (int i = 0; i < 10; ++i) panel.points.push_back(at("P" + std::to_string(i), (i % 4) * 100 - 150, (i / 4) * 100 - 100, 0));
        panel.points.push_back(at("Far", c.x, c.y, 0));
        const std::string svg = renderPicture({panel}, "menu");
        double left = 0, top = 0, side = 0, tipX = 0, tipY = 0;
        ASSERT_EQ(std::sscanf(svg.c_str() + svg.find("<rect class=\"plot\""), "<rect class=\"plot\" x=\"%lf\" y=\"%lf\" width=\"%lf\"",
                              &left, &top, &side), 3);
        const std::size_t far = svg.find("<path class=\"far\" d=\"M ");
        ASSERT_NE(far, std::string::npos) << svg;
        ASSERT_EQ(std::sscanf(svg.c_str() + far, "<path class=\"far\" d=\"M %lf %lf", &tipX, &tipY), 2);
        EXPECT_NEAR((tipX - left) / side, c.across, 0.06) << tipX;
        EXPECT_NEAR((tipY - top) / side, c.down, 0.06) << tipY;
        EXPECT_NE(svg.find(">Far \xE2\x86\x92 "), std::string::npos);
    }
}
