#include "driver/modes.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/terminal.h"
#include "toolkit/report.h"

void reportFailure(const Status& failure, Reporter& reporter) {
    if (!failure.message().empty()) reporter.message(failure.message());
    reporter.error(failure.path().empty() ? std::string("telvorin") : failure.path(), failure.line(),
                   failure.errorText());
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

std::string quotedText(const std::string& text) { return "\"" + shownOnTerminal(text) + "\""; }

bool isConsoleDump(const std::string& path) {
    return path.size() >= consoleDumpSuffix.size() &&
           path.compare(path.size() - consoleDumpSuffix.size(), consoleDumpSuffix.size(), consoleDumpSuffix) == 0;
}
