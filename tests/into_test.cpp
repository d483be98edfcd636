// --into as a user runs it: a dump's points put into each shape of source,
// refusals that write nothing, runs stopped part-way or side by side.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>
#include <sys/stat.h>

#include "document/document.h"
#include "extractor/point_insertion.h"
#include "tests/fixtures.h"
#include "tests/process.h"

namespace {

// Whether a run has written the new menu.txt aside, not yet renamed over it.
bool sourceWrittenAside(const TempFolder& folder) {
    // A run writes the new source beside the old under a hidden name beginning ".menu.txt." before
    // renaming it over menu.txt; finding such a file shows the run is between those two steps.
    for (const auto& file : std::filesystem::directory_iterator(folder.path()))
        if (file.path().filename().string().find(".menu.txt.telvorin-") == 0) return true;
    return false;
}

// Most sources here start with these settings: the minimal ones, with quietEnd after them.
const std::string settings = minimalSettings + quietEnd;
// Three markers, each a place line then a "$$$" label line. Roof is at 10 20 30, and Bridge and
// "/x" both sit at 7 8 9, so one place holds two labels. The expected results write each with a
// trailing 0, and "/x" in quotes.
const std::string dump =
    "TELEPORT MARKER : (10 20 30)\n$$$ Roof\nTELEPORT MARKER : (7 8 9)\n$$$ Bridge\nTELEPORT MARKER : (7 8 9)\n$$$ /x\n";

// One case: the source before, the map named by --map, the source expected after, and the dump to
// use.
struct Shape {
    const char* what;
    std::string before;  // menu.txt
    std::string map;
    std::string after;  // menu.txt once the points are in it
    // ::dump names the file's dump, since the member is itself called dump; cases that give no
    // dump use it.
    std::string dump = ::dump;
};

}  // namespace

