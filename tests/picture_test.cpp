// The pictures in a real browser: the example menu, a menu of hostile
// labels and a console dump are each written with --plot, accepted by an
// XML parser, and rendered by headless Chromium: not blank, and holding
// every label; and menus large, far-flung and crowded drawn so that a map's
// author can read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "tests/fixtures.h"
#include "tests/process.h"

namespace {

// Runs `command` and returns what it printed on standard output.
std::string output(const std::string& command) {
    std::string printed;
    std::FILE* pipe = popen(command.c_str(), "re");
    if (pipe == nullptr) return printed;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) printed.append(buffer, got);
    pclose(pipe);
    return printed;
}

// Headless Chromium as a test may start it on a closed network.
std::string chromium(const std::string& profile) {
    const std::string program = findProgram("chromium");
    if (program.empty()) return program;
    return program + " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run "
                     "--disable-background-networking --disable-component-update --disable-sync --hide-scrollbars "
                     "--user-data-dir=" + profile;
}

}  // namespace

TEST(Picture, RendersInABrowserWithEveryLabel) {
    TempFolder folder;
    const std::string browser = chromium(folder / "profile");
    ASSERT_FALSE(browser.empty()) << "chromium is missing: scripts/setup.sh picture installs it";
    ASSERT_FALSE(findProgram("xmllint").empty()) << "xmllint is missing: scripts/setup.sh picture installs it";
    const std::string keys = minimalSettings;
    struct Case {
        const char* what;
        std::string file, content;
        std::vector<std::string> tokens;  // a part of each label, shown as it is
    };
    const Case cases[] = {
        {"the example menu", "menu.txt", readFile(std::string(TELVORIN_SOURCE_DIR) + "/examples/menu.txt"),
         {"Spawn", "Upper bridge", "Gate", "Tower", "First arena", "base/arena1"}},
        {"hostile labels", "hostile.txt",
         keys + "$() maps = m<1>&\n{ m<1>&\n$ name = ^1Red \"one\"\n$() points = L1 <b>&amp ; 1 2 3\nL2 caf\xE9 ; 4 5 6\n"
                "L3 \x01\x02 ; 7 8 9\nL4 ]]> ; 10 11 12\nL5 ' \" ; 1 2 30\nL6 no place ; here\n}\n",
         {"L1", "L2", "L3", "L4", "L5", "L6", "Red"}},
        {"a console dump", "condump.txt", readFile(std::string(TELVORIN_SOURCE_DIR) + "/examples/condump.txt"), {"condump.txt"}},
    };
    // A page with nothing on it, to tell a blank screenshot by its size.
    writeFile(folder / "blank.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1040\" height=\"620\"/>\n");
    output(browser + " --window-size=1040,620 --screenshot=" + folder / "blank.png" + " file://" + folder / "blank.svg" +
           " 2>/dev/null");
    const std::size_t blank = readFile(folder / "blank.png").size();
    ASSERT_GT(blank, 100u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(folder / c.file, c.content);
        const Outcome run = runIn(folder.path(), {"--plot", "--batch", c.file});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const std::string picture = folder / (c.file.substr(0, c.file.rfind('.')) + ".svg");
        EXPECT_EQ(std::system(("xmllint --noout " + picture + " 2>/dev/null").c_str()), 0) << readFile(picture);
        const std::string dom = output(browser + " --dump-dom file://" + picture + " 2>/dev/null");
        for (const std::string& token : c.tokens) EXPECT_NE(dom.find(token), std::string::npos) << token << "\n" << dom;
        const std::string png = folder / "shot.png";
        std::remove(png.c_str());
        output(browser + " --window-size=1040,620 --screenshot=" + png + " file://" + picture + " 2>/dev/null");
        EXPECT_GT(readFile(png).size(), 3 * blank) << "the screenshot is blank";
        // The README shows the example's picture as a browser draws it.
        if (c.file == "menu.txt" && std::getenv("TELVORIN_DOCS_PICTURE") != nullptr) {
            // The whole page, as large as the picture says it is.
            const std::string svg = readFile(picture);
            int width = 0, height = 0;
            std::sscanf(svg.c_str() + svg.find("<svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\"",
                        &width, &height);
            output(browser + " --window-size=" + std::to_string(width) + "," + std::to_string(height) +
                   " --screenshot=" + png + " file://" + picture + " 2>/dev/null");
            writeFile(std::getenv("TELVORIN_DOCS_PICTURE"), readFile(png));
        }
    }
}

namespace {

// A mark as the browser drew it: its kind, its panel, its box in the
// page's pixels.
struct DrawnBox {
    std::string kind;  // "label", "text", "dot", "first" (the ring), "far", "leader" or "plot"
    int panel;         // -1: outside every panel
    double left, top, right, bottom;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

// Returns the box of every text, dot, the first point's ring, far point's
// marker, leader line and plot of the SVG picture `svg` as headless Chromium lays it out: the
// picture put in a page with a script that writes each box into it, read
// back from the page's DOM.
std::vector<DrawnBox> drawnBoxes(const std::string& browser, const TempFolder& folder, const std::string& svg) {
    const std::string page = folder / "boxes.html";
    writeFile(page, "<!DOCTYPE html><html><body style=\"margin:0\">" + svg.substr(svg.find("<svg")) +
                        "<pre id=\"boxes\"></pre><script>\n"
                        "const svg = document.querySelector('svg'), at = svg.getBoundingClientRect();\n"
                        "const panels = Array.from(svg.querySelectorAll('g.panel'));\n"
                        "const lines = [];\n"
                        "for (const e of svg.querySelectorAll('text, .dot, .first, .far, .leader, .plot')) {\n"
                        "  const r = e.getBoundingClientRect();\n"
                        "  const kind = e.tagName === 'text' ? (e.classList.contains('label') ? 'label' : 'text')\n"
                        "                                    : e.getAttribute('class');\n"
                        "  lines.push([kind, panels.indexOf(e.closest('g.panel')), r.left - at.left, r.top - at.top,\n"
                        "              r.right - at.left, r.bottom - at.top].join(' '));\n"
                        "}\n"
                        "document.getElementById('boxes').textContent = 'BOXES\\n' + lines.join('\\n') + '\\nEND';\n"
                        "</script></body></html>\n");
    const std::string dom = output(browser + " --dump-dom file://" + page + " 2>/dev/null");
    std::vector<DrawnBox> boxes;
    const std::size_t start = dom.find("BOXES\n"), end = dom.find("\nEND");
    if (start == std::string::npos || end == std::string::npos) return boxes;
    for (const std::string& line : splitLines(dom.substr(start + 6, end - start - 6))) {
        DrawnBox box{};
        char kind[16] = {};
        if (std::sscanf(line.c_str(), "%15s %d %lf %lf %lf %lf", kind, &box.panel, &box.left, &box.top, &box.right,
                        &box.bottom) == 6) {
            box.kind = kind;
            boxes.push_back(box);
        }
    }
    return boxes;
}

const char* const placeNames[] = {"Rooftops", "Fountain", "Water tower", "Back alley", "Bridge top", "Ridge", "Market",
                                  "Chapel", "Sewer gate", "Clock tower", "Docks", "Warehouse", "Crane", "Lighthouse"};

// A map of `count` points in four tight clusters, with labels of many lengths.
std::string clusteredMap(int count, const std::string& map) {
    const int clusters[4][2] = {{100, 200}, {900, 250}, {500, 900}, {-300, -400}};
    std::string points;
    for (int i = 0; i < count; ++i) {
        const int* middle = clusters[i % 4];
        points += std::string(placeNames[i % 14]) + " " + std::to_string(i) + " ; " +
                  std::to_string(middle[0] + (i * 37) % 120 - 60) + " " + std::to_string(middle[1] + (i * 53) % 120 - 60) +
                  " " + std::to_string((i * 29) % 300) + " 0\n";
    }
    return "{ " + map + "\n$() points = " + points + "}\n";
}

// A map of `count` points spread within `reach` units of (0, 0), every
// fifth 30 to 80 units from the one before it; `extra` points after them.
std::string spreadMap(int count, int reach, const std::string& map, const std::string& extra = "") {
    std::string points;
    int x = 0, y = 0;
    for (int i = 0; i < count; ++i) {
        if (i % 5 == 4) {
            x += 30 + (i * 7) % 50;
            y += (i * 3) % 30;
        } else {
            x = (i * 1237) % (2 * reach) - reach;
            y = (i * 2711) % (2 * reach) - reach;
        }
        points += std::string(placeNames[i % 14]) + " " + std::to_string(i) + " ; " + std::to_string(x) + " " +
                  std::to_string(y) + " " + std::to_string((i * 29) % 300) + " 0\n";
    }
    return "{ " + map + "\n$() points = " + points + extra + "}\n";
}

}  // namespace

TEST(Picture, ReadsAsAMapAuthorSeesIt) {
    // As a player looks at it: the boxes of what the browser drew.
    TempFolder folder;
    const std::string browser = chromium(folder / "profile");
    ASSERT_FALSE(browser.empty()) << "chromium is missing: scripts/setup.sh picture installs it";
    std::string twoGroups = "{ twin\n$() points = ";
    for (int i = 0; i < 20; ++i)
        twoGroups += std::string(placeNames[i % 14]) + " " + std::to_string(i) + " ; " + std::to_string((i < 10 ? 0 : 6000) + i * 37 % 300) +
                     " " + std::to_string((i < 10 ? 0 : 4000) + i * 53 % 300) + " " + std::to_string(i * 10) + "\n";
    twoGroups += "}\n";
    struct Case {
        const char* what;
        std::string source;
        std::size_t labels;     // drawn beside their dots, at the least
        std::string farLabel;   // a far point's label, drawn with its x and y; or ""
    };
    const Case cases[] = {
        {"the example menu", readFile(std::string(TELVORIN_SOURCE_DIR) + "/examples/menu.txt"), 4, ""},
        {"40 points and one mistyped far out", minimalSettings + "$() maps = town\n" +
             spreadMap(39, 2500, "town", "Rocket 6 ; 12000 0 40 0\n"), 36, "Rocket 6 \xE2\x86\x92 12000 0"},
        {"200 points over a large map", minimalSettings + "$() maps = large\n" + spreadMap(200, 4000, "large"), 150, ""},
        {"two groups far apart", minimalSettings + "$() maps = twin\n" + twoGroups, 10, ""},
        {"40 points in clusters", minimalSettings + "$() maps = town\n" + clusteredMap(40, "town"), 30, ""},
        {"200 points in clusters and a map of hostile numbers",
         minimalSettings + "$() maps = big\nodd\n" + clusteredMap(200, "big") +
             "{ odd\n$() points = Near ; 1200 10 0\nAlso near ; 1210 40 0\nStill near ; 1190 20 0\n"
             "Typo ; 12000 30 0\nHuge ; 1e308 -1e308 0\nBeyond ; 1e999 0 0\nLong " + std::string(300, 'W') + " ; 1 2 3\n}\n",
         60, "Typo \xE2\x86\x92 12000 30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(folder / "menu.txt", c.source);
        const Outcome run = runIn(folder.path(), {"--plot", "--batch", "menu.txt"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const std::string svg = readFile(folder / "menu.svg");
        double width = 0, height = 0;
        ASSERT_EQ(std::sscanf(svg.c_str() + svg.find("<svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%lf\" height=\"%lf\"",
                              &width, &height), 2);
        const std::vector<DrawnBox> boxes = drawnBoxes(browser, folder, svg);
        ASSERT_GT(boxes.size(), 10u);
        // Every text inside the page.
        for (const DrawnBox& box : boxes) {
            if (box.kind != "label" && box.kind != "text") continue;
            EXPECT_GE(box.left, -0.5);
            EXPECT_GE(box.top, -0.5);
            EXPECT_LE(box.right, width + 0.5) << "a text runs past the page's right side";
            EXPECT_LE(box.bottom, height + 0.5);
        }
        std::size_t labels = 0;
        for (int panel = 0;; ++panel) {
            std::map<std::string, std::vector<DrawnBox>> of;
            for (const DrawnBox& box : boxes)
                if (box.panel == panel) of[box.kind].push_back(box);
            if (of.empty()) break;
            SCOPED_TRACE("panel " + std::to_string(panel));
            const std::vector<DrawnBox>&panelLabels = of["label"], &dots = of["dot"], &far = of["far"],
                                    &leaders = of["leader"], &plots = of["plot"];
            ASSERT_EQ(plots.size(), 1u);
            ASSERT_FALSE(dots.empty());
            labels += panelLabels.size();
            // The body's dots span at least half of the plot, on x or on y.
            double left = dots[0].left, right = dots[0].right, top = dots[0].top, bottom = dots[0].bottom;
            for (const DrawnBox& dot : dots) {
                left = std::min(left, dot.left);
                right = std::max(right, dot.right);
                top = std::min(top, dot.top);
                bottom = std::max(bottom, dot.bottom);
            }
            if (dots.size() > 1) {
                EXPECT_TRUE(right - left >= plots[0].width() / 2 || bottom - top >= plots[0].height() / 2)
                    << "the points take " << right - left << " by " << bottom - top << " of " << plots[0].width();
            }
            // No two dots or far markers overlap.
            std::vector<DrawnBox> marks = dots;
            marks.insert(marks.end(), far.begin(), far.end());
            for (std::size_t i = 0; i < marks.size(); ++i)
                for (std::size_t j = i + 1; j < marks.size(); ++j) {
                    const DrawnBox& a = marks[i];
                    const DrawnBox& b = marks[j];
                    const double apart = std::hypot((a.left + a.right - b.left - b.right) / 2, (a.top + a.bottom - b.top - b.bottom) / 2);
                    EXPECT_GE(apart, (a.width() + b.width()) / 2 - 0.5) << "marks " << i << " and " << j << " overlap";
                }
            // A leader line reaches no further than three dots' widths.
            for (const DrawnBox& leader : leaders)
                EXPECT_LE(std::hypot(leader.width(), leader.height()), 3 * dots[0].width() + 0.5);
            // No label covers a dot, or the ring around the first point.
            std::vector<DrawnBox> covered = dots;
            covered.insert(covered.end(), of["first"].begin(), of["first"].end());
            EXPECT_EQ(of["first"].size(), 1u);
            for (const DrawnBox& label : panelLabels)
                for (const DrawnBox& mark : covered) {
                    const bool apart = label.right <= mark.left + 0.5 || mark.right <= label.left + 0.5 ||
                                       label.bottom <= mark.top + 0.5 || mark.bottom <= label.top + 0.5;
                    EXPECT_TRUE(apart) << "a label on a " << mark.kind << " at " << mark.left << " " << mark.top;
                }
            // No two labels intersect.
            for (std::size_t i = 0; i < panelLabels.size(); ++i)
                for (std::size_t j = i + 1; j < panelLabels.size(); ++j) {
                    const DrawnBox& a = panelLabels[i];
                    const DrawnBox& b = panelLabels[j];
                    const bool apart = a.right <= b.left + 0.5 || b.right <= a.left + 0.5 || a.bottom <= b.top + 0.5 ||
                                       b.bottom <= a.top + 0.5;
                    EXPECT_TRUE(apart) << "labels " << i << " and " << j << " overlap";
                }
        }
        EXPECT_GE(labels, c.labels);
        // A far point: its marker and its x and y, as the source gives them.
        if (!c.farLabel.empty()) {
            EXPECT_NE(svg.find("class=\"far\""), std::string::npos);
            EXPECT_NE(svg.find(">" + c.farLabel + "</text>"), std::string::npos) << svg;
        }
    }
}

TEST(Picture, IsWrittenLikeEveryFileAndWritesNothingElse) {
    const std::string menu = minimalSettings +
                             "$() maps = m\n{ m\n$() points = A ; 1 2 3\n}\n";
    struct Case {
        const char* what;
        std::string file;
        bool folder;  // the picture's name is a folder
        int status;
        std::string out;
    };
    const Case cases[] = {
        {"a source", "menu.txt", false, 0, "Picture of 1 panel, 1 point: menu.svg\n"},
        {"a picture named as its file", "menu.svg", false, 1, "ERROR : The picture would overwrite menu.svg.\n"},
        {"a picture whose name is a folder", "menu.txt", true, 1, "ERROR : Cannot write the picture menu.svg\n"},
        {"a file without an extension", "menu", false, 0, "Picture of 1 panel, 1 point: menu.svg\n"},
        {"a file whose name begins with a dot", ".menu", false, 0, "Picture of 1 panel, 1 point: .menu.svg\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        writeFile(folder / c.file, menu);
        if (c.folder) std::system(("mkdir " + folder / "menu.svg").c_str());
        const Outcome run = runIn(folder.path(), {"--plot", "--batch", c.file});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        // No script, no temporary file: the picture alone, where it could be written.
        std::size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            ++files;
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == c.file || name == "menu.svg" || name == ".menu.svg") << name;
        }
        EXPECT_EQ(files, c.status == 0 || c.folder ? 2u : 1u);
    }
}
