#include "driver/run.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <system_error>

#include "document/diagnostics.h"
#include "document/document.h"
#include "driver/command_line.h"
#include "extractor/extract_file.h"
#include "generator/credits.h"
#include "generator/menu.h"
#include "generator/menu_in_game.h"
#include "generator/script.h"
#include "generator/settings.h"
#include "generator/source_checks.h"
#include "platform/interrupt.h"
#include "platform/paths.h"
#include "platform/terminal.h"
#include "toolkit/report.h"
#include "toolkit/toolkit.h"

namespace {

void writeCredits(Reporter& reporter) {
    reporter.message("\n** Telvorin\n** by Zorvik Vek\n** email : " + authorMail + "\n** web   : " + authorWeb +
                    "\n\n\n");
}

std::string obtainInputPath(const std::vector<std::string>& files, Reporter& reporter) {
    if (!files.empty()) {
        reporter.message("\nInput : " + shownOnTerminal(files[0]) + "\n");
        for (std::size_t i = 1; i < files.size(); ++i)
            reporter.warning(files[i], 0, "this file is ignored: a run reads one file, " + files[0]);
        return files[0];
    }
    reporter.out() << "Enter source file : ";
    reporter.flush();
    return promptedPath(std::cin);  // at the end of input the path stays empty
}

// What a run does at its end, as the command line and the desktop allow.
struct Closing {
    bool open = true;   // the written file is opened in the desktop shell
    bool pause = true;  // the run waits for a key
    // Started from Explorer (a drop or a double click): a relative output
    // lies beside the source, and the run names the file it wrote in full.
    bool fromDesktop = false;
};

// Opens `path` in the desktop shell, or says once that there is none.
void display(const std::string& path, Reporter& reporter) {
    if (!desktopShellAvailable()) {
        reporter.message("Not displaying output: there is no desktop to open it in\n");
        return;
    }
    reporter.message("Displaying output\n");
    openInDesktopShell(path);
}

// Returns `path` in full, from the root of its file system.
std::string fullPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.string();
}

// Names the file a run wrote by its full path.
void nameInFull(const std::string& path, Reporter& reporter) {
    reporter.message("Written to " + shownOnTerminal(fullPath(path)) + "\n");
}

// A name that ends in "condump.txt" in other letters (CONDUMP.TXT, as some
// systems save it) is a source file all the same; the user likely meant a dump.
void warnIfDumpInOtherCase(const std::string& path, Diagnostics& diagnostics) {
    if (path.size() < consoleDumpSuffix.size()) return;
    const std::string tail = path.substr(path.size() - consoleDumpSuffix.size());
    std::string lower = tail;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower != consoleDumpSuffix) return;
    diagnostics.report(1, "the file name ends in \"" + tail + "\", not \"" + consoleDumpSuffix +
                            "\", so it is read as a source file, not as a console dump: to extract its points, "
                            "rename it to end in \"" + consoleDumpSuffix + "\"");
}

void pauseConsole(Reporter& reporter) {
    reporter.message("\n");
    reporter.message("\n");
    pauseForKey();
}

// Writes what `failure` says: its message on standard output, and the
// system's reason on standard error, as a compiler writes it.
void report(const Status& failure, Reporter& reporter) {
    if (!failure.message().empty()) reporter.message(failure.message());
    if (!failure.reason().empty()) reporter.error(failure.path(), failure.reason());
}

