/*
 * Holds the table of modes and the helpers that every mode shares. modes() builds the table once,
 * and the lookups read it: modeByOption matches an option, modeOf falls back to the last row,
 * which is the run, and modesTogether picks out modes that clash. runMode then chooses a row's
 * source or dump function by the file's name alone, and the show helpers give a failure its file
 * before the Reporter says it. Summary and ModeContext::outputs carry state across the files of
 * one call: what was written, once each, and which source writes each script file.
 */
#include "driver/modes.h"

#include <algorithm>

#include "driver/check_run.h"
#include "driver/command_line.h"
#include "driver/dump_run.h"
#include "driver/follow_run.h"
#include "driver/import_run.h"
#include "driver/page_run.h"
#include "driver/picture_run.h"
#include "driver/source_run.h"
#include "driver/try_run.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/terminal.h"
#include "toolkit/report.h"

const std::vector<Mode>& modes() {
    // Built once, on the first call. The run row must stay last: modeOf returns modes().back()
    // when the line names no mode, and the row's null option keeps modeByOption from ever matching
    // it.
    static const std::vector<Mode> table = {
        // --follow first: with --check, it says what it would do.
        {"--follow", &CommandLine::follow, "--follow", "follow", "followed", "followed",
         "--follow LOG --into SOURCE [--map MAP]",
         "  --follow LOG --into SOURCE [--map MAP]\n"
         "                 follow the game's console log LOG as the game writes it\n"
         "                 (/seta logfile 2 in the game's console): each point\n"
         "                 marked in the game (its marker line, then \"/echo $$$\n"
         "                 NAME\") goes into SOURCE, in the map the game is on (or\n"
         "                 MAP), and the script is written anew beside LOG, where\n"
         "                 the game's exec finds it; \"/echo $$$ -\" takes the last\n"
         "                 point back; a point that cannot go in yet waits, named;\n"
         "                 Ctrl+C or q ends it, once the log is read to its end;\n"
         "                 with --check, say what each point would change and write\n"
         "                 nothing\n"
         "  --from-start   with --follow: read LOG from its start\n",
         takesInto | takesFromStart | takesCheck, false, false, Ending::SummaryThenPause, nullptr, nullptr, follow},
        // Before --check: with it, it shows the source it would write.
        {"--import", nullptr, "--import", "import", "imported", "not imported", "--import SCRIPT...",
         "  --import SCRIPT\n"
         "                 read the script SCRIPT that Telvorin wrote (and the\n"
         "                 files it runs) as the game runs it, and write a source\n"
         "                 file that makes the same menu beside it: SCRIPT's name\n"
         "                 with .txt, never over a file that is there; with\n"
         "                 --check, show the source and write nothing\n",
         takesCheck, true, false, Ending::Summary, importScriptFile, nullptr, nullptr},
        {"--check", nullptr, "--check", "check", "would be written", "would not be written", "--check FILE...",
         "  --check FILE   read FILE as a run would and write nothing: run the script\n"
         "                 in a model of the game's console and press every key;\n"
         "                 show the keys, the script files, the command to type in\n"
         "                 the game, and the menu as the game shows it (or the\n"
         "                 points of a console dump), then the count of warnings\n"
         "                 and errors; exit status 0 when a run would write without\n"
         "                 warnings, 2 when it would warn, 1 when it would fail or\n"
         "                 the game would show another menu\n",
         takesInto, true, false, Ending::Summary, checkSource, checkDump, nullptr},
        {"--plot", nullptr, "--plot", "picture", "drawn", "not drawn", "--plot FILE...",
         "  --plot FILE    draw the points of FILE (a source file or a console dump)\n"
         "                 from above, one panel per map, into FILE's name with\n"
         "                 .svg beside it, and open it; points at one place and\n"
         "                 far from the others are ringed in red\n",
         0, true, false, Ending::Summary, plotSource, plotDump, nullptr},
        {"--page", nullptr, "--page", "page", "written", "not written", "--page FILE...",
         "  --page FILE    write FILE's name with .html beside it: one page, for any\n"
         "                 browser and offline, that shows the maps as --plot draws\n"
         "                 them and plays the menu with its own keys (or buttons),\n"
         "                 each press showing what the game's console shows (of a\n"
         "                 console dump, its points), and open it\n",
         0, true, false, Ending::Summary, pageSource, pageDump, nullptr},
        {"--try", nullptr, "--try", "play", "played", "not played", "--try FILE [--keys KEYS]",
         "  --try FILE     play the menu of the source file FILE in the terminal\n"
         "                 before the game: press its keys and see what the game\n"
         "                 prints and where it teleports; q quits (Ctrl+C or Esc\n"
         "                 Esc when the menu binds q); nothing is written\n"
         "  --keys KEYS    with --try: press KEYS (the game's key names apart by\n"
         "                 blanks, as in --keys \"F7 F7 F9\") in order and print\n"
         "                 what each did\n",
         takesKeys, false, false, Ending::Summary, trySource, nullptr, nullptr},
        {nullptr, nullptr, "a run", "read", "written", "not written", "[OPTION]... [FILE]...", nullptr, takesInto, true,
         true, Ending::Transcript, runSource, runDump, nullptr},
    };
    return table;
}

