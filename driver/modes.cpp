#include "driver/modes.h"

#include <algorithm>

#include "driver/check_run.h"
#include "driver/command_line.h"
#include "driver/dump_run.h"
#include "driver/follow_run.h"
#include "driver/picture_run.h"
#include "driver/source_run.h"
#include "driver/try_run.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/terminal.h"
#include "toolkit/report.h"

const std::vector<Mode>& modes() {
    static const std::vector<Mode> table = {
        // --follow first: with --check, it says what it would do.
        {"--follow", "--follow", "follow", "followed", "followed", takesInto | takesFromStart, false, false, nullptr, nullptr,
         follow},
        {"--check", "--check", "check", "would be written", "would not be written", takesInto, true, false, checkSource,
         checkDump, nullptr},
        {"--plot", "--plot", "picture", "drawn", "not drawn", 0, true, false, plotSource, plotDump, nullptr},
        {"--try", "--try", "play", "played", "not played", takesKeys, false, false, trySource, nullptr, nullptr},
        {nullptr, "a run", "read", "written", "not written", takesInto, true, true, runSource, runDump, nullptr},
    };
    return table;
}

namespace {

bool chooses(const Mode& mode, const CommandLine& line) {
    if (mode.option == nullptr) return false;
    const std::string option = mode.option;
    return (option == "--check" && line.check) || (option == "--plot" && line.plot) || (option == "--try" && line.tryMenu) ||
           (option == "--follow" && !line.follow.empty());
}

}  // namespace

std::vector<const Mode*> modesGiven(const CommandLine& line) {
    std::vector<const Mode*> given;
    for (const Mode& mode : modes())
        // --check with --follow is no mode of its own: the follow writes nothing.
        if (chooses(mode, line) && !(mode.source == checkSource && !line.follow.empty())) given.push_back(&mode);
    return given;
}

const Mode& modeOf(const CommandLine& line) {
    const std::vector<const Mode*> given = modesGiven(line);
    return given.empty() ? modes().back() : *given.front();
}

int worseStatus(int a, int b) {
    if (a == 1 || b == 1) return 1;
    return std::max(a, b);
}

void Summary::wrote(const std::string& path) {
    if (std::find(written.begin(), written.end(), path) == written.end()) written.push_back(path);
}

bool isConsoleDump(const std::string& path) {
    return path.size() >= consoleDumpSuffix.size() &&
           path.compare(path.size() - consoleDumpSuffix.size(), consoleDumpSuffix.size(), consoleDumpSuffix) == 0;
}

int runMode(const Mode& mode, const std::string& path, ModeContext& context) {
    // Every mode reads a source file; not every mode a dump.
    const auto run = isConsoleDump(path) ? mode.dump : mode.source;
    if (run != nullptr) return run(path, context);
    showFailure(Status::failure(FindingId::ModeReadsNoDump, {mode.shown}), path, context.reporter);
    return 1;
}

void showFailure(const Status& failure, const std::string& path, Reporter& reporter) {
    Finding finding = failure.finding();
    if (finding.path.empty()) finding.path = path;
    reporter.found(finding);
}

void display(const std::string& path, Reporter& reporter) {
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
    const auto [earlier, fresh] = context.outputs.emplace(output, path);
    if (fresh || earlier->second == path) return false;
    context.reporter.found(Finding{FindingId::SameOutputTwice, path, line, {earlier->second, output}, {}, true});
    earlier->second = path;
    return true;
}