// Generates the script from the source file at `path`, or with
// Mode::Measure works out into `summary` what it would write; reports a
// failure on `failures` and returns the exit status; fills `settings` for
// the closing steps.
int generate(const std::string& path, Toolkit& toolkit, GeneratorSettings& settings, Reporter& reporter,
             Reporter& failures, ScriptOutput::Mode mode = ScriptOutput::Mode::Write, ScriptSummary* summary = nullptr,
             const Closing& closing = Closing()) {
    Diagnostics diagnostics(path, reporter);
    warnIfDumpInOtherCase(path, diagnostics);
    const LoadedDocument loaded = loadDocument(path, &diagnostics);
    // A file that cannot be opened reads as an empty one, whose missing
    // output says so below; a reading that broke off ends the run here.
    if (!loaded.status.message().empty()) {
        diagnostics.flush();
        report(loaded.status, failures);
        return 1;
    }
    Menu menu = readMenu(loaded.document);
    checkSource(loaded.document, menu, diagnostics);
    if (closing.fromDesktop) menu.settings.output = pathBeside(path, menu.settings.output);
    settings = menu.settings;
    const Status usable = checkGeneratorSettings(settings, reporter);
    if (!usable.ok()) {
        report(usable, failures);
        // The line on standard error names what made the output missing.
        if (!loaded.status.ok())
            report(loaded.status, failures);
        else if (settings.output.empty())
            failures.error(path, "no \"output\" setting names the script file to write (a line such as \"$ output "
                                 "= tele.cfg\")");
    }
    // What the source file says comes first; what writing finds, after it.
    diagnostics.flush();
    if (!usable.ok()) return 1;
    const Status written = writeScript(menu, path, toolkit, reporter, diagnostics, mode, summary);
    if (!written.ok()) report(written, failures);
    diagnostics.flush();
    if (!written.ok()) return 1;
    if (mode == ScriptOutput::Mode::Write && settings.no_popup == 0 && closing.open) display(settings.output, reporter);
    if (mode == ScriptOutput::Mode::Write && closing.fromDesktop) nameInFull(settings.output, reporter);
    return 0;
}

// Shows a text of the menu on the terminal: control bytes as "?", and the
// game's colour codes as its colours where the terminal shows them.
std::string shownText(const std::string& text, bool colours) {
    return colours ? withTerminalColours(shownOnTerminal(text)) : shownOnTerminal(text);
}

// Returns the lines of a check's summary that say what the keys do.
std::string keyLines(const GeneratorSettings& settings) {
    const std::pair<const std::string*, const char*> keys[] = {
        {&settings.key_next_map, "next map"},
        {&settings.key_previous_map, "previous map"},
        {&settings.key_next_point, "next point"},
        {&settings.key_previous_point, "previous point"},
        {&settings.key_go, "go: teleports to the point selected last"},
    };
    std::size_t width = 0;
    for (const auto& [key, what] : keys) width = std::max(width, shownOnTerminal(*key).size());
    std::string lines = "Keys:\n";
    for (const auto& [key, what] : keys) {
        if (key->empty()) continue;
        const std::string shown = shownOnTerminal(*key);
        lines += "  " + shown + std::string(width - shown.size() + 2, ' ') + what + "\n";
    }
    return lines;
}

// Returns the summary of a check of a source file: the keys, the files,
// the command that runs them, the variables, and the menu as the game
// showed it.
std::string scriptSummary(const GeneratorSettings& settings, const ScriptSummary& script, const MenuInGame& game,
                          bool colours) {
    std::string summary = keyLines(settings) + "Script files:\n";
    for (const ScriptFile& file : script.files)
        summary += "  " + shownOnTerminal(fullPath(file.path)) + ": " + (file.replaces ? "replaces" : "new") + ", " +
                   std::to_string(file.lines) + " lines, " + std::to_string(file.bytes) + " bytes\n";
    summary += "In the game's console, type: " + shownOnTerminal(playerExecCommand(script)) + "\n";
    summary += "Console variables: " + std::to_string(script.consoleVariables) + "\n";
    summary += "Menu, as the game shows it:\n";
    for (const OutlineMap& map : game.shown) {
        summary += "  " + shownOnTerminal(map.name) + ": " + shownText(map.echo, colours) + "\n";
        for (const OutlinePoint& point : map.points)
            summary += "    " + shownText(point.echo, colours) + " -> " +
                       (point.coordinates.empty() ? std::string("nowhere") : shownOnTerminal(point.coordinates)) + "\n";
    }
    return summary;
}

