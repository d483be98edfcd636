// Every fault a user can meet, on the real binary: the message, the exit
// status, and every file as it was before the run (plus only what the run
// is meant to write).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>

#include "generator/script_head.h"
#include "generator/script_output.h"
#include "tests/fixtures.h"
#include "tests/process.h"
#include "toolkit/findings.h"

namespace {

const std::string menu = minimalSettings + "% no_popup = 1\n$() maps = m\n{ m\n$() points = A ; 1 2 3 0\n}\n";
const std::string anything = "\x01<any content>";
const std::string script = "\x01<the script of menu>";  // as a run in an empty folder writes it
const std::string overwrite = "ERROR : The output file would overwrite the source file.";

// A menu of three points, one to a file: tele.cfg, tele.cfg_1, tele.cfg_2.
const std::string chained = menu.substr(0, menu.find("}")) + "B ; 0 0 0 0\nC ; 1 1 1 0\n}\n% max_lines = 1\n";
const std::map<std::string, std::string> chainedFiles = {
    {"tele.cfg", anything}, {"tele.cfg_1", anything}, {"tele.cfg_2", "// TRANSITION \n\n"}};

struct File {
    std::string name;     // ending in "/" for a folder
    std::string content;  // for a link: the file it links to
    mode_t mode = 0;      // 0: as made
    enum Kind { Plain, Symlink, Hardlink, Fifo } kind = Plain;
};

struct Fault {
    const char* what;
    std::vector<File> before;
    std::vector<std::string> arguments;
    std::string message;  // a line the console shows
    int status;
    std::map<std::string, std::string> written;  // what the run writes: name and content (or `anything`)
    bool unprivileged = false;
    bool closedInput = false;
};

std::map<std::string, std::string> filesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().string().substr(folder.size() + 1);
        if (entry.is_symlink())
            files[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
        else if (entry.is_fifo())
            files[name] = "<fifo>";  // reading it would wait for a writer
        else
            files[entry.is_directory() ? name + "/" : name] = entry.is_directory() ? "" : readFile(entry.path().string());
    }
    return files;
}

std::string source(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

}  // namespace

