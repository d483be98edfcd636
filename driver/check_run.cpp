// A check: what a run would do with a file, shown and compared with the
// game, and nothing written.
#include <iostream>

#include "check/check_summary.h"
#include "check/expected_menu.h"
#include "check/menu_in_game.h"
#include "console/console_text.h"
#include "console/key_names.h"
#include "driver/command_line.h"
#include "driver/modes.h"
#include "driver/source_steps.h"
#include "extractor/extract_file.h"
#include "generator/script_files.h"
#include "generator/settings.h"
#include "generator/source_checks.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/terminal.h"
#include "toolkit/report.h"
#include "toolkit/toolkit.h"

namespace {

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
        reporter.error(failure.path().empty() ? std::string("telvorin") : failure.path(), failure.line(),
                       failure.errorText());
}

// Checks the source file `path`: takes it through the steps as a run
// would, tries its targets, writes nothing, runs the script in the model of
// the game's console and compares what it shows with the menu of the
// source file. `earlier` counts the warnings already given about the
// command line. Returns the exit status.
int checkSourceFile(const std::string& path, std::size_t earlier, Reporter& reporter, std::size_t& moreErrors) {
    Toolkit toolkit;
    SourceSteps steps;
    prepareSource(path, false, toolkit, steps);
    std::vector<bool> replaces;
    if (steps.failures.empty()) {
        const Status tried = tryScriptFiles(steps.script, replaces);
        if (!tried.ok()) steps.failures.push_back(tried.path().empty() ? tried.at(path) : tried);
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
        if (!key.empty() && keyBoundBy(key).empty())
            causes.push_back("The key " + quotedText(key) + " of " + settingFields[i].key + " binds nothing in the game, so " +
                             std::to_string(game.differences.size()) + " steps of the menu fail" + keySuggestion(key));
    }
    const std::vector<std::string>& errors = causes.empty() ? game.differences : causes;
    for (std::size_t i = 0; i < errors.size() && i < shownDifferences; ++i) summary += "ERROR : " + errors[i] + "\n";
    if (errors.size() > shownDifferences)
        summary += "ERROR : and " + std::to_string(errors.size() - shownDifferences) +
                   " more steps where the game differs from the menu\n";
    reporter.message(summary);
    // Each shown on standard error too, where the summary counts them.
    for (std::size_t i = 0; i < errors.size() && i < shownDifferences; ++i) reporter.error(path, errors[i]);
    if (errors.size() > shownDifferences) moreErrors += errors.size() - shownDifferences;
    return countLine(warnings, errors.size(), reporter);
}

// Checks the console dump `path`: lists the points a run would extract,
// and with --into in `line` what putting them into the source would change.
int checkConsoleDump(const std::string& path, std::size_t earlier, const CommandLine& line, Reporter& reporter) {
    // The scan's progress messages are a run's, not a check's: a check does not say them.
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
    const std::size_t atStart = reporter.warningCount();
    const Status extracted = extractConsoleDump(path, reporter, &show, line.into.empty() ? nullptr : &extractedPoints);
    const std::size_t warnings = earlier + reporter.warningCount() - atStart;
    if (extracted.ok()) {
        reporter.message(std::to_string(points) + " points\n");
        const int into = line.into.empty() ? 0 : putIntoSource(line, extractedPoints, true, reporter, nullptr);
        return countLine(warnings, into == 0 ? 0 : 1, reporter);
    }
    reportChecked({extracted.path().empty() ? extracted.at(path) : extracted}, reporter);
    return countLine(warnings, 1, reporter);
}

}  // namespace

int checkFile(const std::string& path, std::size_t earlier, ModeContext& context) {
    return isConsoleDump(path) ? checkConsoleDump(path, earlier, context.line, context.reporter)
                               : checkSourceFile(path, earlier, context.reporter, context.summary.moreErrors);
}
