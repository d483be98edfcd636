// Runs of telvorin as a user starts them: a source file, a dump or a prompt,
// each mode ending with its summary, the closing pause, the options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <tuple>

#include "console/game_console.h"
#include "tests/fixtures.h"
#include "tests/process.h"
#include "toolkit/findings.h"
#include "toolkit/report.h"

TEST(Run, TellsAConsoleDumpByTheLastElevenCharacters) {
    struct Case {
        std::string path;
        bool dump;
    };
    const Case cases[] = {
        {"condump.txt", true},          {"C:\\dumps\\mycondump.txt", true}, {"dir/condump.txt", true},
        {"Condump.txt", false},         {"CONDUMP.TXT", false},             {"condump.txt.bak", false},
        {"dump.txt", false},            {"ondump.txt", false},              {"condump.tx", false},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const Outcome run = runIn(folder.path(), {c.path});
        EXPECT_EQ(run.out, runCredits + "\nInput : " + c.path + "\n" + (c.dump ? missingDump : missingSource) + closingText)
            << c.path;
        EXPECT_EQ(run.status, 1) << c.path;
        // A name that ends in "condump.txt" in other letters is read as a
        // source file, and the user is told so.
        const bool otherCase = !c.dump && c.path.size() == 11 && c.path != "condump.txt";
        // Then the reason, as a compiler names it.
        EXPECT_EQ(run.err, (otherCase ? c.path + ":1: warning: the file name ends in \"" + c.path +
                                            "\", not \"condump.txt\", so it is read as a source file, not as a "
                                            "console dump: to extract its points, rename it to end in \"condump.txt\"\n"
                                      : "") +
                               c.path + (c.dump ? ": error: cannot open the console dump: " : ": error: cannot open the file: ") +
                               "No such file or directory\n")
            << c.path;
    }
}

TEST(Run, ReadsTheWholeLineAtThePrompt) {
    struct Case {
        const char* what;
        std::string input;
        bool closedInput;
        std::string file;  // the file the line names, made in the folder; empty for none
    };
    const Case cases[] = {
        {"a path with blanks", "my menus/menu one.txt\n", false, "my menus/menu one.txt"},
        {"blanks around it", " \t menu.txt \t\n", false, "menu.txt"},
        {"in double quotes, as \"Copy as path\" gives it", "\"my menus/menu one.txt\"\r\n", false,
         "my menus/menu one.txt"},
        {"empty lines before it", "\n  \n\"menu.txt\"", false, "menu.txt"},
        {"a quote inside stays", "a\"b.txt\n", false, "a\"b.txt"},
    };
    const std::string menu = minimalSettings +
                             "% terminate = 1\n% no_popup = 1\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        std::filesystem::create_directories(std::filesystem::path(folder / c.file).parent_path());
        writeFile(folder / c.file, menu);
        Invocation invocation;
        invocation.folder = folder.path();
        invocation.input = c.input;
        const Outcome run = runTelvorinBinary(invocation);
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find("Enter source file : \nOutput file : tele.cfg\n"), std::string::npos) << run.out;
        EXPECT_TRUE(pathExists(folder / "tele.cfg"));
    }
    // No line that names a file (an empty answer, the end of the input):
    // the run says that no file was named, and waits for its key.
    for (const auto& [input, closedInput] : {std::pair<std::string, bool>{"", false}, {" \n\t\n", false}, {"", true}}) {
        TempFolder folder;
        Invocation invocation;
        invocation.folder = folder.path();
        invocation.input = input;
        invocation.closedInput = closedInput;
        const Outcome run = runTelvorinBinary(invocation);
        EXPECT_EQ(run.out, runCredits + "Enter source file : \nERROR : No file was named at the prompt, so there is "
                                         "nothing to read.\n" + closingText);
        EXPECT_EQ(run.err, "telvorin: error: no file was named at the prompt, so there is nothing to read\n");
        EXPECT_EQ(run.status, 1);
    }
}

TEST(Run, ReadsEachFileInTurn) {
    // Sources and dumps alike, in order, each named; the status is the
    // worst, and a failure does not stop the next file.
    TempFolder folder;
    writeFile(folder / "a.txt", "$ output = a.cfg\n$ key_next_map = F5\n$ key_next_point = F7\n$ key_go = F9\n"
                                "% terminate = 1\n% no_popup = 1\n$() maps = m\n{ m\n$() points = A ; 1 2 3\n}\n");
    writeFile(folder / "condump.txt", "TELEPORT MARKER : (1 2 3)\n$$$ Roof\n");
    const Outcome run = runIn(folder.path(), {"--batch", "a.txt", "none.txt", "condump.txt"});
    EXPECT_EQ(run.status, 1);
    const std::size_t first = run.out.find("\nInput : a.txt\nFile 1 of 3\n");
    const std::size_t second = run.out.find("\nInput : none.txt\nFile 2 of 3\n");
    const std::size_t third = run.out.find("\nInput : condump.txt\nFile 3 of 3\n");
    EXPECT_NE(first, std::string::npos) << run.out;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_NE(third, std::string::npos);
    EXPECT_EQ(run.err, "none.txt: error: cannot open the file: No such file or directory\n");
    EXPECT_TRUE(pathExists(folder / "a.cfg"));
    EXPECT_EQ(readFile(folder / "condump_extract.txt"), "\tRoof ; 1 2 3 0\n");
    // A run that must not wait never asks for a file.
    const Outcome none = runIn(folder.path(), {"--batch"}, "a.txt\n");
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "ERROR : --batch needs the names of the files to read: it asks for none.\n");
    EXPECT_EQ(none.err, "telvorin: error: --batch needs the names of the files to read: it asks for none\n");
}