TEST(Into, PutsTheDumpsPointsIntoEachShapeOfSource) {
    const std::string maps = "$() maps = m1\nm2\n";
    // m1 already holds Bridge at 4 5 6, so the dump's Bridge moves that item in place rather than
    // adding it.
    const std::string m1 = "{ m1\n$ name = One\n$() points = Spawn ; 1 2 3\nBridge ; 4 5 6\n}\n";
    // The two points the dump adds when Bridge is already in the list, in dump order.
    const std::string added = "Roof ; 10 20 30 0\n\"/x ; 7 8 9 0\"\n";
    // The shapes cover a list present or absent, and a map's section or the map itself missing.
    // They also cover CR LF line ends, no final line feed, a byte-order mark, indentation taken
    // from neighbours, and dumps without points.
    const Shape shapes[] = {
        {"a map with a list of points, one of them marked again", settings + maps + m1 + "{ m2\n}\n", "m1",
         settings + maps + "{ m1\n$ name = One\n$() points = Spawn ; 1 2 3\nBridge ; 7 8 9 0\n" + added + "}\n{ m2\n}\n"},
        {"the first point marked again", settings + maps + "{ m1\n$() points = Bridge ; 1 2 3\n}\n", "m1",
         settings + maps + "{ m1\n$() points = Bridge ; 7 8 9 0\n" + added + "}\n"},
        // A label the list holds twice: the first of its items is the one moved.
        {"a label the list holds twice", settings + maps + "{ m1\n$() points = Bridge ; 1 2 3\nA ; 0 0 0\nBridge ; 4 5 6\n}\n",
         "m1", settings + maps + "{ m1\n$() points = Bridge ; 7 8 9 0\nA ; 0 0 0\nBridge ; 4 5 6\n" + added + "}\n"},
        {"a map without a list", settings + maps + m1 + "{ m2\n$ name = Two\n}\n", "m2",
         settings + maps + m1 + "{ m2\n$() points = Roof ; 10 20 30 0\nBridge ; 7 8 9 0\n\"/x ; 7 8 9 0\"\n$ name = Two\n}\n"},
        {"a map without a section", settings + maps + m1, "m2",
         settings + maps + m1 + "{ m2\n$ name = m2\n$() points = Roof ; 10 20 30 0\nBridge ; 7 8 9 0\n\"/x ; 7 8 9 0\"\n}\n"},
        {"a map not in the list maps", settings + "$() maps = m1\n" + m1, "m3",
         settings + "$() maps = m1\nm3\n" + m1 + "{ m3\n$ name = m3\n$() points = Roof ; 10 20 30 0\nBridge ; 7 8 9 0\n\"/x ; 7 8 9 0\"\n}\n"},
        {"a list followed by a nested section",
         settings + maps + "{ m1\n$() points = Spawn ; 1 2 3\n{ inner\n$ x = 1\n}\n}\n", "m1",
         settings + maps + "{ m1\n$() points = Spawn ; 1 2 3\nRoof ; 10 20 30 0\nBridge ; 7 8 9 0\n\"/x ; 7 8 9 0\"\n"
                       "{ inner\n$ x = 1\n}\n}\n"},
        {"CR LF line ends", "$() maps = m1\r\n{ m1\r\n$() points = Spawn ; 1 2 3\r\n}\r\n", "m1",
         "$() maps = m1\r\n{ m1\r\n$() points = Spawn ; 1 2 3\r\nRoof ; 10 20 30 0\r\nBridge ; 7 8 9 0\r\n"
         "\"/x ; 7 8 9 0\"\r\n}\r\n"},
        {"no last line feed", "$() maps = m1\n{ m1\n$() points = Spawn ; 1 2 3", "m1",
         "$() maps = m1\n{ m1\n$() points = Spawn ; 1 2 3\nRoof ; 10 20 30 0\nBridge ; 7 8 9 0\n\"/x ; 7 8 9 0\""},
        {"a byte-order mark", "\xEF\xBB\xBF$() maps = m1\n{ m1\n$() points = A ; 1 2 3\n}\n", "m1",
         "\xEF\xBB\xBF$() maps = m1\n{ m1\n$() points = A ; 1 2 3\n" + added.substr(0, 18) + "Bridge ; 7 8 9 0\n" +
             added.substr(18) + "}\n"},
        // Only the file's first bytes can be a byte-order mark: the same
        // bytes on a later line are that line's own.
        {"a byte-order mark's bytes on a later line", "// menu\n\xEF\xBB\xBF// odd\n$() maps = m1\n{ m1\n$() points = A ; 1 2 3\n}\n",
         "m1",
         "// menu\n\xEF\xBB\xBF// odd\n$() maps = m1\n{ m1\n$() points = A ; 1 2 3\n" + added.substr(0, 18) +
             "Bridge ; 7 8 9 0\n" + added.substr(18) + "}\n"},
        // New lines are indented as their neighbours: the list's own items, or the file's other lists.
        {"items indented with two spaces", settings + maps + "{ m1\n  $() points = Spawn ; 1 2 3\n  Bridge ; 4 5 6\n}\n", "m1",
         settings + maps + "{ m1\n  $() points = Spawn ; 1 2 3\n  Bridge ; 7 8 9 0\n  Roof ; 10 20 30 0\n  \"/x ; 7 8 9 0\"\n}\n"},
        {"items indented with a tab", settings + maps + "{ m1\n$() points = Spawn ; 1 2 3\n\tBridge ; 4 5 6\n}\n", "m1",
         settings + maps + "{ m1\n$() points = Spawn ; 1 2 3\n\tBridge ; 7 8 9 0\n\tRoof ; 10 20 30 0\n\t\"/x ; 7 8 9 0\"\n}\n"},
        {"a list of one item, the file's others indented with a tab",
         settings + maps + "{ m1\n  $() points = Spawn ; 1 2 3\n}\n{ m2\n  $() points = X ; 1 1 1\n\tY ; 2 2 2\n}\n", "m1",
         settings + maps + "{ m1\n  $() points = Spawn ; 1 2 3\n\tRoof ; 10 20 30 0\n\tBridge ; 7 8 9 0\n\t\"/x ; 7 8 9 0\"\n}\n"
                       "{ m2\n  $() points = X ; 1 1 1\n\tY ; 2 2 2\n}\n"},
        {"a new section, the file's indented with two spaces", settings + "$() maps = m1\n{ m1\n  $ name = One\n  $() points = A ; 1 2 3\n  B ; 4 5 6\n}\n",
         "m2",
         settings + "$() maps = m1\nm2\n{ m1\n  $ name = One\n  $() points = A ; 1 2 3\n  B ; 4 5 6\n}\n{ m2\n  $ name = m2\n"
                "  $() points = Roof ; 10 20 30 0\n  Bridge ; 7 8 9 0\n  \"/x ; 7 8 9 0\"\n}\n"},
        {"a new section, the file's without a name, indented with two spaces",
         settings + "$() maps = m1\n{ m1\n  $() points = A ; 1 2 3\n  B ; 4 5 6\n}\n", "m2",
         settings + "$() maps = m1\nm2\n{ m1\n  $() points = A ; 1 2 3\n  B ; 4 5 6\n}\n{ m2\n  $ name = m2\n"
                "  $() points = Roof ; 10 20 30 0\n  Bridge ; 7 8 9 0\n  \"/x ; 7 8 9 0\"\n}\n"},
        {"CR LF line ends, items indented with a tab",
         "$() maps = m1\r\n{ m1\r\n$() points = Spawn ; 1 2 3\r\n\tB ; 4 5 6\r\n}\r\n", "m1",
         "$() maps = m1\r\n{ m1\r\n$() points = Spawn ; 1 2 3\r\n\tB ; 4 5 6\r\n\tRoof ; 10 20 30 0\r\n"
         "\tBridge ; 7 8 9 0\r\n\t\"/x ; 7 8 9 0\"\r\n}\r\n"},
        {"a dump with no point", settings + maps + m1, "m1", settings + maps + m1, "some console output\n"},
        {"an empty dump", settings + maps + m1, "m1", settings + maps + m1, ""},
    };
    // Each shape runs in a folder of its own, checked first, then run.
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        TempFolder folder;
        writeFile(folder / "menu.txt", shape.before);
        writeFile(folder / "condump.txt", shape.dump);
        // A check says what would change, and writes nothing.
        const Outcome checked = runIn(folder.path(), {"--check", "condump.txt", "--into", "menu.txt", "--map", shape.map});
        EXPECT_NE(checked.status, 1) << checked.out;  // the source's own warnings said
        EXPECT_EQ(readFile(folder / "menu.txt"), shape.before);
        // Only the batch run writes the dump's extract, so its absence shows the check wrote
        // nothing.
        EXPECT_FALSE(pathExists(folder / "condump_extract.txt"));
        const Outcome run = runIn(folder.path(), {"--batch", "condump.txt", "--into", "menu.txt", "--map", shape.map});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        // Byte for byte: line ends, indentation, the byte-order mark and a missing final feed must
        // all come out as the case states.
        EXPECT_EQ(readFile(folder / "menu.txt"), shape.after);
        EXPECT_TRUE(pathExists(folder / "condump_extract.txt"));
        // The menu of the result holds the points, where the source file is a menu.
        if (shape.before.find("$ output") == 0 && shape.dump == dump) {
            const Outcome menu = runIn(folder.path(), {"--check", "menu.txt"});
            for (const char* point : {"Roof -> 10 20 30 0", "Bridge -> 7 8 9 0", "/x -> 7 8 9 0"})
                EXPECT_NE(menu.out.find(point), std::string::npos) << point << "\n" << menu.out;
        }
    }
}