TEST(Faults, EachEndsWithItsMessageAndLosesNothing) {
    // An earlier script of Telvorin's, which a run replaces without a copy.
    const std::string earlier = headerBanner + "old";
    std::string nested = minimalSettings + "% no_popup = 1\n";
    for (int i = 0; i < 20000; ++i) nested += "{ s\n";
    std::string many = menu;
    for (int i = 0; i < 11005; ++i) many += "$ e = " + std::to_string(i) + "\n";
    std::string binary;
    for (int i = 0; i < 5000; ++i) binary += static_cast<char>((i * 131) % 256);

    const Fault faults[] = {
        {"a read-only source file is read", {{"menu.txt", menu, 0444}}, {"menu.txt"}, "Terminating program", 0,
         {{"tele.cfg", anything}}, true},
        {"a read-only console dump is read", {{"condump.txt", roofDump, 0444}}, {"condump.txt"},
         "Output : condump_extract.txt", 0, {{"condump_extract.txt", "\tRoof ; 1 2 3 0\n"}}, true},
        {"output naming the source", {{"menu.txt", source(menu, "tele.cfg", "menu.txt")}}, {"menu.txt"},
         "ERROR : The output file would overwrite the source file.", 1, {}},
        {"output naming the source another way", {{"menu.txt", source(menu, "tele.cfg", "./x/../menu.txt")}, {"x/", ""}},
         {"menu.txt"}, "ERROR : The output file would overwrite the source file.", 1, {}},
        // The run below writes tele.cfg, tele.cfg_1 and tele.cfg_2: every one
        // of them is checked against the source, whatever exists already.
        {"the source as the first follow-on file", {{"tele.cfg_1", chained}}, {"tele.cfg_1"}, overwrite, 1, {}},
        {"the source as the last follow-on file, the one before it missing", {{"tele.cfg_2", chained}},
         {"tele.cfg_2"}, overwrite, 1, {}},
        {"the source as the last follow-on file", {{"tele.cfg_1", "old"}, {"tele.cfg_2", chained}}, {"tele.cfg_2"},
         overwrite, 1, {}},
        // The head's six counted lines bring the first follow-on file
        // after the first point: the plan counts them as the run does.
        {"the source as the follow-on file the head brings about",
         {{"tele.cfg_1", chained.substr(0, chained.size() - 2) + "7\n"}}, {"tele.cfg_1"}, overwrite, 1, {}},
        {"the source one past the last follow-on file is left alone", {{"tele.cfg_3", chained}}, {"tele.cfg_3"},
         "Terminating program", 0, chainedFiles},
        {"a follow-on file that is a symbolic link to the source",
         {{"menu.txt", chained}, {"tele.cfg_2", "menu.txt", 0, File::Symlink}}, {"menu.txt"}, overwrite, 1, {}},
        {"a follow-on file that is a hard link to the source",
         {{"menu.txt", chained}, {"tele.cfg_1", "menu.txt", 0, File::Hardlink}}, {"menu.txt"}, overwrite, 1, {}},
        {"a dump that is a symbolic link to its extract file",
         {{"condump_extract.txt", roofDump}, {"condump.txt", "condump_extract.txt", 0, File::Symlink}}, {"condump.txt"},
         "ERROR : The extract file would overwrite the console dump.", 1, {}},
        {"a dump that is a hard link to its extract file",
         {{"condump_extract.txt", roofDump}, {"my_condump.txt", "condump_extract.txt", 0, File::Hardlink}},
         {"my_condump.txt"}, "ERROR : The extract file would overwrite the console dump.", 1, {}},
        {"an unwritable output folder", {{"menu.txt", source(menu, "tele.cfg", "out/tele.cfg")}, {"out/", "", 0555}},
         {"menu.txt"}, "ERROR : Cannot write the script file out/tele.cfg", 1, {}, true},
        {"an unwritable extract folder", {{"in/", "", 0555}, {"in/condump.txt", roofDump}}, {"in/condump.txt"},
         "ERROR : Cannot write the extract file in/condump_extract.txt", 1, {}, true},
        // Written as it is; but no exec loads a name without an extension: an error.
        {"an output that is a device", {{"menu.txt", source(menu, "tele.cfg", "/dev/null")}}, {"menu.txt"},
         "Terminating program", 1, {}},
        {"an output that is a symbolic link: the file it leads to is replaced",
         {{"menu.txt", menu}, {"games/", ""}, {"games/tele.cfg", earlier}, {"tele.cfg", "games/tele.cfg", 0, File::Symlink}},
         {"menu.txt"}, "Terminating program", 0, {{"games/tele.cfg", script}}},
        {"an output in a folder that links beside itself",
         {{"menu.txt", source(menu, "tele.cfg", "out/tele.cfg")}, {"out/", ""}, {"out/real.cfg", earlier},
          {"out/tele.cfg", "real.cfg", 0, File::Symlink}},
         {"menu.txt"}, "Terminating program", 0, {{"out/real.cfg", script}}},
        {"an output that is a broken symbolic link: its file is made",
         {{"menu.txt", menu}, {"tele.cfg", "made.cfg", 0, File::Symlink}}, {"menu.txt"}, "Terminating program", 0,
         {{"made.cfg", script}}},
        {"an output that is a symbolic link to itself: the loop is followed so far, then replaced",
         {{"menu.txt", menu}, {"tele.cfg", "tele.cfg", 0, File::Symlink}}, {"menu.txt"}, "Terminating program", 0,
         {{"tele.cfg", script}}},
        {"an output with another hard link: replaced, the other name keeps the earlier file",
         {{"menu.txt", menu}, {"other.cfg", earlier}, {"tele.cfg", "other.cfg", 0, File::Hardlink}}, {"menu.txt"},
         "Terminating program", 0, {{"tele.cfg", script}}},
        // A FIFO is never opened: it would wait for a reader.
        {"an output that is a FIFO", {{"menu.txt", menu}, {"tele.cfg", "", 0, File::Fifo}}, {"menu.txt"},
         "ERROR : Cannot write the script file tele.cfg", 1, {}},
        {"a check of an output that is a FIFO", {{"menu.txt", menu}, {"tele.cfg", "", 0, File::Fifo}},
         {"--check", "menu.txt"}, "0 warnings, 1 error", 1, {}},
        {"an extract that is a FIFO", {{"condump.txt", roofDump}, {"condump_extract.txt", "", 0, File::Fifo}},
         {"condump.txt"}, "ERROR : Cannot write the extract file condump_extract.txt", 1, {}},
        {"a check of an extract that is a FIFO", {{"condump.txt", roofDump}, {"condump_extract.txt", "", 0, File::Fifo}},
         {"--check", "condump.txt"}, "ERROR : Cannot write the extract file condump_extract.txt\n0 warnings, 1 error", 1,
         {}},
        {"an output that keeps its permission bits", {{"menu.txt", menu}, {"tele.cfg", earlier, 0604}}, {"menu.txt"},
         "Terminating program", 0, {{"tele.cfg", script}}},
        {"an extract that is a symbolic link",
         {{"condump.txt", roofDump}, {"keep/", ""}, {"keep/x.txt", "old"}, {"condump_extract.txt", "keep/x.txt", 0, File::Symlink}},
         {"condump.txt"}, "Output : condump_extract.txt", 0, {{"keep/x.txt", "\tRoof ; 1 2 3 0\n"}}},
        {"an output that is a folder", {{"menu.txt", menu}, {"tele.cfg/", ""}}, {"menu.txt"},
         "ERROR : Cannot write the script file tele.cfg", 1, {}},
        {"an output holding a double quote", {{"menu.txt", source(menu, "tele.cfg", "tele\"x.cfg")}}, {"menu.txt"},
         "ERROR : The output file name holds a double quote, which the game cannot execute.", 1, {}},
        {"escape codes in a name read from a dump", {{"condump.txt", "$$$ \x1b]0;pwned\x07" "Bob\n"}}, {"condump.txt"},
         "Naming instruction : '?]0;pwned?Bob'", 0, {{"condump_extract.txt", "\t\x1b]0,pwned\x07" "Bob ; 0 0 0 0\n"}}},
        {"an output whose line-break sign makes a line break in its name",
         {{"menu.txt", "# CR = ||\n" + source(menu, "tele.cfg", "te||le.cfg") + "% max_lines = 1\n"}}, {"menu.txt"},
         "ERROR : The output file name holds a line break, which the game's exec cannot name.", 1, {}},
        {"a check of that output", {{"menu.txt", "# CR = ||\n" + source(menu, "tele.cfg", "te||le.cfg")}},
         {"--check", "menu.txt"}, "0 warnings, 1 error", 1, {}},
        {"a dump that cannot be opened, with an earlier extract", {{"condump_extract.txt", "\tearlier ; 1 2 3 0\n"}},
         {"condump.txt"}, "Error opening condump file...", 1, {}},
        {"a folder as the source", {{"menu/", ""}}, {"menu"},
         "ERROR : The file you indicated does not seem adequate.", 1, {}},
        {"a folder as the dump", {{"condump.txt/", ""}}, {"condump.txt"}, "Error opening condump file...", 1, {}},
        // A device that never ends is never read: it would fill the memory.
        {"an endless device as the source", {{"menu.txt", "/dev/zero", 0, File::Symlink}}, {"menu.txt"},
         "ERROR : The file you indicated does not seem adequate.", 1, {}},
        {"an endless device as the dump", {{"condump.txt", "/dev/zero", 0, File::Symlink}}, {"condump.txt"},
         "Error opening condump file...", 1, {}},
        {"a binary file", {{"menu.bin", binary}}, {"menu.bin"}, "ERROR : The file you indicated does not seem adequate.",
         1, {}},
        {"a 2 MB line", {{"menu.txt", source(menu, "A ; 1", std::string(2 << 20, 'A') + " ; 1")}}, {"menu.txt"},
         "Terminating program", 0, {{"tele.cfg", anything}}},
        {"NUL bytes in a value", {{"menu.txt", source(menu, "A ; 1", std::string("A\0B ; 1", 7))}}, {"menu.txt"},
         "Terminating program", 0, {{"tele.cfg", anything}}},
        {"NUL bytes in output", {{"menu.txt", source(menu, "tele.cfg", std::string("menu.txt\0x", 10))}}, {"menu.txt"},
         "ERROR : Cannot write the script file menu.txt?x", 1, {}},
        {"20000 nested sections", {{"menu.txt", nested}}, {"menu.txt"}, "Terminating program", 0,
         {{"tele.cfg", anything}}},
        {"more than 11000 entries", {{"menu.txt", many}}, {"menu.txt"}, "Terminating program", 0,
         {{"tele.cfg", anything}}},
        {"random_suffix_length -1", {{"menu.txt", menu + "% random_suffix_length = -1\n"}}, {"menu.txt"},
         "ERROR : random_suffix_length must lie between 0 and 64.", 1, {}},
        {"random_suffix_length 64, the longest", {{"menu.txt", menu + "% random_suffix_length = 64\n"}}, {"menu.txt"},
         "Terminating program", 0, {{"tele.cfg", anything}}},
        {"random_suffix_length 65", {{"menu.txt", menu + "% random_suffix_length = 65\n"}}, {"menu.txt"},
         "ERROR : random_suffix_length must lie between 0 and 64.", 1, {}},
        {"random_suffix_length 1000", {{"menu.txt", menu + "% random_suffix_length = 1000\n"}}, {"menu.txt"},
         "ERROR : random_suffix_length must lie between 0 and 64.", 1, {}},
        {"standard input closed at the prompt", {}, {}, "ERROR : No file was named at the prompt", 1, {},
         false, true},
        {"standard input closed at the pause", {{"menu.txt", menu}}, {"menu.txt"}, "Press any key to continue . . . ",
         0, {{"tele.cfg", anything}}, false, true},
    };
    std::string scriptOfMenu;
    {
        TempFolder folder;
        writeFile(folder / "menu.txt", menu);
        ASSERT_EQ(runIn(folder.path(), {"menu.txt"}).status, 0);
        scriptOfMenu = readFile(folder / "tele.cfg");
    }
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.what);
        TempFolder folder;
        for (const File& file : fault.before) {
            if (file.name.back() == '/')
                mkdir((folder / file.name).c_str(), 0777);
            else if (file.kind == File::Symlink)
                std::filesystem::create_symlink(file.content, folder / file.name);
            else if (file.kind == File::Fifo)
                mkfifo((folder / file.name).c_str(), 0666);
            else if (file.kind == File::Hardlink)
                std::filesystem::create_hard_link(folder / file.content, folder / file.name);
            else
                writeFile(folder / file.name, file.content);
        }
        for (auto it = fault.before.rbegin(); it != fault.before.rend(); ++it)
            if (it->mode != 0) chmod((folder / it->name).c_str(), it->mode);
        const std::map<std::string, std::string> before = filesIn(folder.path());

        Invocation invocation;
        invocation.folder = folder.path();
        invocation.arguments = fault.arguments;
        invocation.unprivileged = fault.unprivileged;
        invocation.closedInput = fault.closedInput;
        const Outcome run = runTelvorinBinary(invocation);

        EXPECT_NE(run.out.find("\n" + fault.message), std::string::npos) << run.out;
        EXPECT_EQ(run.status, fault.status);
        std::map<std::string, std::string> expected = before;
        for (const auto& [name, content] : fault.written) expected[name] = content == script ? scriptOfMenu : content;
        std::map<std::string, std::string> after = filesIn(folder.path());
        for (auto& [name, content] : after)
            if (expected.count(name) != 0 && expected[name] == anything) content = anything;
        EXPECT_EQ(after, expected);
        // Files that are replaced keep their permission bits.
        for (const File& file : fault.before) {
            struct stat info {};
            if (file.mode != 0 && file.name.back() != '/' && lstat((folder / file.name).c_str(), &info) == 0) {
                EXPECT_EQ(info.st_mode & 07777, file.mode) << file.name;
            }
        }
    }
}

