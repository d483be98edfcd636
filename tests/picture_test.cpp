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
        if (c.file == "menu.txt" && std::getenv("TELVORIN_DOCS_PICTURE") != nullptr)
            writeFile(std::getenv("TELVORIN_DOCS_PICTURE"), readFile(png));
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