const Mode* modeByOption(const std::string& option) {
    // A linear scan in table order that passes over rows whose option is null, so only an option
    // that some row names gives a mode; any other gives null.
    for (const Mode& mode : modes())
        if (mode.option != nullptr && option == mode.option) return &mode;
    return nullptr;
}

std::vector<const Mode*> modesTogether(const CommandLine& line) {
    std::vector<const Mode*> together;
    // The first mode is always kept, and a later --check is dropped only when the first mode takes
    // it. With --follow --check --plot the result is follow and plot; with --plot --check both
    // stay, since --plot takes no --check. front() is read only once together holds a mode, so
    // line.modes is non-empty there.
    for (const Mode* mode : line.modes)
        // --check with a mode that takes it is that mode's option.
        if (together.empty() || !(mode == modeByOption("--check") && (line.modes.front()->options & takesCheck) != 0))
            together.push_back(mode);
    return together;
}

// A line that names no mode is a plain run, the table's last row.
const Mode& modeOf(const CommandLine& line) { return line.modes.empty() ? modes().back() : *line.modes.front(); }

int worseStatus(int a, int b) {
    // 1 wins even where max would not: a 1 and a 2 give 1. Otherwise max puts 2 over 0.
    if (a == 1 || b == 1) return 1;
    return std::max(a, b);
}

void Summary::wrote(const std::string& path) {
    // A path written twice keeps its first place, so the list stays in the order files were first
    // written.
    if (std::find(written.begin(), written.end(), path) == written.end()) written.push_back(path);
}

bool isConsoleDump(const std::string& path) {
    // The size test comes first so that compare never starts before the string's beginning. Only
    // the suffix counts: condump.txt and mycondump.txt are both dumps, while condump.TXT is not.
    return path.size() >= consoleDumpSuffix.size() &&
           path.compare(path.size() - consoleDumpSuffix.size(), consoleDumpSuffix.size(), consoleDumpSuffix) == 0;
}

int runMode(const Mode& mode, const std::string& path, ModeContext& context) {
    // Every mode reads a source file; not every mode a dump.
    const auto run = isConsoleDump(path) ? mode.dump : mode.source;
    // A row with no function for this kind of file makes it an error of the file, named by the
    // mode's shown text, with exit status 1.
    if (run != nullptr) return run(path, context);
    showFailure(Status::failure(FindingId::ModeReadsNoDump, {mode.shown}), path, context.reporter);
    return 1;
}

void showFailure(const Status& failure, const std::string& path, Reporter& reporter, bool consoleLine) {
    Finding finding = failure.finding();
    // A failure that already names a file of its own keeps it; only an empty path is filled with
    // the file being handled.
    if (finding.path.empty()) finding.path = path;
    reporter.found(finding, 0, consoleLine);
}

void showFailures(const std::vector<Status>& failures, const std::string& path, Reporter& reporter) {
    // Only the first failure gets its console line, so the transcript names the file once.
    for (std::size_t i = 0; i < failures.size(); ++i) showFailure(failures[i], path, reporter, i == 0);
}

void display(const std::string& path, Reporter& reporter) {
    // Without a desktop shell the run only says so and goes on; nothing fails.
    if (!desktopShellAvailable()) {
        reporter.message("Not displaying output: there is no desktop to open it in\n");
        return;
    }
    reporter.message("Displaying output\n");
    openInDesktopShell(path);
}

void nameInFull(const std::string& path, Reporter& reporter) {
    reporter.message("Written to " + shownOnTerminal(fullPath(path)) + "\n");
}

bool noteOutput(const std::string& output, const std::string& path, std::int64_t line, ModeContext& context) {
    // emplace adds output with this source only when output is absent, and fresh tells that first
    // sighting apart.
    const auto [earlier, fresh] = context.outputs.emplace(output, path);
    // Neither a first sighting nor the same source naming the file again is a conflict.
    if (fresh || earlier->second == path) return false;
    // The warning names the earlier source and the file. The map then holds the later source, so a
    // third source that writes the file is warned against the second: with a.txt then b.txt
    // writing tele.cfg, b.txt is warned of a.txt, and tele.cfg now maps to b.txt.
    context.reporter.found(Finding{FindingId::SameOutputTwice, path, line, {earlier->second, output}, {}});
    earlier->second = path;
    return true;
}