TEST(Faults, AConsoleThatGoesAwayCostsNoFile) {
    // Enough points that the messages fill a pipe many times over, spread
    // over several files.
    std::string big = source(menu, "A ; 1 2 3 0\n", "") + "% max_lines = 500\n";
    std::string points;
    for (int i = 0; i < 3000; ++i) points += "Point " + std::to_string(i) + " ; " + std::to_string(i) + " 2 3 0\n";
    big.insert(big.find("$() points = ") + 13, points);
    std::map<std::string, std::string> files[2];
    std::string warnings[2];
    for (int closed = 0; closed < 2; ++closed) {
        SCOPED_TRACE(closed ? "closed output" : "normal output");
        TempFolder folder;
        writeFile(folder / "menu.txt", big);
        writeFile(folder / "tele.cfg", headerBanner + "an earlier script");
        Invocation invocation;
        invocation.folder = folder.path();
        invocation.arguments = {"menu.txt"};
        invocation.closedOutput = closed == 1;
        const Outcome run = runTelvorinBinary(invocation);
        // What nobody could read is said on standard error, and the status says so.
        EXPECT_EQ(run.status, closed);
        warnings[closed] = run.err;
        files[closed] = filesIn(folder.path());
    }
    EXPECT_EQ(warnings[0] + "telvorin: error: cannot write to standard output: Broken pipe\n", warnings[1]);
    EXPECT_EQ(files[0].size(), 8u);  // the source and seven script files
    EXPECT_TRUE(files[0] == files[1]) << "the files differ";
}