TEST(Run, QuietSaysOnlyWarningsErrorsAndTheSummary) {
    TempFolder folder;
    writeFile(folder / "a.txt", "$ output = a.cfg\n$ key_next_map = F5\n$ key_next_point = F7\n$ key_go = F9\n"
                                "% terminate = 1\n% no_popup = 1\n$() maps = m\n{ m\n$() points = A ; 1 2 3\nB\n}\n");
    writeFile(folder / "condump.txt", "TELEPORT MARKER : (1 2 3)\n$$$ Roof\n");
    const std::string full = std::filesystem::canonical(folder.path()).string();
    for (const char* quiet : {"--quiet", "--no-open"}) {
        SCOPED_TRACE(quiet);
        const Outcome run = runIn(folder.path(), {"--batch", quiet, "a.txt", "none.txt", "condump.txt"});
        EXPECT_EQ(run.status, 1);
        if (std::string(quiet) == "--quiet") {
            EXPECT_EQ(run.out, "");
        }
        EXPECT_EQ(run.err, "a.txt:10: warning: this point has no \";\" between its label and its coordinates, so it "
                           "teleports to \"0 0 0 0\"\nnone.txt: error: cannot open the file: No such file or directory\n");
        EXPECT_EQ(run.summary, "Summary:\n  a.txt: written, with 1 warning\n  none.txt: not written, 1 error\n"
                               "  condump.txt: written\n  written: " + full + "/a.cfg\n  written: " + full +
                                   "/condump_extract.txt\n  in the game's console, type: exec a.cfg\n"
                                   "  1 warning:\n    a.txt:10: this point has no \";\" between its label and its "
                                   "coordinates, so it teleports to \"0 0 0 0\"\n  1 error:\n    none.txt: cannot open "
                                   "the file: No such file or directory\n");
    }
}