// The most differences from the menu a check names; the count says the rest.
constexpr std::size_t shownDifferences = 20;

// Reads `path` as a run would, writes nothing, and tells on `reporter` what
// the run would write and what the game would make of it, ending with the
// count of warnings and errors. Returns 0 when the run would write without
// warnings and the game would show the menu of the source file, 2 when it
// would warn, 1 when the run would fail or the game show another menu.
int check(const std::string& path, Reporter& reporter) {
    // The run's own messages are kept from the user, its failures not; its
    // warnings go to standard error as in a run.
    std::ostream nowhere(nullptr);
    Reporter quiet(nowhere, reporter.err());
    // Its failures are shown, each message ending its line.
    std::ostringstream failureMessages;
    Reporter failures(failureMessages, reporter.err());
    const bool colours = standardOutputShowsColours();
    bool usable = false;
    std::size_t errors = 0;
    if (isConsoleDump(path)) {
        // The points are shown as the scan finds them: a dump of any size
        // is checked in the memory of one line.
        reporter.message("A console dump, whose points a run extracts into " +
                         shownOnTerminal(fullPath(extractFilePath(path))) + ":\n");
        std::size_t points = 0;
        const PointLineSink show = [&](std::string_view line) {
            ++points;
            reporter.progress("  " + shownText(std::string(pointLineText(line)), colours) + "\n");
        };
        const Status extracted = extractConsoleDump(path, quiet, &show);
        usable = extracted.ok();
        if (usable)
            reporter.message(std::to_string(points) + " points\n");
        else
            report(extracted, failures);
    } else {
        Toolkit toolkit;
        GeneratorSettings settings;
        ScriptSummary script;
        usable = generate(path, toolkit, settings, quiet, failures, ScriptOutput::Mode::Check, &script) == 0;
        if (usable) {
            const MenuInGame game = playMenu(script, settings);
            std::string summary = scriptSummary(settings, script, game, colours);
            for (std::size_t i = 0; i < game.differences.size() && i < shownDifferences; ++i)
                summary += "ERROR : " + game.differences[i] + "\n";
            if (game.differences.size() > shownDifferences)
                summary += "ERROR : and " + std::to_string(game.differences.size() - shownDifferences) +
                           " more steps where the game differs from the menu\n";
            errors = game.differences.size();
            reporter.message(summary);
        }
    }
    if (!usable) {
        std::string text = failureMessages.str();
        if (!text.empty() && text.back() != '\n') text += '\n';
        reporter.message(text);
        errors = 1;
    }
    const std::size_t warnings = quiet.warningCount();
    reporter.message(std::to_string(warnings) + (warnings == 1 ? " warning, " : " warnings, ") + std::to_string(errors) +
                     (errors == 1 ? " error\n" : " errors\n"));
    if (errors > 0) return 1;
    return warnings == 0 ? 0 : 2;
}