TEST(Faults, ADeepSourceNeedsMemoryOfItsOwnSizeOnly) {
    // 2000 nested sections of 1000-character names, then 10000 entries: 2 MB
    // whose every key runs through a 2 MB section path.
    std::string deep = menu;
    for (int i = 0; i < 2000; ++i) deep += "{ " + std::string(1000, static_cast<char>('a' + i % 26)) + "\n";
    for (int i = 0; i < 10000; ++i) deep += "$ e" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    TempFolder folder;
    writeFile(folder / "menu.txt", deep);
    Invocation invocation;
    invocation.folder = folder.path();
    invocation.arguments = {"menu.txt"};
#ifndef __SANITIZE_ADDRESS__  // its shadow memory needs an address space of its own
    invocation.memoryLimitBytes = 128ul << 20;
#endif
    const auto start = std::chrono::steady_clock::now();
    const Outcome run = runTelvorinBinary(invocation);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("\nTerminating program\n"), std::string::npos);
    EXPECT_TRUE(pathExists(folder / "tele.cfg"));
    EXPECT_LT(seconds, 3.0);
}

TEST(Faults, EarlierScriptsAreReplacedWhole) {
    // Three points, one to a file, over earlier files longer and shorter
    // than the new ones: what the files held before never stays behind the
    // new script. And a write that fails halfway through a file longer than
    // the limit: every file stays as it was.
    std::string many = source(menu, "A ; 1 2 3 0\n", "");
    std::string points;
    for (int i = 0; i < 3000; ++i) points += "Point " + std::to_string(i) + " ; " + std::to_string(i) + " 2 3 0\n";
    many.insert(many.find("$() points = ") + 13, points);
    // Earlier scripts of Telvorin's, each beginning as its first file or a
    // follow-on file begins.
    std::string lines;
    for (int i = 0; i < 30000; ++i) lines += "// an earlier line\n";
    const std::string old = headerBanner + lines, oldFollowOn = followOnStart + lines;

    std::map<std::string, std::string> fresh[2];  // each source run in an empty folder
    for (int i = 0; i < 2; ++i) {
        TempFolder folder;
        writeFile(folder / "menu.txt", i == 0 ? chained : many);
        ASSERT_EQ(runIn(folder.path(), {"menu.txt"}).status, 0);
        fresh[i] = filesIn(folder.path());
    }
    const std::string& script = fresh[1]["tele.cfg"];
    ASSERT_GT(script.size(), 100000u);

    TempFolder folder;
    writeFile(folder / "menu.txt", chained);
    writeFile(folder / "tele.cfg", old);
    writeFile(folder / "tele.cfg_1", followOnStart + "short");
    writeFile(folder / "tele.cfg_2", oldFollowOn);
    writeFile(folder / "tele.cfg_3", "not this run's");
    ASSERT_EQ(runIn(folder.path(), {"menu.txt"}).status, 0);
    std::map<std::string, std::string> expected = fresh[0];
    expected["tele.cfg_3"] = "not this run's";
    EXPECT_TRUE(filesIn(folder.path()) == expected) << "the files differ from a run in an empty folder";

    writeFile(folder / "menu.txt", many);
    writeFile(folder / "tele.cfg", old);
    Invocation invocation;
    invocation.folder = folder.path();
    invocation.arguments = {"menu.txt"};
    invocation.fileSizeLimitBytes = 100000;
    const Outcome run = runTelvorinBinary(invocation);
    EXPECT_NE(run.out.find("\nERROR : Cannot write the script file tele.cfg\n"), std::string::npos) << run.out;
    // The failure comes last, after the warnings.
    const std::string tooLarge = "menu.txt: error: cannot write tele.cfg: File too large\n";
    ASSERT_GE(run.err.size(), tooLarge.size());
    EXPECT_EQ(run.err.substr(run.err.size() - tooLarge.size()), tooLarge);
    EXPECT_EQ(run.status, 1);
    // The run ends at the failed write: the points after it are not dealt with.
    EXPECT_NE(run.out.find("Dealing with point Point 1\n"), std::string::npos);
    EXPECT_EQ(run.out.find("Dealing with point A\n"), std::string::npos);
    expected["menu.txt"] = many;
    expected["tele.cfg"] = old;
    EXPECT_TRUE(filesIn(folder.path()) == expected) << "a file changed, or a temporary file stayed";
}

