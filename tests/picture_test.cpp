// The pictures in a real browser: the example menu, a menu of hostile
// labels and a console dump are each written with --plot, accepted by an
// XML parser, and rendered by headless Chromium: not blank, and holding
// every label.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/fixtures.h"
#include "tests/process.h"

namespace {

// Runs `command` and returns what it printed on standard output.
std::string output(const std::string& command) {
    std::string printed;
    std::FILE* pipe = popen(command.c_str(), "r");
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

// A text's box as the browser drew it, in the page's pixels.
struct DrawnBox {
    bool label;
    double left, top, right, bottom;
};

// Returns the box of every text of the SVG picture `svg` as headless
// Chromium lays it out: the picture put in a page with a script that
// writes each box into it, read back from the page's DOM.
std::vector<DrawnBox> drawnTextBoxes(const std::string& browser, const TempFolder& folder, const std::string& svg) {
    const std::string page = folder / "boxes.html";
    writeFile(page, "<!DOCTYPE html><html><body style=\"margin:0\">" + svg.substr(svg.find("<svg")) +
                        "<pre id=\"boxes\"></pre><script>\n"
                        "const svg = document.querySelector('svg'), at = svg.getBoundingClientRect();\n"
                        "const lines = [];\n"
                        "for (const text of svg.querySelectorAll('text')) {\n"
                        "  const r = text.getBoundingClientRect();\n"
                        "  lines.push([text.classList.contains('label') ? 1 : 0, r.left - at.left, r.top - at.top,\n"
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
        int label = 0;
        if (std::sscanf(line.c_str(), "%d %lf %lf %lf %lf", &label, &box.left, &box.top, &box.right, &box.bottom) == 5) {
            box.label = label == 1;
            boxes.push_back(box);
        }
    }
    return boxes;
}

// A map of `count` points in four clusters, with labels of many lengths.
std::string clusteredMap(int count, const std::string& map) {
    const char* names[] = {"Rooftops", "Fountain", "Water tower", "Back alley", "Bridge top", "Ridge", "Market",
                           "Chapel", "Sewer gate", "Clock tower", "Docks", "Warehouse", "Crane", "Lighthouse"};
    const int clusters[4][2] = {{100, 200}, {900, 250}, {500, 900}, {-300, -400}};
    std::string points;
    for (int i = 0; i < count; ++i) {
        const int* middle = clusters[i % 4];
        points += std::string(names[i % 14]) + " " + std::to_string(i) + " ; " +
                  std::to_string(middle[0] + (i * 37) % 120 - 60) + " " + std::to_string(middle[1] + (i * 53) % 120 - 60) +
                  " " + std::to_string((i * 29) % 300) + " 0\n";
    }
    return "{ " + map + "\n$() points = " + points + "}\n";
}

}  // namespace

TEST(Picture, LabelsNeverOverlapAndEveryTextLiesInThePage) {
    // As a player looks at it: the boxes of the texts the browser drew.
    TempFolder folder;
    const std::string browser = chromium(folder / "profile");
    ASSERT_FALSE(browser.empty()) << "chromium is missing: scripts/setup.sh picture installs it";
    struct Case {
        const char* what;
        std::string source;
        std::size_t labels;  // drawn beside their dots, at the least
    };
    const Case cases[] = {
        {"the example menu", readFile(std::string(TELVORIN_SOURCE_DIR) + "/examples/menu.txt"), 4},
        {"40 points in clusters", minimalSettings + "$() maps = town\n" + clusteredMap(40, "town"), 40},
        {"200 points and a map of hostile numbers",
         minimalSettings + "$() maps = big\nodd\n" + clusteredMap(200, "big") +
             "{ odd\n$() points = Near ; 1200 10 0\nAlso near ; 1210 40 0\nStill near ; 1190 20 0\n"
             "Typo ; 12000 30 0\nHuge ; 1e308 -1e308 0\nBeyond ; 1e999 0 0\nLong " + std::string(300, 'W') + " ; 1 2 3\n}\n",
         100},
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
        const std::vector<DrawnBox> boxes = drawnTextBoxes(browser, folder, svg);
        ASSERT_GT(boxes.size(), 10u);
        std::vector<DrawnBox> labels;
        for (const DrawnBox& box : boxes) {
            EXPECT_GE(box.left, -0.5);
            EXPECT_GE(box.top, -0.5);
            EXPECT_LE(box.right, width + 0.5) << "a text runs past the page's right side";
            EXPECT_LE(box.bottom, height + 0.5);
            if (box.label) labels.push_back(box);
        }
        EXPECT_GE(labels.size(), c.labels);
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j) {
                const DrawnBox& a = labels[i];
                const DrawnBox& b = labels[j];
                const bool apart = a.right <= b.left + 0.5 || b.right <= a.left + 0.5 || a.bottom <= b.top + 0.5 ||
                                   b.bottom <= a.top + 0.5;
                EXPECT_TRUE(apart) << "labels " << i << " and " << j << " overlap";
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