TEST(Into, RefusesWhatItCannotDoAndWritesNothing) {
    // Two maps listed, only m1 with a section.
    const std::string menu = settings + "$() maps = m1\nm2\n{ m1\n$() points = A ; 1 2 3\n}\n";
    struct Case {
        const char* what;
        std::string source;
        std::vector<std::string> arguments;
        std::string message;
        // True where the batch run writes the dump's extract before it refuses; no check writes
        // one.
        bool extract;  // the extract file is written all the same
        // When set, menu.txt is made read-only and the run drops its privileges.
        bool readOnly = false;
    };
    // The refusals are a missing --map, answered with the source's maps, and a source with no
    // usable list of maps. The rest are a read-only source under both modes, --map without --into,
    // and --into after a source instead of a dump.
    const Case cases[] = {
        {"no --map: the maps are named", menu, {"--batch", "condump.txt", "--into", "menu.txt"},
         "ERROR : --into needs the map to put the points into: --map NAME. The maps of menu.txt: m1, m2.\n", false},
        {"no list maps", settings + "{ m1\n}\n", {"--batch", "condump.txt", "--into", "menu.txt", "--map", "m1"},
         "ERROR : The source file has no list \"maps\" to add the map to", true},
        {"a list maps of numbers", settings + "%() maps = 1\n2\n", {"--batch", "condump.txt", "--into", "menu.txt", "--map", "m1"},
         "ERROR : The source file has no list \"maps\" to add the map to", true},
        {"a read-only source", menu, {"--batch", "condump.txt", "--into", "menu.txt", "--map", "m1"},
         "ERROR : The source file menu.txt is read-only: it stays as it was.\n", true, true},
        {"a read-only source, checked", menu, {"--check", "condump.txt", "--into", "menu.txt", "--map", "m1"},
         "ERROR : The source file menu.txt is read-only: it stays as it was.\n", false, true},
        {"--map without --into", menu, {"--batch", "condump.txt", "--map", "m1"}, "ERROR : --map names the map", false},
        {"--into after no dump", menu, {"--batch", "menu.txt", "--into", "menu.txt", "--map", "m1"},
         "ERROR : --into puts the points of a console dump", false},
    };
    // Each case must end with status 1 and its message, an untouched source, and the extract
    // present or absent as stated.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        writeFile(folder / "menu.txt", c.source);
        writeFile(folder / "condump.txt", dump);
        // 0444 takes write permission from everyone, so the run must refuse rather than try.
        if (c.readOnly) chmod((folder / "menu.txt").c_str(), 0444);
        Invocation invocation;
        invocation.folder = folder.path();
        invocation.arguments = c.arguments;
        invocation.unprivileged = c.readOnly;  // root writes anything
        // The program is run directly with the invocation's settings, since it must run
        // unprivileged.
        const Outcome run = runTelvorinBinary(invocation);
        EXPECT_EQ(run.status, 1);
        // The message is looked for in stdout; its start is enough where the rest names details
        // such as the map.
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        EXPECT_EQ(readFile(folder / "menu.txt"), c.source);
        // The extract's presence must match the case exactly, in both directions.
        EXPECT_EQ(pathExists(folder / "condump_extract.txt"), c.extract);
    }
}

TEST(Into, ASourceThatIsALinkIsReplacedWhereItLeads) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "menus");
    const std::string menu = "$() maps = m1\n{ m1\n$() points = A ; 1 2 3\n}\n";
    writeFile(folder / "menus/real.txt", menu);
    // A relative link: "menus/real.txt" is resolved from menu.txt's folder.
    std::filesystem::create_symlink("menus/real.txt", folder / "menu.txt");
    writeFile(folder / "condump.txt", dump);
    EXPECT_EQ(runIn(folder.path(), {"--batch", "condump.txt", "--into", "menu.txt", "--map", "m1"}).status, 0);
    // menu.txt must still be a link after the run, so a rename over the link itself, which would
    // make it a regular file, fails here.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "menu.txt"));
    // The added point lands in the file the link leads to.
    EXPECT_NE(readFile(folder / "menus/real.txt").find("\nRoof ; 10 20 30 0\n"), std::string::npos);
}

TEST(Into, ARunStoppedPartWayLeavesTheSourceOldOrNew) {
    // findProgram gives an empty path when strace cannot be found, and the test is then skipped.
    const std::string strace = findProgram("strace");
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's leak check cannot run under strace";
#endif
    if (strace.empty()) GTEST_SKIP() << "strace is not installed (scripts/setup.sh tests installs it)";
    const std::string menu = settings + "$() maps = m1\n{ m1\n$() points = A ; 1 2 3\n}\n";
    std::string after;
    int stopped = 0;
    // Each kind of call is interrupted in turn: a kill at a write, at a rename, or at a flush.
    for (const char* call : {"write", "rename", "fsync"}) {
        bool ended = false;
        // n picks which call of that kind kills the run, first, second and so on. It goes on until
        // a run passes every such call and ends on its own, or 59 tries are used.
        for (int n = 1; !ended && n < 60; ++n) {
            SCOPED_TRACE(std::string(call) + " " + std::to_string(n));
            TempFolder folder;
            writeFile(folder / "menu.txt", menu);
            writeFile(folder / "condump.txt", dump);
            Invocation invocation;
            invocation.folder = folder.path();
            invocation.arguments = {"--batch", "condump.txt", "--into", "menu.txt", "--map", "m1"};
            // strace follows child processes (-f) and prints nothing of its own (-qq, output to
            // /dev/null). It traces only the one call and sends SIGKILL on its nth use; SIGKILL
            // cannot be caught, so the run gets no chance to tidy up.
            invocation.wrapper = {strace, "-f", "-qq", "-o", "/dev/null", "-e", std::string("trace=") + call, "-e",
                                  std::string("inject=") + call + ":signal=SIGKILL:when=" + std::to_string(n)};
            const Outcome run = runTelvorinBinary(invocation);
            // A run ending with no signal made fewer than n such calls: the kill never came, and a
            // larger n would change nothing.
            ended = run.signal == 0;
            stopped += ended ? 0 : 1;
            const std::string source = readFile(folder / "menu.txt");
            // The source left by the run that ended on its own is kept, to check below that a
            // whole run does change it.
            if (ended) after = source;
            // Wherever the kill lands, the source is either the old text or a new one holding
            // Roof, never a part-written mix.
            EXPECT_TRUE(source == menu || source.find("\nRoof ; 10 20 30 0\n") != std::string::npos) << source;
            // A's line survives in every case, old or new.
            EXPECT_NE(source.find("$() points = A ; 1 2 3\n"), std::string::npos);
        }
    }
    // At least one run was killed, so the injection did reach the calls.
    EXPECT_GT(stopped, 0);
    // The run that ended changed the source, so the old-or-new check was not met by never writing
    // at all.
    EXPECT_NE(after, menu);
}