TEST(Faults, MemoryStaysBoundedWhateverTheInput) {
    // Each input needs hundreds of megabytes where a run keeps what it reads.
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> arguments;
        int status;
        std::string outEnd;  // how standard output ends
        std::string errStart;
        std::string holeAfter;  // for a source: its text before a line of 300 MB of NUL bytes
    };
    std::string points;
    for (int i = 0; i < 1000000; ++i) points += "TELEPORT MARKER : (1 2 3)\n$$$ a point with a longer name\n";
    std::string braces = menu;
    for (int i = 0; i < 1500000; ++i) braces += "}\n";
    // 3000 script files, two points to a file, each finished before the next begins.
    std::string files = source(menu, "A ; 1 2 3 0\n", "") + "% max_lines = 1\n% terminate = 1\n";
    std::string filePoints;
    for (int i = 0; i < 6000; ++i) filePoints += "P" + std::to_string(i) + " ; " + std::to_string(i) + " 2 3 0\n";
    files.insert(files.find("$() points = ") + 13, filePoints);
    std::string full = menu;  // a table filled to its last entry
    for (int i = 0; i < 11000 - 7; ++i) full += "$ e" + std::to_string(i) + " = 1\n";
    const Case cases[] = {
        {"a dump line of 300 MB", "condump.txt", {"condump.txt"}, 0,
         "Output : condump_extract.txt\nTerminating condump extraction process...\n\nTerminating program\n" + pauseText,
         "condump.txt:1: warning: this line is longer than 262144 bytes", ""},
        {"a check of a dump of a million points", "condump.txt", {"--check", "condump.txt"}, 0,
         "\n1000000 points\n0 warnings, 0 errors\n", "", ""},
        {"a source of a million and a half stray \"}\"", "menu.txt", {"menu.txt"}, 0, "Terminating program\n" + pauseText,
         "menu.txt:10: warning: more \"}\" than open sections", ""},
        {"a chain of 3000 files", "chain.txt", {"chain.txt"}, 0, "Terminating program\n", "chain.txt:6: warning", ""},
        {"a remark of 300 MB", "menu.txt", {"menu.txt"}, 0, "Terminating program\n" + pauseText, "", menu + "\xA7"},
        {"a line of 300 MB past a full table", "menu.txt", {"menu.txt"}, 0, "Terminating program\n" + pauseText,
         "menu.txt:11003: warning: the table is full (11000 entries)", full + "$ late = "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        if (!c.holeAfter.empty()) {
            writeFile(folder / c.file, c.holeAfter);
            std::filesystem::resize_file(folder / c.file, c.holeAfter.size() + (300ul << 20));
            std::ofstream(folder / c.file, std::ios::app) << "\n";
        } else if (c.outEnd.find("Output") == 0) {
            // A hole of 300 MB of NUL bytes, then a naming line.
            { std::ofstream file(folder / c.file); }
            std::filesystem::resize_file(folder / c.file, 300ul << 20);
            std::ofstream(folder / c.file, std::ios::app) << "\n$$$ After\n";
        } else {
            writeFile(folder / c.file, c.file == "menu.txt" ? braces : c.file == "chain.txt" ? files : points);
        }
        Invocation invocation;
        invocation.folder = folder.path();
        invocation.arguments = c.arguments;
#ifndef __SANITIZE_ADDRESS__  // its shadow memory needs an address space of its own
        invocation.memoryLimitBytes = 128ul << 20;
#endif
        const Outcome run = runTelvorinBinary(invocation);
        EXPECT_EQ(run.status, c.status);
        ASSERT_GE(run.out.size(), c.outEnd.size());
        EXPECT_EQ(run.out.substr(run.out.size() - c.outEnd.size()), c.outEnd);
        EXPECT_EQ(run.err.substr(0, c.errStart.size()), c.errStart);
        if (c.outEnd.find("Output") == 0) {
            EXPECT_EQ(readFile(folder / "condump_extract.txt"), "\tAfter ; 0 0 0 0\n");
        }
        if (c.file == "chain.txt") {
            EXPECT_TRUE(pathExists(folder / "tele.cfg_2999"));
        }
    }
}

