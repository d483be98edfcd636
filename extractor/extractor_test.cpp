// The extract of a console dump: where it lies, and its point lines, each
// read back by the source reader as the point it was. (Runs over dumps are in
// tests/dumps_test.cpp.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <fstream>
#include <sys/stat.h>

#include "document/document.h"
#include "extractor/extract_file.h"
#include "extractor/game_log.h"
#include "menu/menu.h"
#include "tests/fixtures.h"
#include "toolkit/line_reader.h"

TEST(ExtractFile, LiesInTheDumpsFolder) {
    EXPECT_EQ(extractFilePath("condump.txt"), "condump_extract.txt");
    EXPECT_EQ(extractFilePath("a/b/my_condump.txt"), "a/b/condump_extract.txt");
    EXPECT_EQ(extractFilePath("/condump.txt"), "/condump_extract.txt");  // the root is a folder too
#ifdef _WIN32
    EXPECT_EQ(extractFilePath("a\\b/c\\condump.txt"), "a\\b/c\\condump_extract.txt");
#endif
    std::string line = "kept";
    appendPointLine(line, "", "1 2 3 0");
    EXPECT_EQ(line, "kept\t\" ; 1 2 3 0\"\n");  // appended to what the line holds, its blank kept
    line.clear();
    appendPointLine(line, "Roof;top", "1 2 3 0");
    EXPECT_EQ(pointLineText(line), "Roof,top ; 1 2 3 0");
}

TEST(Extraction, EveryExtractedPointReadsBackAsItself) {
    // Each name extracted, its line pasted under a list of points, and the
    // source read back: the same label with the same coordinates.
    const std::string names[] = {
        "Roof", "/x", "//y", "/* z", "{odd}", "}", "#1 spot", "%top", "$cash", "&more", "\xA7" "para", "\"quoted\"",
        "say \"hi\"", "a \"b", "mid // dle", "mid /* dle */", "tab\there", "two  blanks", "caf\xC3\xA9 \xE9",
        "^1red ^7white", "*/", "()", "=", "a=b", "\"", "x\"",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string line;
        appendPointLine(line, name, "10 -20 30 0");
        TempFolder folder;
        writeFile(folder / "menu.txt", "$() maps = m\n{ m\n$() points = First ; 0 0 0\n" + line + "Last ; 1 1 1\n}\n");
        const LoadedDocument loaded = loadDocument(folder / "menu.txt");
        const Menu menu = readMenu(loaded.document);
        ASSERT_EQ(menu.maps.size(), 1u);
        ASSERT_EQ(menu.maps[0].points.size(), 3u);
        EXPECT_EQ(menu.maps[0].points[1].label, name);
        EXPECT_EQ(menu.maps[0].points[1].coordinates, "10 -20 30 0");
        EXPECT_EQ(menu.maps[0].points[2].label, "Last");
    }
    // A plain name is written as it stands.
    std::string plain;
    appendPointLine(plain, "Bridge top", "1 2 3 0");
    EXPECT_EQ(plain, "\tBridge top ; 1 2 3 0\n");
}

TEST(LogMaps, ReadsTheMapTheGameLoadsOrTheServerItJoins) {
    // Each case is the log's lines; the last is the one read for its map.
    using Kind = MapLine::Kind;
    const std::string init = serverInitializationLine;
    const struct {
        std::vector<std::string> lines;
        Kind kind;
        std::string text;
    } cases[] = {
        {{init, "Server: q3dm7"}, Kind::Loaded, "q3dm7"},
        {{init, "Server:  oa_dm1 \t"}, Kind::Loaded, "oa_dm1"},
        {{init, "Server:    "}, Kind::None, ""},  // names no map: the map stays as it was
        {{init, "Server: "}, Kind::None, ""},
        {{"Server: q3dm7"}, Kind::None, ""},  // said by a player, not after the server's first line
        {{init, "", "Server: q3dm7"}, Kind::None, ""},
        {{"203.0.113.5:27960 resolved to 203.0.113.5:27960"}, Kind::Joined, "203.0.113.5:27960"},
        {{"localhost resolved to loopback"}, Kind::None, ""},  // the player's own game
        {{"loopback resolved to loopback"}, Kind::None, ""},
        {{" resolved to 203.0.113.5"}, Kind::None, ""},
        {{"Player says x resolved to y"}, Kind::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.back());
        LogMaps maps;
        MapLine said;
        for (const std::string& line : c.lines) said = maps.read(line);
        EXPECT_EQ(said.kind, c.kind);
        EXPECT_EQ(said.text, c.text);
    }
}
