#include "driver/run.h"

#include <cctype>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "document/diagnostics.h"
#include "document/document.h"
#include "extractor/extract_file.h"
#include "generator/credits.h"
#include "generator/script.h"
#include "generator/settings.h"
#include "generator/source_checks.h"
#include "platform/console.h"
#include "toolkit/console.h"
#include "toolkit/toolkit.h"

namespace {

void writeCredits(Console& console) {
    console.message("\n** Telvorin\n** by Zorvik Vek\n** email : " + authorMail + "\n** web   : " + authorWeb +
                    "\n\n\n");
}

std::string obtainInputPath(const std::vector<std::string>& arguments, Console& console) {
    if (!arguments.empty()) {
        console.message("\nInput : " + shownOnTerminal(arguments[0]) + "\n");
        return arguments[0];
    }
    console.out() << "Enter source file : ";
    std::string path;
    std::cin >> path;  // one word; at the end of input the path stays empty
    return path;
}

// A name that ends in "condump.txt" in other letters (CONDUMP.TXT, as some
// systems save it) is a source file all the same; the user likely meant a dump.
void warnIfDumpInOtherCase(const std::string& path, Diagnostics& diagnostics) {
    if (path.size() < consoleDumpSuffix.size()) return;
    const std::string tail = path.substr(path.size() - consoleDumpSuffix.size());
    std::string lower = tail;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower != consoleDumpSuffix) return;
    diagnostics.warn(1, "the file name ends in \"" + tail + "\", not \"" + consoleDumpSuffix +
                            "\", so it is read as a source file, not as a console dump: to extract its points, "
                            "rename it to end in \"" + consoleDumpSuffix + "\"");
}

void pauseConsole(Console& console) {
    console.message("\n");
    console.message("\n");
    pauseForKey();
}

// Generates the script from the source file at `path`, or with
// Mode::Measure works out into `summary` what it would write; returns the
// exit status and fills `settings` for the closing steps.
int generate(const std::string& path, Toolkit& toolkit, Document& document, GeneratorSettings& settings,
             Console& console, ScriptOutput::Mode mode = ScriptOutput::Mode::Write, ScriptSummary* summary = nullptr) {
    Diagnostics diagnostics(path, console);
    warnIfDumpInOtherCase(path, diagnostics);
    document.load(path, &diagnostics);
    checkSource(document, diagnostics);
    settings = readGeneratorSettings(document);
    const bool usable = checkGeneratorSettings(settings, console);
    // What the source file says comes first; what writing finds, after it.
    diagnostics.flush();
    if (!usable) return 1;
    const bool written = writeScript(document, settings, path, toolkit, console, diagnostics, mode, summary);
    diagnostics.flush();
    if (!written) return 1;
    if (mode == ScriptOutput::Mode::Write && settings.no_popup == 0) {
        console.message("Displaying output\n");
        openInDesktopShell(settings.output);
    }
    return 0;
}

// Shows a text of the menu on the terminal: control bytes as "?", and the
// game's colour codes as its colours where the terminal shows them.
std::string shownText(const std::string& text, bool colours) {
    return colours ? withTerminalColours(shownOnTerminal(text)) : shownOnTerminal(text);
}

// The messages of `captured` that report an error ("ERROR : ...", "Error
// opening ..."), each on a line of its own.
std::string errorsIn(const std::string& captured) {
    std::string errors;
    std::istringstream lines(captured);
    for (std::string line; std::getline(lines, line);)
        if (line.compare(0, 5, "ERROR") == 0 || line.compare(0, 5, "Error") == 0) errors += line + "\n";
    return errors;
}