const char usage[] =
    "Usage: telvorin [OPTION]... [FILE]\n"
    "       telvorin --check FILE\n"
    "\n"
    "Writes a teleport menu script for the game console from a source file, or\n"
    "extracts the points marked in the game from a dump of the game console.\n"
    "Without FILE, asks for it at a prompt. Options may stand before or after\n"
    "FILE; \"--\" ends them.\n"
    "\n"
    "  telvorin menu.txt       reads the source file menu.txt and writes the script\n"
    "                          its \"output\" setting names, continued in the files\n"
    "                          OUTPUT_1, OUTPUT_2, ... when it sets \"max_lines\"\n"
    "  telvorin condump.txt    a FILE whose name ends in \"condump.txt\" is a console\n"
    "                          dump: writes condump_extract.txt in its folder, one\n"
    "                          point line per \"$$$ name\" line, to paste into a\n"
    "                          source file\n"
    "\n"
    "At the end the written file is opened in the desktop shell and the program\n"
    "waits for a key; the source-file settings no_popup and terminate, and the\n"
    "options below, switch these off. Warnings about the source file go to\n"
    "standard error.\n"
    "\n"
    "Exit status: 0 when the file was written, 1 after an error.\n"
    "\n"
    "  --check FILE   read FILE as a run would and write nothing: run the script\n"
    "                 in a model of the game's console and press every key;\n"
    "                 show the keys, the script files, the command to type in\n"
    "                 the game, and the menu as the game shows it (or the\n"
    "                 points of a console dump), then the count of warnings\n"
    "                 and errors; exit status 0 when a run would write without\n"
    "                 warnings, 2 when it would warn, 1 when it would fail or\n"
    "                 the game would show another menu\n"
    "  --no-pause     do not wait for a key at the end\n"
    "  --no-open      do not open the written file in the desktop shell\n"
    "  --batch        both: for scripts and remote shells\n"
    "  -h, --help     show this help\n"
    "  -V, --version  show the version\n"
    "\n"
    "NO_COLOR set in the environment switches every colour off.\n";

}  // namespace

bool isConsoleDump(const std::string& path) {
    return path.size() >= consoleDumpSuffix.size() &&
           path.compare(path.size() - consoleDumpSuffix.size(), consoleDumpSuffix.size(), consoleDumpSuffix) == 0;
}

int runTelvorin(const std::vector<std::string>& arguments) {
    surviveClosedOutput();
    cleanUpOnInterrupt();
    // Into a pipe or a file, the thousands of progress messages of a large
    // run go out in a few large writes; the console still flushes wherever
    // the order of the output needs it.
    static char outputBuffer[1 << 16];
    if (!standardOutputIsTerminal()) std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    Reporter reporter(std::cout, std::cerr, standardOutputIsTerminal());
    const CommandLine line = parseCommandLine(arguments);
    if (!line.unknownOption.empty()) {
        reporter.message("ERROR : unknown option " + shownOnTerminal(line.unknownOption) + "\n\n" + usage);
        return 1;
    }
    if (line.help) {
        reporter.message(usage);
        return 0;
    }
    if (line.version) {
        reporter.message(std::string("telvorin ") + TELVORIN_VERSION + "\n");
        return 0;
    }
    if (line.check) {
        if (line.files.empty()) {
            reporter.message("ERROR : --check needs the name of the file to check.\n");
            return 1;
        }
        for (std::size_t i = 1; i < line.files.size(); ++i)
            reporter.warning(line.files[i], 0, "this file is ignored: a check reads one file, " + line.files[0]);
        return check(line.files[0], reporter);
    }
    Closing closing;
    closing.open = !line.noOpen;
    closing.pause = !line.noPause;
    closing.fromDesktop = startedByDesktop();
    Toolkit toolkit;
    setConsoleColours();
    writeCredits(reporter);
    GeneratorSettings settings;
    const std::string path = obtainInputPath(line.files, reporter);
    int status = 0;
    if (isConsoleDump(path)) {
        reporter.message("\nThe input file is a condump... Extracting teleport marker points...\n");
        const Status extracted = extractConsoleDump(path, reporter);
        if (extracted.ok() && closing.open && desktopShellAvailable())
            openInDesktopShell(extractFilePath(path));
        else if (!extracted.ok())
            report(extracted, reporter);
        reporter.message("Terminating condump extraction process...\n\n");
        if (extracted.ok() && closing.fromDesktop) nameInFull(extractFilePath(path), reporter);
        status = extracted.ok() ? 0 : 1;
    } else {
        status = generate(path, toolkit, settings, reporter, reporter, ScriptOutput::Mode::Write, nullptr, closing);
    }
    reporter.message("Terminating program\n");
    if (settings.terminate == 0 && closing.pause) pauseConsole(reporter);
    return status;
}