TEST(Faults, AStandardOutputThatCannotBeWrittenIsAnErrorInEveryMode) {
    // A full disk under standard output loses what a run shows: status 1
    // and a line on standard error, and a run still writes its files.
    // A large menu: its progress lines fill the output's buffer many times over.
    std::string large = source(menu, "A ; 1 2 3 0\n", "");
    std::string points;
    for (int i = 0; i < 3000; ++i) points += "Point " + std::to_string(i) + " ; " + std::to_string(i) + " 2 3 0\n";
    large.insert(large.find("$() points = ") + 13, points);
    const std::vector<std::string> modes[] = {{"--check", "menu.txt"}, {"--help"}, {"-V"}, {"--batch", "menu.txt"},
                                              {"--batch", "large.txt"}};
    for (const std::vector<std::string>& arguments : modes) {
        SCOPED_TRACE(arguments.back());
        TempFolder folder;
        writeFile(folder / "menu.txt", menu);
        writeFile(folder / "large.txt", large);
        Invocation invocation;
        invocation.folder = folder.path();
        invocation.arguments = arguments;
        invocation.wrapper = {"/bin/sh", "-c", "exec \"$0\" \"$@\" >/dev/full"};
        const Outcome run = runTelvorinBinary(invocation);
        EXPECT_EQ(run.status, 1);
        // Last, after the warnings: the system's reason, whichever write met it.
        const std::string lost = "telvorin: error: cannot write to standard output: No space left on device\n";
        ASSERT_GE(run.err.size(), lost.size());
        EXPECT_EQ(run.err.substr(run.err.size() - lost.size()), lost);
        EXPECT_EQ(pathExists(folder / "tele.cfg"), arguments[0] == "--batch");
        // The same, shown: no error.
        invocation.wrapper.clear();
        EXPECT_EQ(runTelvorinBinary(invocation).status, 0);
    }
}

