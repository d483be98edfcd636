#include "driver/run.h"

#include <cctype>
#include <cstdio>
#include <iostream>
#include <optional>

#include "check/check_summary.h"
#include "check/expected_menu.h"
#include "check/menu_in_game.h"
#include "console/console_text.h"
#include "console/key_names.h"
#include "document/document.h"
#include "driver/command_line.h"
#include "driver/usage.h"
#include "extractor/extract_file.h"
#include "extractor/marker_scan.h"
#include "extractor/point_insertion.h"
#include "generator/credits.h"
#include "generator/menu.h"
#include "generator/menu_checks.h"
#include "generator/script.h"
#include "generator/script_files.h"
#include "generator/script_names.h"
#include "generator/settings.h"
#include "generator/source_checks.h"
#include "picture/menu_picture.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/interrupt.h"
#include "platform/paths.h"
#include "platform/terminal.h"
#include "toolkit/report.h"
#include "toolkit/toolkit.h"
#include "toolkit/warnings.h"

namespace {

void writeCredits(Reporter& reporter) {
    reporter.message("\n** Telvorin\n** by Zorvik Vek\n** email : " + authorMail + "\n** web   : " + authorWeb +
                    "\n\n\n");
}

std::string promptForPath(Reporter& reporter) {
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
    diagnostics.warn(1, "the file name ends in \"" + tail + "\", not \"" + consoleDumpSuffix +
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
    if (!failure.message().empty()) reporter.notice(failure.message());
    if (!failure.reason().empty()) reporter.error(failure.path(), failure.reason());
}

// Returns a name for the file at `path` that ends in consoleDumpSuffix:
// its name without its extension, "_", and the suffix.
std::string dumpName(const std::string& path) {
    const std::string::size_type start = lastPartStart(path);
    const std::string::size_type dot = path.rfind('.');
    return (dot == std::string::npos || dot < start ? path : path.substr(0, dot)) + "_" + consoleDumpSuffix;
}

// A source file taken through every step before its script is committed
// or played: its menu, the checks, the script rendered in memory.
struct SourceSteps {
    std::optional<LoadedDocument> loaded;
    Menu menu;
    ScriptNames names;
    Script script;
    /// The source file's warnings in the order of its lines, then the
    /// script's.
    Warnings warnings;
    /// What ended the steps early, in the order to show; empty when the
    /// script is ready.
    std::vector<Status> failures;
};

// Takes the source file `path` through the steps into `steps`, up to the
// first that fails. A relative output lies beside the source when
// `besideSource`.
void prepare(const std::string& path, bool besideSource, Toolkit& toolkit, SourceSteps& steps) {
    Diagnostics diagnostics(path);
    warnIfDumpInOtherCase(path, diagnostics);
    const LoadedDocument& loaded = steps.loaded.emplace(loadDocument(path, &diagnostics));
    Warnings source = diagnostics.warnings();
    const auto finish = [&steps, &source] {
        source.sortByLine();
        steps.warnings = source;
        steps.warnings.append(steps.script.warnings);
    };
    // A file that cannot be opened reads as an empty one, whose missing
    // output says so below; a reading that broke off ends the run here.
    if (!loaded.status.message().empty()) {
        steps.failures.push_back(loaded.status);
        return finish();
    }
    Menu& menu = steps.menu;
    menu = readMenu(loaded.document);
    source.append(checkSource(loaded.document, menu, path));
    if (besideSource) menu.settings.output = pathBeside(path, menu.settings.output);
    const Status usable = checkGeneratorSettings(menu.settings);
    if (!usable.ok()) {
        steps.failures.push_back(usable);
        // The line on standard error names what made the output missing.
        if (!loaded.status.ok())
            steps.failures.push_back(loaded.status);
        else if (menu.settings.output.empty() && looksLikeConsoleDump(path))
            steps.failures.push_back(Status::failure(
                "ERROR : " + shownOnTerminal(path) + " holds marker lines and naming instructions: it is a console "
                "dump, which a run reads as one only when its name ends in \"" + consoleDumpSuffix +
                "\": rename it (to " + shownOnTerminal(dumpName(path)) + ", say) to extract its points.\n"));
        else if (menu.settings.output.empty())
            steps.failures.push_back(Status::failure("", path,
                                                     "no \"output\" setting names the script file to write (a line "
                                                     "such as \"$ output = tele.cfg\")"));
        return finish();
    }
    steps.names = drawScriptNames(menu, toolkit);
    source.append(checkMenuTexts(menu, steps.names, path));
    steps.script = renderScript(menu, steps.names);
    const Status overwrite = refuseToOverwriteSource(steps.script, path);
    if (!overwrite.ok()) {
        steps.failures.push_back(overwrite);
        return finish();
    }
    source.append(checkScriptFiles(menu, steps.script, path));
    finish();
}

// Generates the script from the source file at `path`: its warnings, then
// its files committed, or its failures. Returns the exit status; fills
// `settings` for the closing steps.
int generate(const std::string& path, Toolkit& toolkit, GeneratorSettings& settings, Reporter& reporter,
             const Closing& closing) {
    SourceSteps steps;
    prepare(path, closing.fromDesktop, toolkit, steps);
    // A file read to its end names the output file its settings give.
    if (steps.loaded->status.message().empty())
        reporter.message("\nOutput file : " + shownOnTerminal(steps.menu.settings.output) + "\n");
    settings = steps.menu.settings;
    steps.warnings.print(reporter);
    for (const Status& failure : steps.failures) report(failure, reporter);
    if (!steps.failures.empty()) return 1;
    const Status committed = commitScript(steps.script, reporter);
    if (!committed.ok()) {
        report(committed, reporter);
        return 1;
    }
    if (reporter.quiet()) {
        std::string written;
        for (const ScriptFile& file : steps.script.files) written += (written.empty() ? "" : ", ") + shownOnTerminal(file.path);
        reporter.notice("Written: " + written + "\n");
    }
    if (settings.no_popup == 0 && closing.open) display(settings.output, reporter);
    if (closing.fromDesktop) nameInFull(settings.output, reporter);
    return 0;
}

// Fails when the source file of --into is no file to read and replace: a
// FIFO, a socket, a device or a folder (never opened: a FIFO would wait).
Status refuseSpecialSource(const std::string& path) {
    const FileTarget target = inspectTarget(path);
    if (target.kind == FileTarget::Kind::Missing || target.kind == FileTarget::Kind::Regular) return Status();
    return Status::failure("ERROR : The source file " + shownOnTerminal(path) + " is not a file that --into can " +
                               "edit: it stays as it was.\n",
                           path,
                           target.kind == FileTarget::Kind::Folder ? "Is a directory"
                                                                   : "Not a file (a FIFO, a socket or a device)");
}

// Fails when --into is given without --map: the error names the source's
// maps, so that the player can choose.
Status needMap(const CommandLine& line) {
    if (!line.map.empty()) return Status();
    const LoadedDocument loaded = loadDocument(line.into);
    std::string names;
    for (const std::string& name : mapNames(loaded.document)) names += (names.empty() ? "" : ", ") + shownOnTerminal(name);
    return Status::failure("ERROR : --into needs the map to put the points into: --map NAME. The maps of " +
                           shownOnTerminal(line.into) + ": " + (names.empty() ? std::string("none") : names) + ".\n");
}

// Puts `points` into the map of --map of the source file of --into, or with
// `check` says only what would change and whether it could be written.
// The source is read once, after the lock is taken, and the bytes read are
// the bytes edited. Returns the exit status.
int putIntoSource(const CommandLine& line, const std::vector<ExtractedPoint>& points, bool check, Reporter& reporter) {
    const std::string shownSource = shownOnTerminal(line.into);
    Status done = refuseSpecialSource(line.into);
    // One --into at a time on a source: the second reads what the first wrote.
    if (done.ok() && !check && !lockFolderOf(line.into, false)) {
        reporter.message("Waiting for another run that writes beside " + shownSource + "...\n");
        lockFolderOf(line.into, true);
    }
    std::string bytes;
    if (done.ok()) {
        const std::string reason = readWholeFile(line.into, bytes);
        if (!reason.empty()) done = cannotRead(line.into, reason);
    }
    const Document document = readDocument(done.ok() ? bytes : std::string());
    Insertion insertion;
    if (done.ok()) done = insertPoints(bytes, document, line.map, points, insertion);
    if (done.ok() && !check && points.empty()) {
        reporter.message("No point to put into " + shownSource + ": it stays as it was.\n");
        return 0;
    }
    const bool changes = !insertion.changes.empty();
    const FileTarget target = inspectTarget(line.into);
    if (done.ok() && changes && target.permissions >= 0 && (target.permissions & 0222) == 0)
        done = Status::failure("ERROR : The source file " + shownSource + " is read-only: it stays as it was.\n");
    if (done.ok() && changes) {
        AtomicFile file(line.into, true);
        done = file.open();
        if (check) {
            file.discard();  // only tried: the folder takes a new file
        } else {
            if (done.ok() && !file.write(insertion.text)) done = file.finish();
            if (done.ok()) done = file.finish();
            if (done.ok()) done = file.commit();
        }
        if (!done.ok()) done = done.withMessage("ERROR : Cannot write the source file " + shownSource + "\n");
    }
    if (!done.ok()) {
        report(done, reporter);
        return 1;
    }
    if (changes && target.otherNames)
        reporter.warning(line.into, 0, "this file has other names (hard links), and --into replaces this name only: "
                                       "the others keep the earlier source");
    std::string said = check ? "What --into would change in " + shownSource + ", map " + shownOnTerminal(line.map) +
                                   " (nothing is written):\n"
                             : "Into " + shownSource + ", map " + shownOnTerminal(line.map) + ":\n";
    for (const SourceChange& change : insertion.changes) {
        const std::string text = shownOnTerminal(change.text);
        switch (change.kind) {
            case SourceChange::Kind::Added: said += "  after line " + std::to_string(change.line) + ", added: " + text + "\n"; break;
            case SourceChange::Kind::Moved: said += "  line " + std::to_string(change.line) + ", moved: " + text + "\n"; break;
            case SourceChange::Kind::Map: said += "  after line " + std::to_string(change.line) + ", the map: " + text + "\n"; break;
            case SourceChange::Kind::Other: said += "  after line " + std::to_string(change.line) + ": " + text + "\n"; break;
        }
    }
    if (points.empty())
        said += "  nothing: the dump has no point\n";
    else if (!changes)
        said += "  nothing: every point is in the map already, at its place; the file is unchanged\n";
    if (insertion.mapAdded)
        said += "The map " + shownOnTerminal(line.map) + " is not in the list maps of " + shownSource +
                (check ? ": it would be added to it.\n" : ": it is added to it.\n");
    reporter.notice(said);
    return 0;
}

// Returns the path of the picture of `path`: beside it, its name's
// extension (or the end of a name without one, such as ".menu") ".svg".
std::string picturePath(const std::string& path) {
    const std::string::size_type start = lastPartStart(path);
    const std::string::size_type dot = path.rfind('.');
    return (dot == std::string::npos || dot <= start ? path : path.substr(0, dot)) + ".svg";
}

// Writes the picture of the points of the source file or console dump at
// `path` beside it, and opens it as `closing` allows. Returns the exit status.
int plot(const std::string& path, const Closing& closing, Reporter& reporter) {
    const std::string picture = picturePath(path);
    if (isSameFile(picture, path)) {
        reporter.message("ERROR : The picture would overwrite " + shownOnTerminal(path) + ".\n");
        return 1;
    }
    std::vector<PicturePanel> panels;
    if (isConsoleDump(path)) {
        std::ostream nowhere(nullptr);
        Reporter quiet(nowhere, reporter.err());
        const PointLineSink ignore = [](std::string_view) {};
        std::vector<ExtractedPoint> points;
        const Status read = extractConsoleDump(path, quiet, &ignore, &points);
        if (!read.ok()) {
            report(read, reporter);
            return 1;
        }
        PicturePanel& panel = panels.emplace_back();
        panel.title = path;
        for (const ExtractedPoint& point : points) {
            PicturePoint& drawn = panel.points.emplace_back();
            drawn.label = point.label;
            drawn.coordinates = point.coordinates;
            drawn.placed = readPosition(point.coordinates, drawn.position);
        }
    } else {
        const LoadedDocument loaded = loadDocument(path);
        if (!loaded.status.ok()) {
            report(loaded.status.message().empty() ? loaded.status.withMessage("ERROR : Cannot read " + shownOnTerminal(path) + "\n")
                                                   : loaded.status,
                   reporter);
            return 1;
        }
        panels = menuPanels(readMenu(loaded.document));
    }
    AtomicFile file(picture);
    Status written = file.open();
    if (written.ok() && !file.write(renderPicture(panels, "The points of " + path))) written = file.finish();
    if (written.ok()) written = file.finish();
    if (written.ok()) written = file.commit();
    if (!written.ok()) {
        report(written.withMessage("ERROR : Cannot write the picture " + shownOnTerminal(picture) + "\n"), reporter);
        return 1;
    }
    std::size_t points = 0;
    for (const PicturePanel& panel : panels) points += panel.points.size();
    reporter.message("Picture of " + std::to_string(panels.size()) + (panels.size() == 1 ? " panel, " : " panels, ") +
                     std::to_string(points) + (points == 1 ? " point" : " points") + ": " + shownOnTerminal(picture) + "\n");
    if (closing.open) display(picture, reporter);
    return 0;
}

// Runs on the one file at `path`: extracts a console dump (and puts its
// points into a source with --into), or generates the script of a source
// file, whose settings it leaves in `settings`. Returns the exit status.
int runOne(const std::string& path, const CommandLine& line, Toolkit& toolkit, GeneratorSettings& settings,
           const Closing& closing, Reporter& reporter) {
    if (!isConsoleDump(path)) return generate(path, toolkit, settings, reporter, closing);
    reporter.message("\nThe input file is a condump... Extracting teleport marker points...\n");
    // The points are kept only to be put into a source: a dump of any size is extracted in constant memory.
    std::vector<ExtractedPoint> points;
    const Status extracted = extractConsoleDump(path, reporter, nullptr, line.into.empty() ? nullptr : &points);
    if (extracted.ok() && closing.open && desktopShellAvailable())
        openInDesktopShell(extractFilePath(path));
    else if (!extracted.ok())
        report(extracted, reporter);
    reporter.message("Terminating condump extraction process...\n\n");
    if (extracted.ok() && closing.fromDesktop) nameInFull(extractFilePath(path), reporter);
    if (extracted.ok() && reporter.quiet()) reporter.notice("Written: " + shownOnTerminal(extractFilePath(path)) + "\n");
    if (!extracted.ok()) return 1;
    return line.into.empty() ? 0 : putIntoSource(line, points, false, reporter);
}

// Returns `text` in double quotes as a terminal may show it.
std::string quotedText(const std::string& text) { return "\"" + shownOnTerminal(text) + "\""; }

// Returns the warnings of a check again in short, for the end of its
// listing: their count and where they are; nothing when there are none.
std::string warningsInShort(const Warnings& warnings) {
    if (warnings.count() == 0) return std::string();
    std::string places;
    constexpr std::size_t shown = 20;
    for (std::size_t i = 0; i < warnings.kept().size() && i < shown; ++i) {
        const Warning& warning = warnings.kept()[i];
        places += (i == 0 ? "" : ", ") + shownOnTerminal(warning.path) +
                  (warning.line == 0 ? std::string() : ":" + std::to_string(warning.line));
    }
    if (warnings.count() > shown) places += ", ...";
    return "Warnings, on standard error above: " + std::to_string(warnings.count()) + " (" + places + ")\n";
}

// The most differences from the menu a check names; the count says the rest.
constexpr std::size_t shownDifferences = 20;

// Writes the count line of a check and returns its exit status: 1 after an
// error, 2 after a warning, else 0.
int countLine(std::size_t warnings, std::size_t errors, Reporter& reporter) {
    reporter.message(std::to_string(warnings) + (warnings == 1 ? " warning, " : " warnings, ") + std::to_string(errors) +
                     (errors == 1 ? " error\n" : " errors\n"));
    if (errors > 0) return 1;
    return warnings == 0 ? 0 : 2;
}

// Shows the failures of a check: their messages on standard output, each
// ending its line, their reasons on standard error.
void reportChecked(const std::vector<Status>& failures, Reporter& reporter) {
    std::string text;
    for (const Status& failure : failures) text += failure.message();
    if (!text.empty() && text.back() != '\n') text += '\n';
    reporter.message(text);
    for (const Status& failure : failures)
        if (!failure.reason().empty()) reporter.error(failure.path(), failure.reason());
}

// Checks the source file `path`: takes it through the steps as a run
// would, tries its targets, writes nothing, runs the script in the model of
// the game's console and compares what it shows with the menu of the
// source file. `earlier` counts the warnings already given about the
// command line. Returns the exit status.
int checkSourceFile(const std::string& path, std::size_t earlier, Reporter& reporter) {
    Toolkit toolkit;
    SourceSteps steps;
    prepare(path, false, toolkit, steps);
    std::vector<bool> replaces;
    if (steps.failures.empty()) {
        const Status tried = tryScriptFiles(steps.script, replaces);
        if (!tried.ok()) steps.failures.push_back(tried);
    }
    steps.warnings.print(reporter);
    const std::size_t warnings = earlier + steps.warnings.count();
    if (!steps.failures.empty()) {
        reportChecked(steps.failures, reporter);
        return countLine(warnings, 1, reporter);
    }
    const Menu& menu = steps.menu;
    const MenuInGame game = playMenu(expectedMenu(menu), steps.script.files, menu.settings);
    // The menu listing first; then, where the eye lands, the warnings again
    // in short, the errors and the count.
    std::string summary = checkSummary(menu.settings, steps.script.files, replaces,
                                       consoleVariableCount(menu, steps.names), game.shown, standardOutputShowsColours());
    summary += warningsInShort(steps.warnings);
    // A key that binds nothing makes every step that needs it fail: named
    // once, as the cause.
    std::vector<std::string> causes;
    for (std::size_t i = 0; i < settingFields.size(); ++i) {
        if (!isKeySetting(settingFields[i])) continue;
        const std::string& key = menu.settings.*settingFields[i].text;
        if (!key.empty() && keyOf(keyNameForBind(key)).empty())
            causes.push_back("The key " + quotedText(key) + " of " + settingFields[i].key + " binds nothing in the game, so " +
                             std::to_string(game.differences.size()) + " steps of the menu fail" + keySuggestion(key));
    }
    const std::vector<std::string>& errors = causes.empty() ? game.differences : causes;
    for (std::size_t i = 0; i < errors.size() && i < shownDifferences; ++i) summary += "ERROR : " + errors[i] + "\n";
    if (errors.size() > shownDifferences)
        summary += "ERROR : and " + std::to_string(errors.size() - shownDifferences) +
                   " more steps where the game differs from the menu\n";
    reporter.message(summary);
    return countLine(warnings, errors.size(), reporter);
}

// Checks the console dump `path`: lists the points a run would extract,
// and with --into in `line` what putting them into the source would change.
int checkConsoleDump(const std::string& path, std::size_t earlier, const CommandLine& line, Reporter& reporter) {
    // The scan's progress messages are a run's, not a check's.
    std::ostream nowhere(nullptr);
    Reporter quiet(nowhere, reporter.err());
    const bool colours = standardOutputShowsColours();
    // The points are shown as the scan finds them: a dump of any size is
    // checked in the memory of one line.
    reporter.message("A console dump, whose points a run extracts into " +
                     shownOnTerminal(fullPath(extractFilePath(path))) + ":\n");
    std::size_t points = 0;
    const PointLineSink show = [&](std::string_view line) {
        ++points;
        reporter.progress("  " + shownText(std::string(pointLineText(line)), colours) + "\n");
    };
    std::vector<ExtractedPoint> extractedPoints;
    const Status extracted = extractConsoleDump(path, quiet, &show, line.into.empty() ? nullptr : &extractedPoints);
    const std::size_t warnings = earlier + quiet.warningCount();
    if (extracted.ok()) {
        reporter.message(std::to_string(points) + " points\n");
        const int into = line.into.empty() ? 0 : putIntoSource(line, extractedPoints, true, reporter);
        return countLine(warnings, into == 0 ? 0 : 1, reporter);
    }
    reportChecked({extracted}, reporter);
    return countLine(warnings, 1, reporter);
}

}  // namespace

bool isConsoleDump(const std::string& path) {
    return path.size() >= consoleDumpSuffix.size() &&
           path.compare(path.size() - consoleDumpSuffix.size(), consoleDumpSuffix.size(), consoleDumpSuffix) == 0;
}

namespace {

int runAll(const std::vector<std::string>& arguments, Reporter& reporter);

}  // namespace

int runTelvorin(const std::vector<std::string>& arguments) {
    surviveClosedOutput();
    cleanUpOnInterrupt();
    // Into a pipe or a file, the thousands of progress messages of a large
    // run go out in a few large writes; the console still flushes wherever
    // the order of the output needs it.
    static char outputBuffer[1 << 16];
    if (!standardOutputIsTerminal()) std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    Reporter reporter(std::cout, std::cerr, standardOutputIsTerminal());
    int status = runAll(arguments, reporter);
    // What a file or a pipe did not receive is a failure too, in every mode;
    // a console window shows what it can, and one that goes away ends the run.
    const std::string lost = reporter.outputFailure();
    if (!lost.empty() && !standardOutputIsTerminal()) {
        reporter.error("standard output", lost);
        status = 1;
    }
    return status;
}

namespace {

int runAll(const std::vector<std::string>& arguments, Reporter& reporter) {
    const CommandLine line = parseCommandLine(arguments);
    if (line.quiet) reporter.beQuiet();
    if (!line.unknownOption.empty()) {
        reporter.message("ERROR : unknown option " + shownOnTerminal(line.unknownOption) + "\n\n" + usageText);
        return 1;
    }
    if (line.help) {
        reporter.message(usageText);
        return 0;
    }
    if (line.version) {
        reporter.message(std::string("telvorin ") + TELVORIN_VERSION + "\n");
        return 0;
    }
    if (!line.missingValue.empty()) {
        reporter.message("ERROR : " + line.missingValue + " needs a value after it\n\n" + usageText);
        return 1;
    }
    if (!line.map.empty() && line.into.empty()) {
        reporter.message("ERROR : --map names the map of the source file --into puts a dump's points into: give "
                         "--into too.\n");
        return 1;
    }
    if (!line.into.empty()) {
        if (line.files.empty() || !isConsoleDump(line.files[0])) {
            reporter.message("ERROR : --into puts the points of a console dump (a file whose name ends in \"" +
                             consoleDumpSuffix + "\") into a source file: name the dump before it.\n");
            return 1;
        }
        Status mapped = refuseSpecialSource(line.into);
        if (mapped.ok()) mapped = needMap(line);
        // Refused before anything is written; the source's line-break sign is asked of it later.
        if (mapped.ok()) mapped = checkMapName(line.map, std::string());
        if (!mapped.ok()) {
            report(mapped, reporter);
            return 1;
        }
    }
    if (line.plot) {
        if (line.files.empty()) {
            reporter.message("ERROR : --plot needs the name of the file to picture.\n");
            return 1;
        }
        Closing closing;
        closing.open = !line.noOpen;
        return plot(line.files[0], closing, reporter);
    }
    if (line.check) {
        if (line.files.empty()) {
            reporter.message("ERROR : --check needs the name of the file to check.\n");
            return 1;
        }
        for (std::size_t i = 1; i < line.files.size(); ++i)
            reporter.warning(line.files[i], 0, "this file is ignored: a check reads one file, " + line.files[0]);
        const std::size_t ignored = line.files.size() - 1;
        return isConsoleDump(line.files[0]) ? checkConsoleDump(line.files[0], ignored, line, reporter)
                                            : checkSourceFile(line.files[0], ignored, reporter);
    }
    Closing closing;
    closing.open = !line.noOpen;
    closing.pause = !line.noPause;
    closing.fromDesktop = startedByDesktop();
    // A run that must not wait for anyone never asks for a file either.
    if (line.files.empty() && line.noPause && line.noOpen) {
        reporter.notice("ERROR : --batch needs the names of the files to read: it asks for none.\n");
        return 1;
    }
    Toolkit toolkit;
    setConsoleColours();
    writeCredits(reporter);
    std::vector<std::string> paths = line.files;
    if (paths.empty()) paths.push_back(promptForPath(reporter));
    // Each file in turn; the status is the worst, and a failure does not stop the next.
    int status = 0;
    bool pause = false;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        if (!line.files.empty()) reporter.message("\nInput : " + shownOnTerminal(path) + "\n");
        if (paths.size() > 1)
            reporter.message("File " + std::to_string(i + 1) + " of " + std::to_string(paths.size()) + "\n");
        GeneratorSettings settings;
        const int one = runOne(path, line, toolkit, settings, closing, reporter);
        status = std::max(status, one);
        pause |= settings.terminate == 0;
    }
    reporter.message("Terminating program\n");
    // Another run may write where this one wrote while it waits for a key.
    unlockFolder();
    if (pause && closing.pause) pauseConsole(reporter);
    return status;
}

}  // namespace