// Reads `path` as a run would, writes nothing, and tells on `console` what
// the run would write. Returns 0 when the run would write without warnings,
// 2 when it would write but warns, 1 when it would fail.
int check(const std::string& path, Console& console) {
    // The run's own messages are kept from the user but for its errors;
    // its warnings go to standard error as in a run.
    std::ostringstream runMessages;
    Console quiet(runMessages, console.err());
    const bool colours = standardOutputShowsColours();
    std::string summary;
    bool usable = false;
    if (isConsoleDump(path)) {
        std::vector<std::string> lines;
        usable = extractConsoleDump(path, quiet, &lines);
        if (usable) {
            summary = "A console dump: " + std::to_string(lines.size()) + " points to extract into " +
                      shownOnTerminal(extractFilePath(path)) + "\n";
            for (const std::string& line : lines)
                summary += "  " + shownText(line.substr(1, line.size() - 2), colours) + "\n";
        }
    } else {
        Toolkit toolkit;
        Document document;
        GeneratorSettings settings;
        ScriptSummary script;
        usable = generate(path, toolkit, document, settings, quiet, ScriptOutput::Mode::Measure, &script) == 0;
        if (usable) {
            summary = "Script files:\n";
            for (const ScriptFile& file : script.files)
                summary += "  " + shownOnTerminal(file.path) + ": " + std::to_string(file.lines) + " lines, " +
                           std::to_string(file.bytes) + " bytes\n";
            summary += "Console variables: " + std::to_string(script.consoleVariables) + "\n";
            summary += "Menu, as the keys step through it:\n";
            for (const OutlineMap& map : script.outline) {
                summary += "  " + shownOnTerminal(map.name) + ": " + shownText(map.echo, colours) + "\n";
                for (const OutlinePoint& point : map.points)
                    summary += "    " + shownText(point.echo, colours) + " -> " + shownOnTerminal(point.coordinates) + "\n";
            }
        }
    }
    if (!usable) {
        console.message(errorsIn(runMessages.str()));
        return 1;
    }
    console.message(summary);
    return quiet.warningCount() == 0 ? 0 : 2;
}

const char usage[] =
    "Usage: telvorin [FILE]\n"
    "       telvorin --check FILE\n"
    "\n"
    "Writes a teleport menu script for the game console from a source file, or\n"
    "extracts the points marked in the game from a dump of the game console.\n"
    "Without FILE, asks for it at a prompt.\n"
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
    "waits for a key; the source-file settings no_popup and terminate switch\n"
    "these off. Warnings about the source file go to standard error.\n"
    "\n"
    "Exit status: 0 when the file was written, 1 after an error.\n"
    "\n"
    "  --check FILE   read FILE as a run would and write nothing: show the script\n"
    "                 files with their lines and bytes and the menu as the keys\n"
    "                 step through it (or the points of a console dump); exit\n"
    "                 status 0 when a run would write without warnings, 2 when\n"
    "                 it would warn, 1 when it would fail\n"
    "  -h, --help     show this help\n"
    "  --version      show the version\n";

}  // namespace

bool isConsoleDump(const std::string& path) {
    return path.size() >= consoleDumpSuffix.size() &&
           path.compare(path.size() - consoleDumpSuffix.size(), consoleDumpSuffix.size(), consoleDumpSuffix) == 0;
}

int runTelvorin(const std::vector<std::string>& arguments) {
    surviveClosedOutput();
    // Into a pipe or a file, the thousands of progress messages of a large
    // run go out in a few large writes; the console still flushes wherever
    // the order of the output needs it.
    static char outputBuffer[1 << 16];
    if (!standardOutputIsTerminal()) std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    Console console(std::cout, std::cerr, standardOutputIsTerminal());
    if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
        console.message(usage);
        return 0;
    }
    if (!arguments.empty() && arguments[0] == "--version") {
        console.message(std::string("telvorin ") + TELVORIN_VERSION + "\n");
        return 0;
    }
    if (!arguments.empty() && arguments[0] == "--check") {
        if (arguments.size() < 2) {
            console.message("ERROR : --check needs the name of the file to check.\n");
            return 1;
        }
        return check(arguments[1], console);
    }
    Toolkit toolkit;
    Document document;
    setConsoleColours();
    writeCredits(console);
    GeneratorSettings settings;
    const std::string path = obtainInputPath(arguments, console);
    int status = 0;
    if (isConsoleDump(path)) {
        console.message("\nThe input file is a condump... Extracting teleport marker points...\n");
        status = extractConsoleDump(path, console) ? 0 : 1;
    } else {
        status = generate(path, toolkit, document, settings, console);
    }
    console.message("Terminating program\n");
    if (settings.terminate == 0) pauseConsole(console);
    restoreConsoleColours();
    return status;
}
