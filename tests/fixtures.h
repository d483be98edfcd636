// What many tests start from: the smallest source a run accepts, a run of
// the real binary on a source text, and what a run shows on its console.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/process.h"

/// The three keys every menu must set: next map, next point, go.
inline const std::string requiredKeys = "$ key_next_map = F5\n$ key_next_point = F7\n$ key_go = F9\n";

/// The settings every run needs (the output and the three keys that must
/// be set), without maps.
inline const std::string minimalSettings = "$ output = tele.cfg\n" + requiredKeys;

/// The smallest menu a run accepts: minimalSettings and one map of one point.
inline const std::string minimalSource = minimalSettings + "$() maps = m\n{ m\n$() points = A ; 1 2 3 0\n}\n";

/// The five keys of a menu: next and previous map, next and previous
/// point, and go (F5 to F9).
inline const std::string allKeys =
    "$ key_next_map = F5\n"
    "$ key_previous_map = F6\n"
    "$ key_next_point = F7\n"
    "$ key_previous_point = F8\n"
    "$ key_go = F9\n";

/// The settings of a run that opens nothing and ends without a pause.
inline const std::string quietEnd = "% no_popup = 1\n% terminate = 1\n";

/// A console dump of one marker, named Roof.
inline const std::string roofDump = "TELEPORT MARKER : (1 2 3)\n$$$ Roof\n";

/// The example's two maps, with prefixes: base/arena1 (First arena) of
/// Spawn and Upper bridge, base/duel2 (Duel) of Gate and Tower.
inline const std::string exampleMaps =
    "$ global_echo_map_prefix = ^3\n"
    "$ global_echo_point_prefix = ^7\n"
    "$() maps = base/arena1\n"
    "base/duel2\n"
    "{ base/arena1\n"
    "$ name = First arena\n"
    "$ echo_point_prefix = ^2\n"
    "$() points = Spawn ; 100 200 30 90 0\n"
    "Upper bridge ; -50 10 30 180 0\n"
    "}\n"
    "{ base/duel2\n"
    "$ name = Duel\n"
    "$() points = Gate ; 1 2 3 0 0\n"
    "Tower\n"
    "}\n";

/// The menu of two maps of two points each, with every key and repetition,
/// written to tele.cfg.
inline const std::string exampleMenu = "$ output = tele.cfg\n" + allKeys + "% repeat_prefixes = 1\n" + exampleMaps;

/// The binds of exampleMenu's script.
inline const std::string exampleBinds =
    "seta *next_map \"vstr *map_select0\"\n"
    "seta *prev_map \"vstr *map_select1\"\n"
    "bind F6 \"vstr *prev_map\"\n"
    "bind F5 \"vstr *next_map\"\n"
    "bind F7 \"vstr *next_point\"\n"
    "bind F8 \"vstr *prev_point\"\n"
    "bind F9 \"vstr *goto_map\"\n"
    "\n";

/// The map and point lines of exampleMenu's script, in order.
inline const std::string exampleLines[] = {
    "seta *map_select0 \"echo ^3First ^3arena;set *next_map vstr *map_select1;set *prev_map vstr *map_select1;set "
    "*next_point vstr *base/arena1_0;set *prev_point vstr *base/arena1_1\"\n",
    "seta *base/arena1_0 \"echo ^7^2Spawn;set *next_point vstr *base/arena1_1;set *prev_point vstr "
    "*base/arena1_1;set *goto_map amtele 100 200 30 90 0\"\n",
    "seta *base/arena1_1 \"echo ^7^2Upper ^7^2bridge;set *next_point vstr *base/arena1_0;set *prev_point vstr "
    "*base/arena1_0;set *goto_map amtele -50 10 30 180 0\"\n",
    "seta *map_select1 \"echo ^3Duel;set *next_map vstr *map_select0;set *prev_map vstr *map_select0;set "
    "*next_point vstr *base/duel2_0;set *prev_point vstr *base/duel2_1\"\n",
    "seta *base/duel2_0 \"echo ^7Gate;set *next_point vstr *base/duel2_1;set *prev_point vstr *base/duel2_1;set "
    "*goto_map amtele 1 2 3 0 0\"\n",
    "seta *base/duel2_1 \"echo ^7Tower;set *next_point vstr *base/duel2_0;set *prev_point vstr *base/duel2_0;set "
    "*goto_map amtele 0 0 0 0\"\n",
};

/// What a run of exampleMenu says of its maps and points.
inline const std::string exampleConsole =
    "\nProcessing map base/arena1\nDealing with point Spawn\nDealing with point Upper bridge\n"
    "\nProcessing map base/duel2\nDealing with point Gate\nDealing with point Tower\n";

/// What a run shows for a source file it cannot open.
inline const std::string missingSource = "\nOutput file : \nERROR : The file you indicated does not seem adequate.\n";

/// How a run over a console dump begins.
inline const std::string dumpModeLine = "\nThe input file is a condump... Extracting teleport marker points...\n";

/// What a run shows for a console dump it cannot open.
inline const std::string missingDump = dumpModeLine + "Error opening condump file...\nTerminating condump extraction process...\n\n";

/// How a run ends on its console: it says so, and pauses.
inline const std::string closingText = "Terminating program\n" + pauseText;

/// Returns the bytes of `text` (ASCII) as UTF-16, low byte first, as
/// Notepad saves "Unicode" (without its byte-order mark).
inline std::string utf16(const std::string& text) {
    std::string wide;
    for (char c : text) wide += std::string(1, c) + '\0';
    return wide;
}

/// Returns `text` `times` times over.
inline std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

/// Runs telvorin on `source`, written as menu.txt in a new folder, with
/// `arguments`; the folder lives as long as this.
struct SourceRun {
    TempFolder folder;
    Outcome outcome;
    explicit SourceRun(const std::string& source, std::vector<std::string> arguments = {"menu.txt"}) {
        writeFile(folder / "menu.txt", source);
        outcome = runIn(folder.path(), std::move(arguments));
    }
    /// Returns the bytes of the file `name` of the folder, or "" when none.
    std::string file(const std::string& name) const { return readFile(folder / name); }
};

/// Returns what a run of the source `source` shows on its console when it
/// writes `output`: the credits, its input and output, then `body` (the
/// maps and points dealt with) and `tail`, which by default is how a run
/// without a desktop ends.
inline std::string runTranscript(const std::string& source, const std::string& output, const std::string& body,
                                 const std::string& tail = noDesktopText + "Terminating program\n" + pauseText) {
    return runCredits + "\nInput : " + source + "\n\nOutput file : " + output + "\n\nWriting binds...\n" + body +
           tail;
}

/// Returns what an extraction of the dump `path` shows on its console,
/// `messages` (the coordinates and names it found) in the middle.
inline std::string dumpTranscript(const std::string& path, const std::string& messages) {
    return runCredits + "\nInput : " + path +
           "\n\nThe input file is a condump... Extracting teleport marker points...\n" + messages +
           "Output : condump_extract.txt\nTerminating condump extraction process...\n\nTerminating program\n" +
           pauseText;
}