TEST(Faults, MemoryIsASmallMultipleOfTheFile) {
    // Inputs that once needed many times their size: each runs under an
    // address-space limit of a few times the file and a few MiB.
    struct Case {
        const char* what;
        std::string file;       // written to menu.txt, or typed at the prompt when `typed`
        std::vector<std::string> arguments;
        int status;
        std::string errHolds;   // a line of standard error holds this
        bool typed = false;
    };
    const std::string head = minimalSettings + quietEnd +
                             "$() maps = m\n{ m\n$() points = A ; 1 2 3 0\n}\n";
    std::string pairs = head, nested = head, dotted = head + "{ ", comment = head + "// ";
    for (int i = 0; i < 1000000; ++i) pairs += "{ s" + std::to_string(i) + "\n}\n";
    for (int i = 0; i < 1000000; ++i) nested += "{ a\n";
    for (int i = 0; i < 2000000; ++i) dotted += "a.";
    dotted += "\n}\n";
    comment += std::string(256u << 20, 'c') + "\n";
    std::string labels = minimalSettings + "$() maps = m\n{ m\n$() points = ";
    for (int i = 0; i < 10; ++i) labels += std::string(1u << 20, static_cast<char>('a' + i)) + " ; 1 2 3\n";
    labels += "}\n";
    const std::string typed = std::string(100u << 20, 'p') + "\n";
    const std::string full = "the file opens more sections than the table has room for (44000): this line and every "
                             "line after it are not read";
    const Case cases[] = {
        {"a million sections of their own", pairs, {"menu.txt"}, 0, full},
        {"a million nested sections", nested, {"menu.txt"}, 0, full},
        {"a section name of two million parts", dotted, {"menu.txt"}, 0, full},
        {"a comment line of 256 MB", comment, {"menu.txt"}, 0, ""},
        {"a check of labels of a megabyte", labels, {"--check", "menu.txt"}, 1, ""},
        {"a line of 100 MB at the prompt", typed, {}, 1, ": error: cannot open the file: File name too long", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        Invocation invocation;
        invocation.folder = folder.path();
        invocation.arguments = c.arguments;
        if (c.typed)
            invocation.input = c.file;
        else
            writeFile(folder / "menu.txt", c.file);
#ifndef __SANITIZE_ADDRESS__  // its shadow memory needs an address space of its own
        // The file is read through a buffer: only a line that stores something is kept whole.
        const std::size_t kept = c.what == std::string("a check of labels of a megabyte") ? c.file.size() : 0;
        invocation.memoryLimitBytes = 4 * kept + (64ul << 20);
#endif
        const Outcome run = runTelvorinBinary(invocation);
        EXPECT_EQ(run.status, c.status) << run.err.substr(0, 2000);
        EXPECT_EQ(run.signal, 0);
        if (!c.errHolds.empty()) {
            EXPECT_NE(run.err.find(c.errHolds), std::string::npos) << run.err.substr(0, 2000);
        }
    }
}

TEST(Faults, ACheckOfHugeLabelsHoldsAtMostFourTimesTheFile) {
    // Ten labels of 5 MB that the script writes otherwise (a double quote,
    // a colour code), each warned of: the run and its check each hold at
    // most four times the file and 48 MiB, and a warning quotes the first
    // kilobyte of a label.
    std::string labels = minimalSettings + "$() maps = m\n{ m\n$() points = ";
    for (int i = 0; i < 10; ++i) {
        std::string label = "L" + std::to_string(i) + " ";
        while (label.size() < (5u << 20)) label += "ab\"cd^1e\\f";
        labels += label + " ; " + std::to_string(i) + " 2 3 0\n";
    }
    labels += "}\n";
    TempFolder folder;
    writeFile(folder / "menu.txt", labels);
    [[maybe_unused]] const long most = static_cast<long>(4 * labels.size() / 1024) + 48 * 1024;
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--check", "menu.txt"},
                                                      std::vector<std::string>{"--batch", "menu.txt"}}) {
        SCOPED_TRACE(arguments.front());
        const Outcome run = runIn(folder.path(), arguments);
        EXPECT_EQ(run.signal, 0);
#ifndef __SANITIZE_ADDRESS__  // its shadow and its quarantine of freed blocks add to every allocation
        EXPECT_LE(run.peakKib, most);
#endif
        // The warning of the first label: its first kilobyte, as written and as the script writes it.
        const std::size_t warning = run.err.find("menu.txt:7: warning: the point label \"L0 ab\"cd^1e");
        ASSERT_NE(warning, std::string::npos) << run.err.substr(0, 3000);
        const std::string line = run.err.substr(warning, run.err.find('\n', warning) - warning);
        EXPECT_LT(line.size(), 2 * quotedLength + 400);
        EXPECT_NE(line.find("...\" of map \"m\" is written into the script as \"L0 ab'cd^1e"), std::string::npos)
            << line.substr(0, 400);
    }
}

