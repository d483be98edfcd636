// --into: a dump's points put into a map of a source file, on the real
// binary: each shape of source before and after, byte for byte, and the
// menu the result gives.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/stat.h>

#include "tests/process.h"

namespace {

const std::string keys = "$ output = tele.cfg\n$ key_next_map = F5\n$ key_next_point = F7\n$ key_go = F9\n"
                         "% no_popup = 1\n% terminate = 1\n";
const std::string dump = "TELEPORT MARKER : (10 20 30)\n$$$ Roof\nTELEPORT MARKER : (7 8 9)\n$$$ Bridge\n$$$ /x\n";

struct Shape {
    const char* what;
    std::string before;  // menu.txt
    std::string map;
    std::string after;  // menu.txt once the points are in it
    std::string dump = ::dump;
};

}  // namespace

TEST(Into, PutsTheDumpsPointsIntoEachShapeOfSource) {
    const std::string maps = "$() maps = m1\nm2\n";
    const std::string m1 = "{ m1\n$ name = One\n$() points = Spawn ; 1 2 3\nBridge ; 4 5 6\n}\n";
    const std::string added = "\tRoof ; 10 20 30 0\n\t\"/x ; 7 8 9 0\"\n";
    const Shape shapes[] = {
        {"a map with a list of points, one of them marked again", keys + maps + m1 + "{ m2\n}\n", "m1",
         keys + maps + "{ m1\n$ name = One\n$() points = Spawn ; 1 2 3\nBridge ; 7 8 9 0\n" + added + "}\n{ m2\n}\n"},
        {"the first point marked again", keys + maps + "{ m1\n$() points = Bridge ; 1 2 3\n}\n", "m1",
         keys + maps + "{ m1\n$() points = Bridge ; 7 8 9 0\n" + added + "}\n"},
        {"a map without a list", keys + maps + m1 + "{ m2\n$ name = Two\n}\n", "m2",
         keys + maps + m1 + "{ m2\n$() points = Roof ; 10 20 30 0\n\tBridge ; 7 8 9 0\n\t\"/x ; 7 8 9 0\"\n$ name = Two\n}\n"},
        {"a map without a section", keys + maps + m1, "m2",
         keys + maps + m1 + "{ m2\n$ name = m2\n$() points = Roof ; 10 20 30 0\n\tBridge ; 7 8 9 0\n\t\"/x ; 7 8 9 0\"\n}\n"},
        {"a map not in the list maps", keys + "$() maps = m1\n" + m1, "m3",
         keys + "$() maps = m1\nm3\n" + m1 + "{ m3\n$ name = m3\n$() points = Roof ; 10 20 30 0\n\tBridge ; 7 8 9 0\n\t\"/x ; 7 8 9 0\"\n}\n"},
        {"a list followed by a nested section",
         keys + maps + "{ m1\n$() points = Spawn ; 1 2 3\n{ inner\n$ x = 1\n}\n}\n", "m1",
         keys + maps + "{ m1\n$() points = Spawn ; 1 2 3\n\tRoof ; 10 20 30 0\n\tBridge ; 7 8 9 0\n\t\"/x ; 7 8 9 0\"\n"
                       "{ inner\n$ x = 1\n}\n}\n"},
        {"CR LF line ends", "$() maps = m1\r\n{ m1\r\n$() points = Spawn ; 1 2 3\r\n}\r\n", "m1",
         "$() maps = m1\r\n{ m1\r\n$() points = Spawn ; 1 2 3\r\n\tRoof ; 10 20 30 0\r\n\tBridge ; 7 8 9 0\r\n"
         "\t\"/x ; 7 8 9 0\"\r\n}\r\n"},
        {"no last line feed", "$() maps = m1\n{ m1\n$() points = Spawn ; 1 2 3", "m1",
         "$() maps = m1\n{ m1\n$() points = Spawn ; 1 2 3\n\tRoof ; 10 20 30 0\n\tBridge ; 7 8 9 0\n\t\"/x ; 7 8 9 0\""},
        {"a byte-order mark", "\xEF\xBB\xBF$() maps = m1\n{ m1\n$() points = A ; 1 2 3\n}\n", "m1",
         "\xEF\xBB\xBF$() maps = m1\n{ m1\n$() points = A ; 1 2 3\n" + added.substr(0, 19) + "\tBridge ; 7 8 9 0\n" +
             added.substr(19) + "}\n"},
        {"a dump with no point", keys + maps + m1, "m1", keys + maps + m1, "some console output\n"},
        {"an empty dump", keys + maps + m1, "m1", keys + maps + m1, ""},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        TempFolder folder;
        writeFile(folder / "menu.txt", shape.before);
        writeFile(folder / "condump.txt", shape.dump);
        // A check says what would change, and writes nothing.
        const Outcome checked = runIn(folder.path(), {"--check", "condump.txt", "--into", "menu.txt", "--map", shape.map});
        EXPECT_EQ(checked.status, 0) << checked.out;
        EXPECT_EQ(readFile(folder / "menu.txt"), shape.before);
        EXPECT_FALSE(pathExists(folder / "condump_extract.txt"));
        const Outcome run = runIn(folder.path(), {"--batch", "condump.txt", "--into", "menu.txt", "--map", shape.map});
        EXPECT_EQ(run.status, 0) << run.out << run.err;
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
    const std::string menu = keys + "$() maps = m1\nm2\n{ m1\n$() points = A ; 1 2 3\n}\n";
    struct Case {
        const char* what;
        std::string source;
        std::vector<std::string> arguments;
        std::string message;
        bool extract;  // the extract file is written all the same
        bool readOnly = false;
    };
    const Case cases[] = {
        {"no --map: the maps are named", menu, {"--batch", "condump.txt", "--into", "menu.txt"},
         "ERROR : --into needs the map to put the points into: --map NAME. The maps of menu.txt: m1, m2.\n", false},
        {"no list maps", keys + "{ m1\n}\n", {"--batch", "condump.txt", "--into", "menu.txt", "--map", "m1"},
         "ERROR : The source file has no list \"maps\" to add the map to", true},
        {"a list maps of numbers", keys + "%() maps = 1\n2\n", {"--batch", "condump.txt", "--into", "menu.txt", "--map", "m1"},
         "ERROR : The source file has no list \"maps\" to add the map to", true},
        {"a read-only source", menu, {"--batch", "condump.txt", "--into", "menu.txt", "--map", "m1"},
         "ERROR : The source file menu.txt is read-only: it stays as it was.\n", true, true},
        {"--map without --into", menu, {"--batch", "condump.txt", "--map", "m1"}, "ERROR : --map names the map", false},
        {"--into after no dump", menu, {"--batch", "menu.txt", "--into", "menu.txt", "--map", "m1"},
         "ERROR : --into puts the points of a console dump", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        writeFile(folder / "menu.txt", c.source);
        writeFile(folder / "condump.txt", dump);
        if (c.readOnly) chmod((folder / "menu.txt").c_str(), 0444);
        Invocation invocation;
        invocation.folder = folder.path();
        invocation.arguments = c.arguments;
        invocation.unprivileged = c.readOnly;  // root writes anything
        const Outcome run = runTelvorinBinary(invocation);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        EXPECT_EQ(readFile(folder / "menu.txt"), c.source);
        EXPECT_EQ(pathExists(folder / "condump_extract.txt"), c.extract);
    }
}

TEST(Into, ASourceThatIsALinkIsReplacedWhereItLeads) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "menus");
    const std::string menu = "$() maps = m1\n{ m1\n$() points = A ; 1 2 3\n}\n";
    writeFile(folder / "menus/real.txt", menu);
    std::filesystem::create_symlink("menus/real.txt", folder / "menu.txt");
    writeFile(folder / "condump.txt", dump);
    EXPECT_EQ(runIn(folder.path(), {"--batch", "condump.txt", "--into", "menu.txt", "--map", "m1"}).status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "menu.txt"));
    EXPECT_NE(readFile(folder / "menus/real.txt").find("\tRoof ; 10 20 30 0\n"), std::string::npos);
}

