#include "driver/check_run.h"

#include "check/check_summary.h"
#include "check/expected_menu.h"
#include "check/menu_in_game.h"
#include "console/colour_codes.h"
#include "driver/command_line.h"
#include "driver/dump_run.h"
#include "driver/modes.h"
#include "driver/source_steps.h"
#include "extractor/extract_file.h"
#include "extractor/into_source.h"
#include "generator/script_files.h"
#include "menu/settings.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/terminal.h"
#include "toolkit/report.h"
#include "toolkit/toolkit.h"

namespace {

// Returns the warnings of a check again in short, for the end of its
// listing: their count and where they are; nothing when there are none.
std::string warningsInShort(const Findings& findings) {
    std::size_t count = 0;
    std::string places;
    constexpr std::size_t shown = 20;
    for (const Finding& finding : findings.kept()) {
        if (finding.severity() != Severity::Warning) continue;
        if (count < shown)
            places += (count == 0 ? "" : ", ") + shownOnTerminal(finding.path) +
                      (finding.line == 0 ? std::string() : ":" + std::to_string(finding.line));
        ++count;
    }
    count += findings.count() - findings.kept().size();
    if (count == 0) return std::string();
    if (count > shown) places += ", ...";
    return "Warnings, on standard error above: " + std::to_string(count) + " (" + places + ")\n";
}

// The most differences from the menu a check names; the count says the rest.
constexpr std::size_t shownDifferences = 20;

}  // namespace

int countLine(std::size_t warnings, std::size_t errors, Reporter& reporter) {
    reporter.message(countOf(warnings, "warning") + ", " + countOf(errors, "error") + "\n");
    if (errors > 0) return 1;
    return warnings == 0 ? 0 : 2;
}

int checkSource(const std::string& path, ModeContext& context) {
    Reporter& reporter = context.reporter;
    SourceSteps steps;
    prepareSource(path, std::string(), context.random, steps);
    if (passedOver(steps, context)) return countLine(1, 0, reporter);
    std::vector<bool> replaces;
    if (steps.failures.empty()) {
        const Status tried = tryScriptFiles(steps.script, replaces);
        if (!tried.ok()) steps.failures.push_back(tried);
    }
    steps.findings.show(reporter);
    std::size_t warnings = steps.findings.count() - steps.findings.errorCount();
    if (!steps.failures.empty()) {
        // Each console line ends its own line in a listing: the first only.
        for (std::size_t i = 0; i < steps.failures.size(); ++i) {
            Finding finding = steps.failures[i].finding();
            if (finding.path.empty()) finding.path = path;
            if (i == 0 && findingRow(finding.id).console != nullptr) reporter.message(errorListingLine(finding));
            reporter.found(finding, 0, false);
        }
        return countLine(warnings, steps.failures.size() + steps.findings.errorCount(), reporter);
    }
    const Menu& menu = steps.menu;
    const DocumentEntry* output = menu.settings.entryOf(&GeneratorSettings::output);
    warnings += noteOutput(fullPath(steps.script.files.front().path), path, output == nullptr ? 0 : output->line, context);
    const MenuInGame game = playMenu(expectedMenu(menu), steps.script.files, menu.settings);
    // The menu listing first; then, where the eye lands, the warnings again
    // in short, the errors and the count.
    std::string listing = checkSummary(menu.settings, steps.script.files, replaces,
                                       consoleVariableCount(menu, steps.names), game.shown, standardOutputShowsColours());
    listing += warningsInShort(steps.findings);
    bool keyBindsNothing = false;
    for (const Finding& finding : steps.findings.kept()) {
        if (finding.severity() != Severity::Error) continue;
        listing += errorListingLine(finding);
        keyBindsNothing |= finding.id == FindingId::UnknownKey;
    }
    std::size_t errors = steps.findings.errorCount();
    // A key that binds nothing makes every step that needs it fail: the
    // key is named, as the cause, and the steps only counted.
    if (keyBindsNothing && !game.differences.empty()) {
        listing += "So " + std::to_string(game.differences.size()) + " steps of the menu fail in the game.\n";
        reporter.message(listing);
        return countLine(warnings, errors, reporter);
    }
    std::vector<Finding> differences;
    for (std::size_t i = 0; i < game.differences.size() && i < shownDifferences; ++i) {
        differences.push_back(game.differences[i]);
        differences.back().path = path;
        listing += errorListingLine(differences.back());
    }
    const std::size_t more = game.differences.size() - differences.size();
    if (more > 0)
        listing += errorListingLine(Finding{FindingId::MoreStepsDiffer, path, 0, {std::to_string(more)}, {}});
    reporter.message(listing);
    // Each shown on standard error too, where the summary counts them.
    for (const Finding& difference : differences) reporter.found(difference, 0, false);  // in the listing already
    reporter.countUnshown(more);
    return countLine(warnings, errors + game.differences.size(), reporter);
}

int checkDump(const std::string& path, ModeContext& context) {
    Reporter& reporter = context.reporter;
    const CommandLine& line = context.line;
    // The scan's progress messages are a run's, not a check's: a check does not say them.
    const bool colours = standardOutputShowsColours();
    // The points are shown as the scan finds them: a dump of any size is
    // checked in the memory of one line.
    reporter.message("A console dump, whose points a run extracts into " +
                     shownOnTerminal(fullPath(extractFilePath(path))) + ":\n");
    std::size_t points = 0;
    const PointLineSink show = [&](std::string_view line) {
        ++points;
        reporter.progress("  " + shownInColour(std::string(pointLineText(line)), colours, ColourCodes::Written) + "\n");
    };
    std::vector<ExtractedPoint> extractedPoints;
    const std::size_t atStart = reporter.warningCount();
    const Status extracted = extractConsoleDump(path, reporter, &show, line.into.empty() ? nullptr : &extractedPoints);
    if (extracted.ok()) {
        reporter.message(countOf(points, "point") + "\n");
        const int into = line.into.empty() ? 0 : putDumpInto(extractedPoints, true, context);
        return countLine(reporter.warningCount() - atStart, into == 0 ? 0 : 1, reporter);
    }
    showFailure(extracted, path, reporter);
    return countLine(reporter.warningCount() - atStart, 1, reporter);
}