namespace {

// The menu a source file gives, as --check shows it: each map and its
// points, one line each.
std::string menuOf(const std::string& folder, const std::string& source) {
    // --check prints the menu after a head line; the head and the lines after it that start with
    // two spaces (maps indented two, points four) make up the menu.
    const Outcome checked = runIn(folder, {"--check", source});
    const std::string head = "Menu, as the game shows it:\n";
    const std::string::size_type start = checked.out.find(head);
    // Without the head the whole output is returned, so a failing comparison shows what the check
    // said instead.
    if (start == std::string::npos) return checked.out;
    std::string::size_type end = start + head.size();
    while (checked.out.compare(end, 2, "  ") == 0) end = checked.out.find('\n', end) + 1;
    return checked.out.substr(start, end - start);
}

// A marker as the dump writes it: markerOf("1 1 1", "D") gives "TELEPORT MARKER : (1 1 1)\n$$$
// D\n".
const std::string markerOf(const char* x, const char* name) {
    return std::string("TELEPORT MARKER : (") + x + ")\n$$$ " + name + "\n";
}

}  // namespace

TEST(Into, KeepsEveryPointOfSourcesWrittenInEveryForm) {
    // Each shape of source, before and after byte for byte, and the menu it
    // gives afterwards: every earlier point kept, the dump's in the map.
    const std::string cd = markerOf("10 20 30", "C") + markerOf("1 1 1", "D");
    struct Case {
        const char* what;
        std::string before;
        std::string dump;
        std::string map;
        std::string after;
        std::string menu;  // as --check shows it
    };
    const std::string head = "Menu, as the game shows it:\n";
    // Indexed items and maps take the next index, and a section or maps list given twice is
    // handled. A section or block comment still open at the end is closed before new text.
    // Four-number and five-number points keep their angles, and places equal but written otherwise
    // change nothing.
    const Case cases[] = {
        {"indexed items, one marked again after a setting between them",
         settings + "$() maps = m\n{ m\n$ points(0) = A ; 1 2 3\n$ points(1) = B ; 4 5 6\n$ name = M\n$ points(2) = C ; 7 8 9\n}\n",
         cd, "m",
         settings + "$() maps = m\n{ m\n$ points(0) = A ; 1 2 3\n$ points(1) = B ; 4 5 6\n$ name = M\n"
                "$ points(2) = C ; 10 20 30 0\n$ points(3) = D ; 1 1 1 0\n}\n",
         head + "  m: M\n    A -> 1 2 3\n    B -> 4 5 6\n    C -> 10 20 30 0\n    D -> 1 1 1 0\n"},
        {"indexed maps, a new map", settings + "$ maps(0) = m\n$ maps(1) = n\n", cd, "z",
         settings + "$ maps(0) = m\n$ maps(1) = n\n$ maps(2) = z\n{ z\n$ name = z\n$() points = C ; 10 20 30 0\n"
                "D ; 1 1 1 0\n}\n",
         head + "  m: \n  n: \n  z: z\n    C -> 10 20 30 0\n    D -> 1 1 1 0\n"},
        {"a map's section given twice",
         settings + "$() maps = m\n{ m\n$() points = A ; 1 1 1\nB ; 2 2 2\nE ; 3 3 3\n}\n{ m\n$() points = F ; 4 4 4\n}\n",
         cd + markerOf("5 5 5", "B"), "m",
         settings + "$() maps = m\n{ m\n$() points = A ; 1 1 1\nB ; 5 5 5 0\nE ; 3 3 3\nC ; 10 20 30 0\nD ; 1 1 1 0\n}\n"
                "{ m\n$() points = F ; 4 4 4\n}\n",
         head + "  m: \n    F -> 4 4 4\n    B -> 5 5 5 0\n    E -> 3 3 3\n    C -> 10 20 30 0\n    D -> 1 1 1 0\n"},
        {"the list maps started again", settings + "$() maps = a\nx\ny\n{ x\n$() points = X ; 1 1 1\n}\n$() maps = b\n", cd, "z",
         settings + "$() maps = a\nx\ny\nz\n{ x\n$() points = X ; 1 1 1\n}\n$() maps = b\n{ z\n$ name = z\n"
                "$() points = C ; 10 20 30 0\nD ; 1 1 1 0\n}\n",
         head + "  b: \n  x: \n    X -> 1 1 1\n  y: \n  z: z\n    C -> 10 20 30 0\n    D -> 1 1 1 0\n"},
        {"a section still open at the end", settings + "$() maps = m1\n{ m1\n$() points = A ; 1 2 3\n", cd, "m2",
         settings + "$() maps = m1\nm2\n{ m1\n$() points = A ; 1 2 3\n}\n{ m2\n$ name = m2\n$() points = C ; 10 20 30 0\n"
                "D ; 1 1 1 0\n}\n",
         head + "  m1: \n    A -> 1 2 3\n  m2: m2\n    C -> 10 20 30 0\n    D -> 1 1 1 0\n"},
        {"a block comment still open at the end", settings + "$() maps = m1\n/*\nold", cd, "m2",
         settings + "$() maps = m1\nm2\n/*\nold\n*/\n{ m2\n$ name = m2\n$() points = C ; 10 20 30 0\nD ; 1 1 1 0\n}",
         head + "  m1: \n  m2: m2\n    C -> 10 20 30 0\n    D -> 1 1 1 0\n"},
        {"a byte-order mark before a dotted list on line 1",
         "\xEF\xBB\xBF$() m.points = C ; 1 2 3\n" + settings + "$() maps = m\n", cd, "m",
         "\xEF\xBB\xBF$() m.points = C ; 10 20 30 0\nD ; 1 1 1 0\n" + settings + "$() maps = m\n",
         head + "  m: \n    C -> 10 20 30 0\n    D -> 1 1 1 0\n"},
        {"a label holding the line-break sign, marked again",
         settings + "# CR = ||\n$() maps = m\n{ m\n$() points = Hall||East ; 1 2 3\n}\n", markerOf("7 7 7", "Hall||East"), "m",
         settings + "# CR = ||\n$() maps = m\n{ m\n$() points = Hall||East ; 7 7 7 0\n}\n",
         head + "  m: \n    Hall East -> 7 7 7 0\n"},
        // Marked again with a place only: the view angles set by hand stay.
        {"view angles kept", settings + "$() maps = m\n{ m\n$() points = Hall ; 1020 -350 200 90 0\n  Door ; 1 2 3 45\n}\n",
         markerOf("1210 -330 210", "Hall") + markerOf("4 5 6", "Door"), "m",
         settings + "$() maps = m\n{ m\n$() points = Hall ; 1210 -330 210 90 0\n  Door ; 4 5 6 45\n}\n",
         head + "  m: \n    Hall -> 1210 -330 210 90 0\n    Door -> 4 5 6 45\n"},
        // The same place is the same numbers, however written: nothing changes.
        {"the same place written otherwise", settings + "$() maps = m\n{ m\n$() points = C ; 10.0 20 30 0\nD ; 1 1 1.00 0\n}\n",
         cd, "m", settings + "$() maps = m\n{ m\n$() points = C ; 10.0 20 30 0\nD ; 1 1 1.00 0\n}\n",
         head + "  m: \n    C -> 10.0 20 30 0\n    D -> 1 1 1.00 0\n"},
        {"the same dump again: nothing changes", settings + "$() maps = m\n{ m\n$() points = C ; 10 20 30 0\nD ; 1 1 1 0\n}\n",
         cd, "m", settings + "$() maps = m\n{ m\n$() points = C ; 10 20 30 0\nD ; 1 1 1 0\n}\n",
         head + "  m: \n    C -> 10 20 30 0\n    D -> 1 1 1 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        writeFile(folder / "menu.txt", c.before);
        writeFile(folder / "condump.txt", c.dump);
        // Only batch runs here; the menu check below reads what they wrote.
        const Outcome run = runIn(folder.path(), {"--batch", "condump.txt", "--into", "menu.txt", "--map", c.map});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(readFile(folder / "menu.txt"), c.after);
        // --check must still read the result as a menu holding the earlier points and the dump's,
        // in the order each case lists.
        EXPECT_EQ(menuOf(folder.path(), "menu.txt"), c.menu);
        // Where before and after agree, the run must also say the file is unchanged, not just
        // leave it so.
        if (c.before == c.after) {
            EXPECT_NE(run.out.find("the file is unchanged"), std::string::npos) << run.out;
        }
    }
}

TEST(Into, LeavesASourceUnchangedThatTheSameDumpWasPutInto) {
    // Not rewritten: the file stays the one it was (its inode), not a copy.
    TempFolder folder;
    writeFile(folder / "menu.txt", settings + "$() maps = m1\n{ m1\n$() points = A ; 1 2 3\n}\n");
    writeFile(folder / "condump.txt", dump);
    // The same arguments twice: the second run puts in the very points the first put in.
    const std::vector<std::string> into = {"--batch", "condump.txt", "--into", "menu.txt", "--map", "m1"};
    ASSERT_EQ(runIn(folder.path(), into).status, 0);
    const std::string once = readFile(folder / "menu.txt");
    // The braces zero the struct before stat fills it.
    struct stat before {};
    ASSERT_EQ(stat((folder / "menu.txt").c_str(), &before), 0);
    const Outcome again = runIn(folder.path(), into);
    EXPECT_EQ(again.status, 0);
    struct stat after {};
    ASSERT_EQ(stat((folder / "menu.txt").c_str(), &after), 0);
    // The same inode shows the second run did not write a new file and rename it over menu.txt,
    // which would give a new inode even with equal text.
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(readFile(folder / "menu.txt"), once);
    EXPECT_NE(again.out.find("  nothing: every point is in the map already, at its place; the file is unchanged\n"),
              std::string::npos) << again.out;
}

TEST(Into, RefusesMapNamesTheFormatCannotHold) {
    // The file sets "||" as its line-break sign, so a map name holding it is refused as well.
    const std::string menu = settings + "# CR = ||\n$() maps = m1\n{ m1\n$() points = A ; 1 2 3\n}\n";
    const struct {
        std::string map;
        std::string reason;
        // False in every case: the map name is refused before any extract is written.
        bool extract;  // the extract is written before a refusal
    } cases[] = {
        {"*/", "it is the line that ends a block comment", false},
        {"a\nb", "it holds a line break, a carriage return or a NUL byte", false},
        {"a\rb", "it holds a line break, a carriage return or a NUL byte", false},
        {"$x", "it begins with \"$\", which makes a line of another kind", false},
        {"{ y", "it begins with \"{\", which makes a line of another kind", false},
        {"\"q\"", "it begins with \"\"\", which makes a line of another kind", false},
        {"   ", "it is empty", false},
        {"a||b", "it holds \"||\", which the source file reads as a line break", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        TempFolder folder;
        writeFile(folder / "menu.txt", menu);
        writeFile(folder / "condump.txt", dump);
        // A check and a batch run must refuse the same name with the same reason, and neither may
        // touch the source.
        for (const char* mode : {"--check", "--batch"}) {
            const Outcome run = runIn(folder.path(), {mode, "condump.txt", "--into", "menu.txt", "--map", c.map});
            EXPECT_EQ(run.status, 1) << mode;
            // The reason follows a fixed text; the "   " case shows that a name of spaces only
            // counts as empty.
            EXPECT_NE(run.out.find("cannot be written into a source file: " + c.reason + ".\n"), std::string::npos)
                << mode << "\n" << run.out;
            EXPECT_EQ(readFile(folder / "menu.txt"), menu);
        }
        // Checked after both runs, so neither may have written the extract.
        EXPECT_EQ(pathExists(folder / "condump_extract.txt"), c.extract);
    }
}

TEST(Into, ASourceLargerThanTheFileSizeLimitFailsAsAWriteAndLeavesNothing) {
    // Past the limit, the write fails: the run says why, and the source and
    // its folder are as they were (no temporary file left).
    TempFolder folder;
    const std::string menu = settings + "$() maps = m1\n{ m1\n$() points = A ; 1 2 3\n}\n";
    writeFile(folder / "menu.txt", menu);
    writeFile(folder / "condump.txt", dump);
    Invocation invocation;
    invocation.folder = folder.path();
    invocation.arguments = {"--batch", "condump.txt", "--into", "menu.txt", "--map", "m1"};
    // A limit only 10 bytes above the source's size: the old source fits, but the new one, three
    // points longer, does not.
    invocation.fileSizeLimitBytes = menu.size() + 10;
    const Outcome run = runTelvorinBinary(invocation);
    // No signal ended the run; it finished on its own with status 1 and said why.
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("ERROR : Cannot write the source file menu.txt\n"), std::string::npos) << run.out;
    // "File too large" is the system's text for EFBIG, the error a write past the size limit gets.
    EXPECT_NE(run.err.find("menu.txt: error: cannot write menu.txt: File too large"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(folder / "menu.txt"), menu);
    // Every file left ends in .txt: menu.txt, condump.txt and the extract. A file written aside,
    // whose hidden name goes on past menu.txt, would end otherwise and fail here.
    for (const auto& file : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(file.path().extension(), ".txt") << file.path();
}

TEST(Into, RefusesAFifoAsItsSourceWithoutOpeningIt) {
    TempFolder folder;
    // A named pipe stands in place of menu.txt; opening a FIFO for reading blocks until a writer
    // opens it, so a run that opened it would hang.
    ASSERT_EQ(mkfifo((folder / "menu.txt").c_str(), 0644), 0);
    writeFile(folder / "condump.txt", dump);
    // Batch with --map, batch without --map, and a check: each refuses the FIFO in the same words,
    // even before the missing --map is reported.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--batch", "condump.txt", "--into", "menu.txt", "--map", "m1"},
          std::vector<std::string>{"--batch", "condump.txt", "--into", "menu.txt"},
          std::vector<std::string>{"--check", "condump.txt", "--into", "menu.txt", "--map", "m1"}}) {
        const Outcome run = runIn(folder.path(), arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.out.find("ERROR : The source file menu.txt is not a file that --into can edit: it stays as it "
                               "was.\n"), std::string::npos) << run.out;
        // stderr gives the longer reason, naming the kinds of file refused.
        EXPECT_NE(run.err.find("menu.txt: error: menu.txt is a FIFO, a socket or a device, not a file that --into can "
                               "edit: it stays as it was\n"),
                  std::string::npos)
            << run.err;
    }
}

TEST(Into, TwoRunsIntoOneSourceAtOnceBothLand) {
    // The first run is held once its new source is on the disk, written
    // aside, before it is put in place (its one flush: the extract is new);
    // the second, into the same source, waits for it, then reads the source
    // the first put in place.
    const std::vector<std::string> stop = stopAfterCall("fsync", 1);
    if (stop.empty()) GTEST_SKIP() << "strace is not installed (scripts/setup.sh tests installs it), or the build is "
                                      "sanitized (its leak check cannot run under strace)";
    TempFolder folder;
    std::filesystem::create_directory(folder / "a");
    std::filesystem::create_directory(folder / "b");
    writeFile(folder / "menu.txt", settings + "$() maps = m1\n{ m1\n$() points = A ; 1 2 3\n}\n");
    writeFile(folder / "a/condump.txt", "TELEPORT MARKER : (1 1 1)\n$$$ First\n");
    writeFile(folder / "b/condump.txt", "TELEPORT MARKER : (2 2 2)\n$$$ Second\n");
    Invocation held;
    held.wrapper = stop;
    // BackgroundRun starts the run without waiting for it; the wrapper holds this one.
    BackgroundRun first(folder.path(), {"--batch", "a/condump.txt", "--into", "menu.txt", "--map", "m1"}, held);
    // waitUntil polls until the first run's file written aside appears, so the second starts only
    // once the first is between writing and renaming.
    EXPECT_TRUE(waitUntil([&] { return sourceWrittenAside(folder); }));
    BackgroundRun second(folder.path(), {"--batch", "b/condump.txt", "--into", "menu.txt", "--map", "m1"});
    // The second run says it waits for another run instead of reading the source the first is
    // about to replace.
    EXPECT_TRUE(second.watch.waitFor("Waiting for another run"));
    // release lets the first run go on to its rename.
    EXPECT_TRUE(first.watch.release());
    EXPECT_EQ(first.finish().status, 0) << first.finish().out << first.finish().err;
    EXPECT_EQ(second.finish().status, 0) << second.finish().out << second.finish().err;
    const std::string source = readFile(folder / "menu.txt");
    // Both points are in the final source: the second run read the source the first put in place,
    // so neither point was lost.
    EXPECT_NE(source.find("\nFirst ; 1 1 1 0\n"), std::string::npos) << source;
    EXPECT_NE(source.find("\nSecond ; 2 2 2 0\n"), std::string::npos) << source;
}

TEST(Into, ASourceWrittenMeanwhileIsReadAnew) {
    // Held once its new source is on the disk, written aside: meanwhile an
    // editor saves the source. Before its rename the run reads the source
    // again, finds it changed, and puts the point into the editor's file.
    const std::vector<std::string> stop = stopAfterCall("fsync", 1);
    if (stop.empty()) GTEST_SKIP() << "strace is not installed, or the build is sanitized";
    TempFolder folder;
    writeFile(folder / "menu.txt", settings + "$() maps = m1\n{ m1\n$() points = A ; 1 2 3\n}\n");
    writeFile(folder / "condump.txt", "TELEPORT MARKER : (1 1 1)\n$$$ First\n");
    Invocation held;
    held.wrapper = stop;
    BackgroundRun run(folder.path(), {"--batch", "condump.txt", "--into", "menu.txt", "--map", "m1"}, held);
    EXPECT_TRUE(waitUntil([&] { return sourceWrittenAside(folder); }));
    // The editor's save while the run is held: the same menu with a comment line added.
    writeFile(folder / "menu.txt", settings + "// saved meanwhile\n$() maps = m1\n{ m1\n$() points = A ; 1 2 3\n}\n");
    EXPECT_TRUE(run.watch.release());
    EXPECT_EQ(run.finish().status, 0) << run.finish().err;
    // The result is the editor's text, comment included, plus First; the copy written aside from
    // the older text is not what lands.
    EXPECT_EQ(readFile(folder / "menu.txt"),
              settings + "// saved meanwhile\n$() maps = m1\n{ m1\n$() points = A ; 1 2 3\nFirst ; 1 1 1 0\n}\n");
}

TEST(Into, TimeGrowsWithThePointsAlone) {
    // A map of n points marked again, and n new ones: twice the points cost
    // at most about twice the instructions (counted by valgrind, the same
    // from run to run), not four times as a search through the list would.
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "valgrind cannot run a sanitized program";
#endif
    const std::string valgrind = findProgram("valgrind");
    if (valgrind.empty()) GTEST_SKIP() << "valgrind is missing: scripts/setup.sh tests installs it";
    // A map of n points, P0 to P(n−1), all at 0 0 0, and a dump of 2n markers, P0 to P(2n−1): n
    // points are moved and n added.
    const auto instructions = [&](int n) {
        TempFolder folder;
        std::string source = settings + "$() maps = m\n{ m\n$() points = P0 ; 0 0 0\n";
        std::string marks;
        for (int i = 1; i < n; ++i) source += "P" + std::to_string(i) + " ; 0 0 0\n";
        for (int i = 0; i < 2 * n; ++i)
            marks += "TELEPORT MARKER : (" + std::to_string(i) + " 1 2)\n$$$ P" + std::to_string(i) + "\n";
        writeFile(folder / "menu.txt", source + "}\n");
        writeFile(folder / "condump.txt", marks);
        Invocation invocation;
        invocation.folder = folder.path();
        invocation.arguments = {"--batch", "condump.txt", "--into", "menu.txt", "--map", "m"};
        // The run's instructions are counted under valgrind.
        const double counted = instructionsOf(invocation, valgrind);
        // The last label: for n = 1000 it is P1999, expected as "P1999 ; 1999 1 2 0".
        const std::string last = std::to_string(2 * n - 1);
        // Finding the last point shows the run did the whole job, so the count measures real work.
        EXPECT_NE(readFile(folder / "menu.txt").find("\nP" + last + " ; " + last + " 1 2 0\n"), std::string::npos);
        return counted;
    };
    // Doubling n doubles both the points moved and the points added.
    const double once = instructions(1000), twice = instructions(2000);
    // A count of 0 would make the ratio meaningless, so the test stops here.
    ASSERT_GT(once, 0);
    // A cost that grows with the points alone gives a ratio near 2, while a search through the
    // list for each point would near 4; 2.5 leaves some room above 2.
    EXPECT_LE(twice / once, 2.5) << once << " then " << twice;
}

TEST(Into, WarnsOfASourceWithOtherNamesAndTellsACheckOfAFolderItCannotWriteInto) {
    // A hard link keeps the earlier source under its other name, and the
    // run says so; a check says the run could not write, and writes nothing.
    TempFolder folder;
    std::filesystem::create_directory(folder / "menus");
    const std::string menu = settings + "$() maps = m1\n{ m1\n$() points = A ; 1 2 3\n}\n";
    writeFile(folder / "menus/menu.txt", menu);
    // other.txt is a second name for the same file as menus/menu.txt.
    std::filesystem::create_hard_link(folder / "menus/menu.txt", folder / "other.txt");
    writeFile(folder / "condump.txt", dump);
    // Only menus/menu.txt is named, so only that name may get the new text.
    const Outcome run = runIn(folder.path(), {"--batch", "condump.txt", "--into", "menus/menu.txt", "--map", "m1"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("menus/menu.txt: warning: this file has other names (hard links), and --into replaces this "
                           "name only: the others keep the earlier source\n"),
              std::string::npos)
        << run.err;
    // other.txt still reaches the earlier file, so it keeps the earlier source.
    EXPECT_EQ(readFile(folder / "other.txt"), menu);
    EXPECT_NE(readFile(folder / "menus/menu.txt"), menu);

    // Puts the earlier source back for the check.
    writeFile(folder / "menus/menu.txt", menu);
    // 0555 on the folder forbids creating files in it, though menu.txt itself stays writable, so
    // no new file can be written beside the source.
    chmod((folder / "menus").c_str(), 0555);
    Invocation check;
    check.folder = folder.path();
    check.arguments = {"--check", "condump.txt", "--into", "menus/menu.txt", "--map", "m1"};
    check.unprivileged = true;  // root writes anything
    const Outcome checked = runTelvorinBinary(check);
    // Writable again at once, so the temporary folder can be removed whatever the expectations
    // below find.
    chmod((folder / "menus").c_str(), 0777);
    // The check ends with 1 and reports the permission error a run would meet, while writing
    // nothing.
    EXPECT_EQ(checked.status, 1) << checked.out;
    EXPECT_NE(checked.out.find("ERROR : Cannot write the source file menus/menu.txt\n"), std::string::npos) << checked.out;
    EXPECT_NE(checked.err.find("menus/menu.txt: error: cannot write menus/menu.txt: Permission denied\n"), std::string::npos) << checked.err;
    EXPECT_EQ(readFile(folder / "menus/menu.txt"), menu);
}

TEST(Into, RefusesALabelThatWouldReadBackAsAnother) {
    // The file's line-break sign inside a label added would read back as a
    // line break: refused, naming the label and the sign, nothing written;
    // the same label already in the file is marked again as before.
    struct Case {
        const char* what;
        std::string sign;
        std::string name;
    };
    // With "x" as the sign, "Box" holds it as one letter; with "||", "x||y" holds it in the
    // middle.
    const Case cases[] = {{"a sign of two bytes", "||", "x||y"}, {"a sign of one letter", "x", "Box"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        // The case's sign is set as the file's line-break sign.
        const std::string menu = settings + "# CR = " + c.sign + "\n$() maps = m\n{ m\n$() points = A ; 1 2 3\n}\n";
        writeFile(folder / "menu.txt", menu);
        // The label is on the dump's second line, which the error cites.
        writeFile(folder / "condump.txt", "TELEPORT MARKER : (10 20 30)\n$$$ " + c.name + "\n");
        for (const char* mode : {"--check", "--batch"}) {
            const Outcome run = runIn(folder.path(), {mode, "condump.txt", "--into", "menu.txt", "--map", "m"});
            EXPECT_EQ(run.status, 1) << mode;
            EXPECT_NE(run.err.find("menu.txt: error: the point \"" + c.name + "\" (line 2 of the dump) cannot be written "
                                   "into the source file: in its label, it holds \"" + c.sign + "\""),
                      std::string::npos)
                << run.err;
            // In both modes the source is left as written.
            EXPECT_EQ(readFile(folder / "menu.txt"), menu);
        }
    }
}

TEST(Into, SaysWhatItDidInTheSourcesOwnWordsAndOrder) {
    // A point marked again, its view angles kept: said with the place it
    // had and the place it has. The source's warnings come first, in the
    // order of its lines, as a run says them. A dump without a point
    // leaves the source, and says so.
    TempFolder folder;
    // Hall has five numbers; "Bare" has no ";" and "$ stray" no "=". They are the ninth, tenth and
    // twelfth lines of menu.txt, as the expectations below count them.
    const std::string menu = settings + "$() maps = m\n{ m\n$() points = Hall ; 1020 -350 200 90 0\nBare\n}\n$ stray\n";
    writeFile(folder / "menu.txt", menu);
    writeFile(folder / "condump.txt", "TELEPORT MARKER : (1210 -330 210)\n$$$ Hall\n");
    const Outcome run = runIn(folder.path(), {"--batch", "condump.txt", "--into", "menu.txt", "--map", "m"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The moved point is reported with its source line, its old place and its new place, and a
    // note that its angles stay.
    EXPECT_NE(run.out.find("Into menu.txt, map m:\n  line 9, moved: Hall from 1020 -350 200 to 1210 -330 210 (view "
                           "angles kept)\n"),
              std::string::npos)
        << run.out;
    // Exactly two lines on stderr, the two warnings, given in the order of their source lines
    // though different checks raise them.
    const std::vector<std::string> lines = splitLines(run.err);
    ASSERT_EQ(lines.size(), 2u) << run.err;
    EXPECT_EQ(lines[0].substr(0, 12), "menu.txt:10:");  // the point without ";": a check of the menu
    EXPECT_EQ(lines[1].substr(0, 12), "menu.txt:12:");  // the "$" line without "=": the reader's
    // A dump with no marker at all.
    writeFile(folder / "condump.txt", "nothing here\n");
    const Outcome none = runIn(folder.path(), {"--batch", "condump.txt", "--into", "menu.txt", "--map", "m"});
    // The run says there was no point to put in and leaves menu.txt as it was.
    EXPECT_NE(none.out.find("No point to put into menu.txt: it stays as it was.\n"), std::string::npos) << none.out;
}