TEST(Run, EndsEveryModeWithItsSummary) {
    // A chain of three files with two warnings: every file by its full
    // path, the command to type, the warnings again by their lines; quiet
    // or not, and in each mode.
    TempFolder folder;
    const std::string full = std::filesystem::canonical(folder.path()).string();
    writeFile(folder / "menu.txt", minimalSettings +
                                   "% max_lines = 1\n$ stray\n$() maps = m\n{ m\n$() points = A ; 1 2 3\nB ; 4 5\n"
                                   "C ; 7 8 9\n}\n");
    writeFile(folder / "condump.txt", "TELEPORT MARKER : (1 2 3)\n$$$ Roof\n");
    const std::string warnings =
        "  2 warnings:\n    menu.txt:6: this \"$\" line has no \"=\": it sets nothing; write \"$ name = value\"\n"
        "    menu.txt:10: the coordinates \"4 5\" of point \"B\" are not three to five numbers (x y z, then the view "
        "angles), so the game cannot teleport there\n";
    const struct {
        std::vector<std::string> arguments;
        std::string summary;
    } cases[] = {
        {{"--batch", "menu.txt"},
         "Summary:\n  written: " + full + "/tele.cfg\n  written: " + full + "/tele.cfg_1\n  written: " + full +
             "/tele.cfg_2\n  in the game's console, type: exec tele.cfg\n" + warnings + "  0 errors\n"},
        {{"--check", "menu.txt"}, "Summary:\n" + warnings + "  0 errors\n"},
        {{"--plot", "--no-open", "menu.txt"}, "Summary:\n  written: " + full + "/menu.svg\n" + warnings + "  0 errors\n"},
    };
    for (const auto& c : cases) {
        for (const bool quiet : {false, true}) {
            std::vector<std::string> arguments = c.arguments;
            if (quiet) arguments.push_back("-q");
            SCOPED_TRACE(arguments[0] + " " + arguments[1] + (quiet ? " -q" : ""));
            writeFile(folder / "menu.txt", readFile(folder / "menu.txt"));
            const Outcome run = runIn(folder.path(), arguments);
            EXPECT_EQ(run.summary, c.summary) << run.err;
            if (quiet) {
                EXPECT_EQ(run.out, "");
            }
        }
    }
    // The source --into wrote, and the source's own warnings as a run says
    // them (the point put in lies where another does); once it holds the
    // points, nothing is written.
    const std::string samePlace = "    menu.txt:12: the point \"Roof\" of map \"m\" is at the place of point \"A\" (line 9): "
                                  "one of the two is likely pasted twice or mistyped\n";
    for (const char* written : {"  written: FULL/menu.txt\n", ""}) {
        const Outcome run = runIn(folder.path(), {"--batch", "-q", "condump.txt", "--into", "menu.txt", "--map", "m"});
        std::string menu = written;
        if (!menu.empty()) menu.replace(menu.find("FULL"), 4, full);
        const std::string sourceWarnings =
            menu.empty() ? warnings.substr(0, warnings.size()).replace(2, 1, "3") + samePlace : warnings;
        EXPECT_EQ(run.summary, "Summary:\n  written: " + full + "/condump_extract.txt\n" + menu + sourceWarnings +
                                   "  0 errors\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST(Run, PausesUnlessTheSourceSaysTerminate) {
    struct Case {
        std::string source;
        std::string tail;
    };
    const Case cases[] = {
        {"% terminate = 1\n", "Terminating program\n"},
        {"% terminate = 0.5\n", closingText},
        {"$ terminate = 1\n", closingText},  // a text entry is no number setting
        {"% terminate = -2\n", "Terminating program\n"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        writeFile(folder / "menu.txt", c.source);
        const Outcome run = runIn(folder.path(), {"menu.txt"});
        EXPECT_EQ(run.out, runCredits + "\nInput : menu.txt\n" + missingSource + c.tail) << c.source;
        EXPECT_EQ(run.status, 1);
    }
    // On a pipe, the pause waits until a byte comes.
    TempFolder folder;
    writeFile(folder / "menu.txt", "");
    Invocation invocation;
    invocation.folder = folder.path();
    invocation.arguments = {"menu.txt"};
    invocation.keyAtPause = "x";
    const Outcome paused = runTelvorinBinary(invocation);
    EXPECT_TRUE(paused.waitedAtPause);
    EXPECT_EQ(paused.out.substr(paused.out.size() - closingText.size()), closingText);
    // On a terminal, one key without Enter ends it, and the terminal is
    // left with line editing and echo, as it was found.
    invocation.terminal = true;
    const Outcome typed = runTelvorinBinary(invocation);
    EXPECT_TRUE(typed.waitedAtPause);
    EXPECT_EQ(typed.status, 1);
    EXPECT_TRUE(typed.terminalRestored);
    const std::string prompt = "Press any key to continue . . . \r\n";  // a terminal's line end
    EXPECT_EQ(typed.out.substr(typed.out.size() - prompt.size()), prompt) << typed.out;
}

namespace {

// The environment of a run on a desktop whose opener is a stand-in, put in
// `bin`, that records in `record` how many arguments it got and the first.
std::vector<std::pair<std::string, std::string>> recordingDesktop(const TempFolder& bin, const std::string& record) {
    writeFile(bin / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" >> \"$RECORD\"\n");
    chmod((bin / "xdg-open").c_str(), 0755);
    const char* path = std::getenv("PATH");
    return {{"PATH", bin.path() + ":" + (path ? path : "/usr/bin:/bin")}, {"RECORD", record}, {"DISPLAY", ":0"}};
}

}  // namespace

TEST(Run, OpensTheWrittenFileWithOneArgumentAndNoShell) {
    TempFolder bin;
    TempFolder folder;
    const std::string output = "a & b; touch pwned 'q $(x).cfg";
    writeFile(folder / "menu.txt", "$ output = " + output +
                                       "\n$ key_next_map = F5\n$ key_next_point = F7\n$ key_go = F9\n");
    writeFile(folder / "condump.txt", "$$$ x\n");

    Invocation invocation;
    invocation.folder = folder.path();
    invocation.environment = recordingDesktop(bin, folder / "record");
    invocation.arguments = {"menu.txt"};
    const Outcome opened = runTelvorinBinary(invocation);
    EXPECT_EQ(opened.status, 0);
    // The opener runs beside the program, which goes on to its end.
    EXPECT_NE(opened.out.find("Displaying output\nTerminating program\n"), std::string::npos) << opened.out;
    // --no-open and --batch open nothing, neither a script nor an extract.
    for (const char* option : {"--no-open", "--batch"}) {
        for (const char* file : {"menu.txt", "condump.txt"}) {
            invocation.arguments = {option, file};
            const Outcome closed = runTelvorinBinary(invocation);
            EXPECT_EQ(closed.status, 0);
            EXPECT_EQ(closed.out.find("isplaying output"), std::string::npos) << option;
        }
    }
    invocation.arguments = {"condump.txt"};
    EXPECT_EQ(runTelvorinBinary(invocation).status, 0);
    EXPECT_EQ(readFile(folder / "record"), "1\n" + output + "\n1\ncondump_extract.txt\n");
    EXPECT_FALSE(pathExists(folder / "pwned"));
    EXPECT_TRUE(pathExists(folder / output));

    // A display without an opener on the path is no desktop either.
    const std::vector<std::pair<std::string, std::string>> withOpener = invocation.environment;
    TempFolder noOpener;
    invocation.environment = {{"PATH", noOpener.path()}, {"DISPLAY", ":0"}};
    invocation.arguments = {"menu.txt"};
    const Outcome noShell = runTelvorinBinary(invocation);
    EXPECT_NE(noShell.out.find(noDesktopText + "Terminating program\n"), std::string::npos) << noShell.out;
    // An opener that cannot be started: the run goes on once, to its end.
    std::filesystem::create_directory(noOpener / "xdg-open");
    const Outcome failedOpener = runTelvorinBinary(invocation);
    EXPECT_EQ(failedOpener.status, 0);
    const std::string::size_type end = failedOpener.out.find("Terminating program\n");
    ASSERT_NE(end, std::string::npos) << failedOpener.out;
    EXPECT_EQ(failedOpener.out.find("Terminating program\n", end + 1), std::string::npos) << failedOpener.out;
    invocation.environment = withOpener;

    // Without a display nothing is opened, and the run says so; no_popup
    // keeps the script closed.
    invocation.environment.pop_back();
    invocation.arguments = {"menu.txt"};
    const Outcome noDisplay = runTelvorinBinary(invocation);
    EXPECT_EQ(noDisplay.status, 0);
    EXPECT_NE(noDisplay.out.find(noDesktopText + "Terminating program\n"), std::string::npos) << noDisplay.out;
    // An empty WAYLAND_DISPLAY is no display either; a Wayland one is.
    invocation.environment.push_back({"WAYLAND_DISPLAY", ""});
    const Outcome emptyWayland = runTelvorinBinary(invocation);
    EXPECT_NE(emptyWayland.out.find(noDesktopText + "Terminating program\n"), std::string::npos) << emptyWayland.out;
    invocation.environment.back().second = "wayland-0";
    const Outcome wayland = runTelvorinBinary(invocation);
    EXPECT_NE(wayland.out.find("Displaying output\nTerminating program\n"), std::string::npos) << wayland.out;
    invocation.environment.pop_back();
    writeFile(folder / "menu.txt", readFile(folder / "menu.txt") + "% no_popup = 1\n");
    invocation.environment.push_back({"DISPLAY", ":0"});
    invocation.arguments = {"menu.txt"};
    const Outcome quiet = runTelvorinBinary(invocation);
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.out.find("Displaying output"), std::string::npos);
    EXPECT_EQ(readFile(folder / "record"), "1\n" + output + "\n1\ncondump_extract.txt\n1\n" + output + "\n");

    // An empty part of PATH is the working folder, as the shell reads it.
    TempFolder working, empty;
    writeFile(working / "menu.txt", minimalSettings);
    writeFile(working / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$RECORD\"\n");
    chmod((working / "xdg-open").c_str(), 0755);
    invocation.folder = working.path();
    invocation.environment = {{"PATH", ":" + empty.path()}, {"RECORD", working / "record"}, {"DISPLAY", ":0"}};
    const Outcome here = runTelvorinBinary(invocation);
    EXPECT_NE(here.out.find("Displaying output\nTerminating program\n"), std::string::npos) << here.out;
}

TEST(Run, DrawsItsNamesFromTheTimeItRunsAt) {
    // Two runs in the same second write the same script; a second later,
    // another one.
    if (pinnedClock("2026-01-01 00:00:00").empty())
        GTEST_SKIP() << "faketime is missing (scripts/setup.sh tests installs it), or the build is sanitized";
    TempFolder folder;
    writeFile(folder / "menu.txt", minimalSettings +
                                   "% random_suffix_length = 4\n$() maps = m\n{ m\n$() points = A ; 1 2 3 0\n}\n");
    std::vector<std::string> scripts;
    for (const char* time : {"2026-01-01 00:00:00", "2026-01-01 00:00:00", "2026-01-01 00:00:01"}) {
        Invocation invocation;
        invocation.folder = folder.path();
        invocation.arguments = {"--batch", "menu.txt"};
        invocation.wrapper = pinnedClock(time);  // the clock stands still, however slow the start
        ASSERT_EQ(runTelvorinBinary(invocation).status, 0) << time;
        scripts.push_back(readFile(folder / "tele.cfg"));
    }
    EXPECT_EQ(scripts[0], scripts[1]);
    EXPECT_NE(scripts[0], scripts[2]);

    // Two menus written in the same second to other files, and run by one
    // game: each key shows its own menu.
    writeFile(folder / "b.txt", "$ output = b.cfg\n$ key_next_map = F6\n$ key_next_point = F8\n$ key_go = F10\n"
                                "% random_suffix_length = 4\n$() maps = m\n{ m\n$ name = Other\n"
                                "$() points = B ; 4 5 6 0\n}\n");
    Invocation other;
    other.folder = folder.path();
    other.arguments = {"--batch", "b.txt"};
    other.wrapper = pinnedClock("2026-01-01 00:00:00");
    ASSERT_EQ(runTelvorinBinary(other).status, 0);
    GameConsole game;
    game.addFile("tele.cfg", scripts[0]);
    game.addFile("b.cfg", readFile(folder / "b.cfg"));
    game.run("exec tele.cfg\nexec b.cfg");
    for (const char* key : {"F5", "F7", "F9", "F6", "F8", "F10"}) game.press(key);
    EXPECT_EQ(game.echoes, (std::vector<std::string>{"", "A", "Other", "B"}));
    EXPECT_EQ(game.teleports, (std::vector<std::string>{"1 2 3 0", "4 5 6 0"}));
}

TEST(CommandLine, TakesOptionsAnywhere) {
    // A menu that writes tele.cfg, and waits at the end unless told not to.
    const std::string menu = minimalSettings;
    const std::string usageStart = "Usage: telvorin [OPTION]... [FILE]...\n";
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string outStart;  // how standard output begins
        bool written;          // tele.cfg is written
        bool paused;           // the run waits for a key at its end
        std::string err;       // standard error
    };
    const Case cases[] = {
        {{"--help"}, 0, usageStart, false, false, ""},
        {{"-h"}, 0, usageStart, false, false, ""},
        {{"menu.txt", "--help"}, 0, usageStart, false, false, ""},
        {{"--version"}, 0, "telvorin " TELVORIN_VERSION "\n", false, false, ""},
        {{"-V"}, 0, "telvorin " TELVORIN_VERSION "\n", false, false, ""},
        // A question is answered whatever else the line asks.
        {{"--plot", "--help"}, 0, usageStart, false, false, ""},
        {{"--try", "a.txt", "b.txt", "-V"}, 0, "telvorin " TELVORIN_VERSION "\n", false, false, ""},
        // An unknown option is one line, with the option meant where one is near.
        {{"--bogus"}, 1, "", false, false, "telvorin: error: unknown option \"--bogus\" (see telvorin --help)\n"},
        {{"menu.txt", "-v"}, 1, "", false, false, "telvorin: error: unknown option \"-v\" (see telvorin --help)\n"},
        {{"--helpme", "--help"}, 1, "", false, false,
         "telvorin: error: unknown option \"--helpme\": did you mean \"--help\"? (see telvorin --help)\n"},
        {{"--chek", "menu.txt"}, 1, "", false, false,
         "telvorin: error: unknown option \"--chek\": did you mean \"--check\"? (see telvorin --help)\n"},
        {{"--bach", "menu.txt"}, 1, "", false, false,
         "telvorin: error: unknown option \"--bach\": did you mean \"--batch\"? (see telvorin --help)\n"},
        {{"menu.txt"}, 0, runCredits + "\nInput : menu.txt\n", true, true, ""},
        {{"menu.txt", "--no-pause"}, 0, runCredits + "\nInput : menu.txt\n", true, false, ""},
        {{"--batch", "menu.txt"}, 0, runCredits, true, false, ""},
        {{"menu.txt", "--check"}, 0, "Keys:\n", false, false, ""},
        {{"--check"}, 1, "ERROR : --check needs the name of the file to check.\n", false, false,
         "telvorin: error: --check needs the name of the file to check\n"},
        {{"condump.txt", "--into"}, 1, "", false, false,
         "telvorin: error: --into needs a value after it (see telvorin --help)\n"},
        {{"--map"}, 1, "", false, false, "telvorin: error: --map needs a value after it (see telvorin --help)\n"},
        {{"--plot", "--check", "menu.txt"}, 1, "ERROR : --check and --plot do not go together: give one of them.\n",
         false, false, "telvorin: error: --check and --plot do not go together: give one of them\n"},
        {{"--plot", "condump.txt", "--into", "menu.txt"}, 1,
         "ERROR : --into puts the points of a console dump into a source file: it goes with --follow, --check or a run only.\n",
         false, false,
         "telvorin: error: --into puts the points of a console dump into a source file: it goes with --follow, --check or "
         "a run only\n"},
        {{"-q", "--bogus"}, 1, "", false, false, "telvorin: error: unknown option \"--bogus\" (see telvorin --help)\n"},
        {{"--", "--help"}, 1, runCredits + "\nInput : --help\n", false, true, "--help: error: cannot open the file: No such file or directory\n"},
        {{"-"}, 1, runCredits + "\nInput : -\n", false, true, "-: error: cannot open the file: No such file or directory\n"},
        {{"--no-pause", "menu.txt", "other.txt"}, 1, runCredits, true, false,
         "other.txt: error: cannot open the file: No such file or directory\n"},
        // A check of several files checks each, as a run reads each.
        {{"--check", "menu.txt", "other.txt"}, 1, "Input : menu.txt\nFile 1 of 2\nKeys:\n", false, false,
         "other.txt: error: cannot open the file: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        std::string what;
        for (const std::string& argument : c.arguments) what += argument + " ";
        SCOPED_TRACE(what);
        TempFolder folder;
        writeFile(folder / "menu.txt", menu);
        const Outcome run = runIn(folder.path(), c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out.substr(0, c.outStart.size()), c.outStart) << run.out;
        EXPECT_EQ(pathExists(folder / "tele.cfg"), c.written);
        EXPECT_EQ(run.out.find("Press any key") != std::string::npos, c.paused) << run.out;
        EXPECT_EQ(run.err, c.err);
        // The answer to a question ends the call: no summary.
        const bool asked = std::find_if(c.arguments.begin(), c.arguments.end(), [](const std::string& argument) {
                               return argument == "--help" || argument == "-h" || argument == "-V" || argument == "--version";
                           }) != c.arguments.end();
        EXPECT_EQ(run.summary.empty(), asked && c.status == 0) << run.summary;
    }
}

TEST(Run, EveryModeNamesItsFailureOnStandardErrorAndWritesNothing) {
    // Each mode and each way to fail: the status, the line standard error
    // ends with (as a compiler writes it), no file written; quiet or not.
    const std::string bare = "$ output = tele.cfg\n$() maps = m\n{ m\n$() points = A ; 1 2 3\n}\n";
    const std::string noKeys =
        "bare.txt: error: no key_next_map setting names the key that selects the next map (a line such as "
        "\"$ key_next_map = F5\")\nbare.txt: error: no key_next_point setting names the key that selects the next point "
        "(a line such as \"$ key_next_point = F7\")\nbare.txt: error: no key_go setting names the key that teleports (a "
        "line such as \"$ key_go = F9\")\n";
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    } cases[] = {
        {{"--batch", "none.txt"}, 1, "none.txt: error: cannot open the file: No such file or directory\n"},
        {{"--batch", "bare.txt"}, 1, noKeys},
        {{"--batch", "dir.txt"}, 1, "dir.txt: error: cannot open the file: Is a directory\n"},
        {{"--batch"}, 1, "telvorin: error: --batch needs the names of the files to read: it asks for none\n"},
        {{"--check", "none.txt"}, 1, "none.txt: error: cannot open the file: No such file or directory\n"},
        {{"--check", "bare.txt"}, 1, noKeys},
        {{"--check", "dir.txt"}, 1, "dir.txt: error: cannot open the file: Is a directory\n"},
        {{"--check"}, 1, "telvorin: error: --check needs the name of the file to check\n"},
        {{"--plot", "--no-open", "none.txt"}, 1, "none.txt: error: cannot open the file: No such file or directory\n"},
        {{"--plot", "--no-open", "dir.txt"}, 1, "dir.txt: error: cannot open the file: Is a directory\n"},
        {{"--plot", "--no-open", "utf16.txt"}, 1,
         "utf16.txt: error: no list \"maps\" names a map to draw (a line such as \"$() maps = base/arena1\")\n"},
        {{"--plot"}, 1, "telvorin: error: --plot needs the name of the file to picture\n"},
        {{"--batch", "condump.txt", "--into", "none.txt", "--map", "m"}, 1, "none.txt: error: cannot open the file: No such file or directory\n"},
        {{"--batch", "condump.txt", "--into", "none.txt"}, 1, "none.txt: error: cannot open the file: No such file or directory\n"},
        {{"--batch", "condump.txt", "--into", "dir.txt", "--map", "m"}, 1,
         "dir.txt: error: dir.txt is a folder, not a file that --into can edit: it stays as it was\n"},
        {{"--batch", "bare.txt", "--into", "bare.txt", "--map", "m"}, 1,
         "telvorin: error: --into puts the points of a console dump (a file whose name ends in \"condump.txt\") into a "
         "source file: name the dump before it\n"},
        {{"--batch", "none_condump.txt"}, 1, "none_condump.txt: error: cannot open the console dump: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        for (const bool quiet : {false, true}) {
            std::vector<std::string> arguments = c.arguments;
            if (quiet) arguments.push_back("--quiet");
            std::string what;
            for (const std::string& argument : arguments) what += argument + " ";
            SCOPED_TRACE(what);
            TempFolder folder;
            writeFile(folder / "bare.txt", bare);
            writeFile(folder / "condump.txt", "TELEPORT MARKER : (1 2 3)\n$$$ Roof\n");
            writeFile(folder / "utf16.txt", std::string("\xFF\xFE$\0(\0)\0 \0m\0a\0p\0s\0", 18));
            mkdir((folder / "dir.txt").c_str(), 0777);
            const Outcome run = runIn(folder.path(), arguments);
            EXPECT_EQ(run.status, c.status);
            ASSERT_GE(run.err.size(), c.err.size()) << run.err;
            EXPECT_EQ(run.err.substr(run.err.size() - c.err.size()), c.err);
            EXPECT_NE(run.summary.find("error"), std::string::npos) << run.summary;
            if (quiet) {
                EXPECT_EQ(run.out, "");
            }
            std::vector<std::string> files;
            for (const auto& file : std::filesystem::directory_iterator(folder.path()))
                files.push_back(file.path().filename().string());
            std::sort(files.begin(), files.end());
            EXPECT_EQ(files, (std::vector<std::string>{"bare.txt", "condump.txt", "dir.txt", "utf16.txt"}));
        }
    }
}

TEST(Run, SaysWhyAnEarlierOutputCouldNotBeLookedAt) {
    // An output that cannot be read is not called "not a script": the
    // warning names the system's reason. It cannot be kept either (the
    // system refuses a second name for a file its user cannot read), so it
    // is not replaced: nothing is written over it.
    TempFolder folder;
    writeFile(folder / "menu.txt", minimalSettings +
                                   "$() maps = m\n{ m\n$() points = A ; 1 2 3\n}\n");
    writeFile(folder / "tele.cfg", "an earlier script");
    chmod((folder / "tele.cfg").c_str(), 0200);
    Invocation invocation;
    invocation.folder = folder.path();
    invocation.arguments = {"--batch", "menu.txt"};
    invocation.unprivileged = true;  // root reads anything
    const Outcome run = runTelvorinBinary(invocation);
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_EQ(run.err, "menu.txt:1: warning: the file tele.cfg exists and cannot be read (Permission denied), so whether "
                       "it is a script Telvorin wrote is unknown: the run keeps it as tele.cfg.bak and writes the script "
                       "in its place\n"
                       "menu.txt: error: cannot keep the earlier file tele.cfg as tele.cfg.bak: Permission denied; so the "
                       "script is not written, and tele.cfg stays as it was\n");
    chmod((folder / "tele.cfg").c_str(), 0600);
    EXPECT_EQ(readFile(folder / "tele.cfg"), "an earlier script");
    EXPECT_FALSE(pathExists(folder / "tele.cfg.bak"));
}

TEST(Run, APlayersOwnFileIsKeptWholeBeforeTheScriptTakesItsName) {
    // An output that is a file the player wrote (an autoexec.cfg of binds):
    // kept as autoexec.cfg.bak, never over an earlier copy; a script of
    // Telvorin's is replaced as it is.
    TempFolder folder;
    writeFile(folder / "menu.txt", "$ output = autoexec.cfg\n" + requiredKeys + quietEnd +
                                       "$() maps = m\n{ m\n$() points = A ; 1 2 3 0\n}\n");
    writeFile(folder / "autoexec.cfg", "bind F1 \"say hello\"\n");
    writeFile(folder / "autoexec.cfg.bak", "an older copy\n");
    const Outcome run = runIn(folder.path(), {"--batch", "menu.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "menu.txt:1: warning: the file autoexec.cfg exists and does not look like a script Telvorin "
                       "wrote: the run keeps it as autoexec.cfg.bak.2 and writes the script in its place\n");
    EXPECT_NE(run.out.find("Kept the earlier autoexec.cfg, which Telvorin did not write, as autoexec.cfg.bak.2\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(readFile(folder / "autoexec.cfg.bak.2"), "bind F1 \"say hello\"\n");
    EXPECT_EQ(readFile(folder / "autoexec.cfg.bak"), "an older copy\n");
    EXPECT_EQ(readFile(folder / "autoexec.cfg").substr(0, 2), "//");
    // Run again: the script there is Telvorin's, replaced with no copy.
    const Outcome again = runIn(folder.path(), {"--batch", "menu.txt"});
    EXPECT_EQ(again.err, "");
    EXPECT_FALSE(pathExists(folder / "autoexec.cfg.bak.3"));
}

TEST(Run, AMenuWithAnErrorKeepsTheScriptThatWorked) {
    // A working script, then a key the game does not know in the source:
    // the run writes nothing, says so, and the script stays byte for byte.
    TempFolder folder;
    const std::string good = "$ output = tele.cfg\n" + requiredKeys + quietEnd + "$() maps = m\n{ m\n$() points = A ; 1 2 3 0\n}\n";
    writeFile(folder / "menu.txt", good);
    ASSERT_EQ(runIn(folder.path(), {"--batch", "menu.txt"}).status, 0);
    const std::string working = readFile(folder / "tele.cfg");
    writeFile(folder / "menu.txt", good + "$ key_go = F77\n");
    const Outcome run = runIn(folder.path(), {"--batch", "menu.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(readFile(folder / "tele.cfg"), working);
    EXPECT_NE(run.out.find("Not written, because of 1 error (see above): tele.cfg stays as it was\n"), std::string::npos)
        << run.out;
    const std::string full = std::filesystem::canonical(folder.path()).string();
    EXPECT_EQ(run.summary.substr(0, run.summary.find("  0 warnings")),
              "Summary:\n  not written, because of 1 error: " + full + "/tele.cfg stays as it was\n");
    // A check says what a run would write, and that it would not.
    const Outcome checked = runIn(folder.path(), {"--check", "menu.txt"});
    EXPECT_EQ(checked.status, 1);
    EXPECT_NE(checked.out.find("tele.cfg: replaces"), std::string::npos) << checked.out;
    EXPECT_EQ(readFile(folder / "tele.cfg"), working);
}

TEST(Run, TheStatusOfSeveralFilesIsTheWorstAndTheSummaryGivesEachItsVerdict) {
    // An error over warnings over nothing, whichever comes first, in every
    // mode; the summary says what became of each file; the program's own
    // extract in a glob is passed over with one line.
    TempFolder folder;
    const std::string menu = requiredKeys + quietEnd + "$() maps = m\n{ m\n$() points = A ; 1 2 3 0\n}\n";
    writeFile(folder / "ctf.txt", "$ output = ctf.cfg\n" + menu + "$ key_go = F77\n");
    writeFile(folder / "duel.txt", "$ output = duel.cfg\n" + menu + "$() maps = m\n{ m\n$() points = A ; 1 2 3 0\nB\n}\n");
    writeFile(folder / "arena.txt", "$ output = arena.cfg\n" + menu);
    writeFile(folder / "condump_extract.txt", "\tRoof ; 1 2 3 0\n\t\"/x ; 4 5 6 0\"\n");
    for (const std::vector<std::string>& mode : {std::vector<std::string>{"--check"}, std::vector<std::string>{"--batch"},
                                                 std::vector<std::string>{"--plot", "--no-open"}})
        for (const auto& files : {std::vector<std::string>{"ctf.txt", "duel.txt"}, std::vector<std::string>{"duel.txt", "ctf.txt"}}) {
            std::vector<std::string> call = mode;
            call.insert(call.end(), files.begin(), files.end());
            SCOPED_TRACE(call.front() + " " + files.front());
            EXPECT_EQ(runIn(folder.path(), call).status, 1);
        }
    EXPECT_EQ(runIn(folder.path(), {"--check", "duel.txt", "arena.txt"}).status, 2);
    const Outcome run = runIn(folder.path(), {"--batch", "--quiet", "arena.txt", "condump_extract.txt", "ctf.txt", "duel.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.summary.substr(0, run.summary.find("  written: ")),
              "Summary:\n  arena.txt: written\n  condump_extract.txt: skipped: the extract of a console dump, no menu\n"
              "  ctf.txt: not written, 1 error\n  duel.txt: written, with 3 warnings\n");
    EXPECT_FALSE(pathExists(folder / "ctf.cfg"));
    EXPECT_NE(run.err.find("condump_extract.txt: warning: this file is the extract of a console dump, its point lines to "
                           "paste, and no menu, so it is passed over"),
              std::string::npos)
        << run.err;
}

TEST(Run, APictureOfADumpDrawsEachPointWhoseMarkerGivesAPlace) {
    // Each point is drawn where its marker puts it; one whose marker holds
    // no three numbers is named under the plot instead.
    TempFolder folder;
    writeFile(folder / "condump.txt", "TELEPORT MARKER : (10 20 30)\n$$$ Roof\nTELEPORT MARKER : (x y)\n$$$ Nowhere\n"
                                      "TELEPORT MARKER : (-5 7 1)\n$$$ Cellar\n");
    const Outcome run = runIn(folder.path(), {"--plot", "--no-open", "condump.txt"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const std::string svg = readFile(folder / "condump.svg");
    EXPECT_NE(svg.find("not drawn (their coordinates do not begin with three numbers): Nowhere<"), std::string::npos) << svg;
    for (const char* drawn : {"Roof", "Cellar"}) {
        SCOPED_TRACE(drawn);
        EXPECT_EQ(svg.find(std::string(": ") + drawn), std::string::npos);  // in no note
        EXPECT_NE(svg.find(std::string(">") + drawn + "<"), std::string::npos);  // a label beside its dot
    }
}

TEST(Run, APictureReadsEachSourceAsARunDoes) {
    // Its warnings said, each file drawn, the status the worst of them.
    TempFolder folder;
    writeFile(folder / "a.txt", "$() maps = m\n{ m\n$() points = A ; 1 2 3\nB\n}\n");
    writeFile(folder / "b.txt", "$() maps = n\n{ n\n$() points = C ; 4 5 6\n}\n");
    const Outcome run = runIn(folder.path(), {"--plot", "--no-open", "a.txt", "none.txt", "b.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "a.txt:4: warning: this point has no \";\" between its label and its coordinates, so it teleports "
                       "to \"0 0 0 0\"\nnone.txt: error: cannot open the file: No such file or directory\n");
    EXPECT_TRUE(pathExists(folder / "a.svg"));
    EXPECT_TRUE(pathExists(folder / "b.svg"));
    EXPECT_NE(run.out.find("Picture of 1 panel, 2 points: a.svg\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Picture of 1 panel, 1 point: b.svg\n"), std::string::npos) << run.out;
}

TEST(Terminal, KeepsItsColoursAndHonoursNoColor) {
    // On a terminal (a pseudo-terminal made by script(1)): no whole-window
    // colours, the menu's colour codes in colour unless NO_COLOR is set.
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "script(1) is not installed";
    TempFolder folder;
    writeFile(folder / "menu.txt", minimalSettings +
                                   "$ global_echo_map_prefix = ^3\n$() maps = m\n{ m\n$ name = Map\n$() points = A ; 1\n}\n");
    const auto onTerminal = [&folder](const std::string& environment, const std::string& arguments) {
        const std::string command = "cd '" + folder.path() + "' && " + environment + " TERM=xterm script -qec \"'" +
                                    TELVORIN_BINARY + "' " + arguments + "\" /dev/null </dev/null";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "re")) {
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
            pclose(pipe);
        }
        return out;
    };
    const std::string coloured = onTerminal("", "--check menu.txt");
    EXPECT_NE(coloured.find("\033[33mMap"), std::string::npos) << coloured;
    const std::string plain = onTerminal("NO_COLOR=1", "--check menu.txt");
    EXPECT_NE(plain.find("^3Map"), std::string::npos) << plain;
    EXPECT_EQ(plain.find('\033'), std::string::npos) << plain;
    const std::string run = onTerminal("", "--batch menu.txt");
    EXPECT_NE(run.find("Terminating program"), std::string::npos) << run;
    EXPECT_EQ(run.find("\033[37;44m"), std::string::npos) << "the window was painted";
}

TEST(Run, AFileNameWithControlBytesIsShownSafeInEveryLineThatNamesIt) {
    // A name given on the command line that holds an escape sequence and a
    // bell: every line that names it shows "?" for each control byte, on
    // standard output, standard error and in the summary alike.
    TempFolder folder;
    const std::string name = "no\x1b[2Jpe\x07.txt";
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--batch", name}, std::vector<std::string>{"--check", name}}) {
        SCOPED_TRACE(arguments.front());
        const Outcome run = runIn(folder.path(), arguments);
        EXPECT_EQ(run.status, 1);
        const std::string all = run.out + run.err + run.summary;
        EXPECT_EQ(all.find('\x1b'), std::string::npos) << all;
        EXPECT_EQ(all.find('\x07'), std::string::npos) << all;
        EXPECT_NE(run.err.find("no?[2Jpe?.txt: error: cannot open the file: No such file or directory\n"), std::string::npos)
            << run.err;
        EXPECT_NE(run.summary.find("    no?[2Jpe?.txt: cannot open the file: No such file or directory\n"), std::string::npos)
            << run.summary;
    }
}

TEST(Run, WarningsAndProgressKeepTheirOrderInOneLog) {
    // Standard output and standard error into one file (2>&1): the source's
    // warnings, then the script's, where the run finds them, before the
    // script is written; the summary last.
    TempFolder folder;
    const std::string longLabel(1100, 'L');
    writeFile(folder / "menu.txt", minimalSettings + "$ stray\n$() maps = m\n{ m\n$() points = A ; 1 2\nB ; 1 2 3\n" +
                                       longLabel + " ; 4 5 6\n}\n");
    Invocation invocation;
    invocation.folder = folder.path();
    invocation.arguments = {"--batch", "menu.txt"};
    invocation.wrapper = {"/bin/sh", "-c", "exec \"$@\" >both.txt 2>&1", "sh"};
    ASSERT_EQ(runTelvorinBinary(invocation).status, 0);
    const std::string stray = "this \"$\" line has no \"=\": it sets nothing; write \"$ name = value\"";
    const std::string fewNumbers = "the coordinates \"1 2\" of point \"A\" are not three to five numbers (x y z, then the "
                                   "view angles), so the game cannot teleport there";
    const std::string longLine = "this line is longer than the 1023 characters the game's console runs, so the console "
                                 "cuts it and this menu entry breaks: shorten the names and labels it holds";
    EXPECT_EQ(readFile(folder / "both.txt"),
              runCredits + "\nInput : menu.txt\n\nOutput file : tele.cfg\nmenu.txt:5: warning: " + stray +
                  "\nmenu.txt:8: warning: " + fewNumbers + "\ntele.cfg:22: warning: " + longLine +
                  "\n\nWriting binds...\n\nProcessing map m\nDealing with point A\nDealing with point B\nDealing with point " +
                  longLabel + "\nTerminating program\n\nSummary:\n  written: " + folder / "tele.cfg" +
                  "\n  in the game's console, type: exec tele.cfg\n  3 warnings:\n    " +
                  cutText("menu.txt:5: " + stray, summaryLineLength) + "\n    " +
                  cutText("menu.txt:8: " + fewNumbers, summaryLineLength) + "\n    " +
                  cutText("tele.cfg:22: " + longLine, summaryLineLength) + "\n  0 errors\n");
}

TEST(Run, HandsTheOpenerThePathItWroteAndNoOption) {
    // The opener gets the path the script was written to, as one argument:
    // a name that begins with "-" gets "./" before it, so that the opener
    // cannot read it as an option; a folder stays in the path.
    TempFolder bin;
    TempFolder folder;
    std::filesystem::create_directory(folder / "out");
    writeFile(folder / "dash.txt", "$ output = -dash.cfg\n" + requiredKeys);
    writeFile(folder / "sub.txt", "$ output = out/tele.cfg\n" + requiredKeys);
    Invocation invocation;
    invocation.folder = folder.path();
    invocation.environment = recordingDesktop(bin, folder / "record");
    for (const char* source : {"dash.txt", "sub.txt"}) {
        invocation.arguments = {"--no-pause", source};
        EXPECT_EQ(runTelvorinBinary(invocation).status, 0) << source;
    }
    // The opener runs beside the program: each wrote its line by now, or soon.
    EXPECT_TRUE(waitUntil([&] { return splitLines(readFile(folder / "record")).size() >= 4; }));
    EXPECT_EQ(readFile(folder / "record"), "1\n./-dash.cfg\n1\nout/tele.cfg\n");
}