TEST(Faults, TimeGrowsWithTheInputAlone) {
    // Each dimension of a source doubled costs at most about twice the
    // instructions: counted by valgrind, the same from run to run.
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "valgrind cannot run a sanitized program";
#endif
#ifndef __OPTIMIZE__
    // Unoptimised, each byte costs many times what it costs optimised, and a
    // line that outgrows the reader's first buffer is looked over once more:
    // twice the line then costs more than twice the instructions, a step at
    // the buffer's size that the optimised build keeps small.
    GTEST_SKIP() << "measured on an optimised build only (this one is not: CMAKE_BUILD_TYPE Debug)";
#endif
    const std::string valgrind = findProgram("valgrind");
    if (valgrind.empty()) GTEST_SKIP() << "valgrind is missing: scripts/setup.sh tests installs it";
    const std::string head = minimalSettings + quietEnd;
    const auto name = [](int i, int length) {
        std::string text = "n" + std::to_string(i) + "_";
        return text + std::string(static_cast<std::size_t>(length) - std::min<std::size_t>(text.size(), length), 'x');
    };
    struct Dimension {
        const char* what;
        std::function<std::string(int)> source;  // the source at size n
        int n;
    };
    const Dimension dimensions[] = {
        {"sections", [&](int n) {
             std::string text = head + "$() maps = m\n{ m\n$() points = A ; 1 2 3\n}\n";
             for (int i = 0; i < n; ++i) text += "{ s" + std::to_string(i) + "\n}\n";
             return text;
         }, 5000},
        {"depth", [&](int n) {
             std::string text = head + "$() maps = m\n{ m\n$() points = A ; 1 2 3\n}\n";
             for (int i = 0; i < n; ++i) text += "{ a\n";
             return text;
         }, 5000},
        {"line length", [&](int n) {
             return head + "$() maps = m\n{ m\n$() points = " + std::string(static_cast<std::size_t>(n), 'L') +
                    " ; 1 2 3\n}\n// " + std::string(static_cast<std::size_t>(n), 'c') + "\n";
         }, 200000},
        {"name length", [&](int n) {
             std::string text = head + "$() maps = " + name(0, n) + "\n";
             for (int i = 1; i < 20; ++i) text += name(i, n) + "\n";
             for (int i = 0; i < 20; ++i) text += "{ s" + name(i, n) + "\n}\n";
             return text;
         }, 1000},
        {"maps without sections", [&](int n) {
             std::string text = head + "$() maps = " + name(0, 60) + "\n";
             for (int i = 1; i < n; ++i) text += name(i, 60) + "\n";
             for (int i = 0; i < 1000; ++i) text += "{ s" + name(i, 60) + "\n}\n";
             return text;
         }, 200},
    };
    const auto instructions = [&](const std::string& source) {
        TempFolder folder;
        writeFile(folder / "menu.txt", source);
        Invocation invocation;
        invocation.folder = folder.path();
        invocation.arguments = {"menu.txt"};
        return instructionsOf(invocation, valgrind);
    };
    for (const Dimension& d : dimensions) {
        SCOPED_TRACE(d.what);
        const double once = instructions(d.source(d.n)), twice = instructions(d.source(2 * d.n));
        ASSERT_GT(once, 0);
        EXPECT_LE(twice / once, 2.5) << once << " then " << twice;
    }
}