TEST(Into, ARunStoppedPartWayLeavesTheSourceOldOrNew) {
    const std::string strace = findProgram("strace");
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's leak check cannot run under strace";
#endif
    if (strace.empty()) GTEST_SKIP() << "strace is not installed (scripts/setup.sh tests installs it)";
    const std::string menu = keys + "$() maps = m1\n{ m1\n$() points = A ; 1 2 3\n}\n";
    std::string after;
    int stopped = 0;
    for (const char* call : {"write", "rename", "fsync"}) {
        bool ended = false;
        for (int n = 1; !ended && n < 60; ++n) {
            SCOPED_TRACE(std::string(call) + " " + std::to_string(n));
            TempFolder folder;
            writeFile(folder / "menu.txt", menu);
            writeFile(folder / "condump.txt", dump);
            Invocation invocation;
            invocation.folder = folder.path();
            invocation.arguments = {"--batch", "condump.txt", "--into", "menu.txt", "--map", "m1"};
            invocation.wrapper = {strace, "-f", "-qq", "-o", "/dev/null", "-e", std::string("trace=") + call, "-e",
                                  std::string("inject=") + call + ":signal=SIGKILL:when=" + std::to_string(n)};
            const Outcome run = runTelvorinBinary(invocation);
            ended = run.signal == 0;
            stopped += ended ? 0 : 1;
            const std::string source = readFile(folder / "menu.txt");
            if (ended) after = source;
            EXPECT_TRUE(source == menu || source.find("\tRoof ; 10 20 30 0\n") != std::string::npos) << source;
            EXPECT_NE(source.find("$() points = A ; 1 2 3\n"), std::string::npos);
        }
    }
    EXPECT_GT(stopped, 0);
    EXPECT_NE(after, menu);
}
