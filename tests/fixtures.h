// What many tests start from: the smallest source a run accepts, a run of
// the real binary on a source text, and what a run shows on its console.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/process.h"

/// The settings every run needs (the output and the three keys that must
/// be set), without maps.
inline const std::string minimalSettings =
    "$ output = tele.cfg\n$ key_next_map = F5\n$ key_next_point = F7\n$ key_go = F9\n";

/// The smallest menu a run accepts: minimalSettings and one map of one point.
inline const std::string minimalSource = minimalSettings + "$() maps = m\n{ m\n$() points = A ; 1 2 3 0\n}\n";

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
    return creditsText + "\nInput : " + source + "\n\nOutput file : " + output + "\n\nWriting binds...\n" + body +
           tail;
}

/// Returns what an extraction of the dump `path` shows on its console,
/// `messages` (the coordinates and names it found) in the middle.
inline std::string dumpTranscript(const std::string& path, const std::string& messages) {
    return creditsText + "\nInput : " + path +
           "\n\nThe input file is a condump... Extracting teleport marker points...\n" + messages +
           "Output : condump_extract.txt\nTerminating condump extraction process...\n\nTerminating program\n" +
           pauseText;
}
