// The course of one run: the start, the choice of mode for each file, and
// the closing steps (the summary, the display, the pause).
#include "driver/run.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "driver/command_line.h"
#include "driver/dump_run.h"
#include "driver/modes.h"
#include "driver/usage.h"
#include "extractor/into_source.h"
#include "generator/credits.h"
#include "menu/settings.h"
#include "platform/file_system.h"
#include "platform/interrupt.h"
#include "platform/terminal.h"
#include "toolkit/report.h"
#include "toolkit/toolkit.h"
#include "toolkit/random.h"

namespace {

void writeCredits(Reporter& reporter) {
    reporter.message(runCredits);
}

std::string promptForPath(Reporter& reporter) {
    reporter.out() << "Enter source file : ";
    reporter.flush();
    return promptedPath(std::cin);  // at the end of input the path stays empty
}

void pauseConsole(Reporter& reporter) {
    reporter.message("\n");
    reporter.message("\n");
    pauseForKey();
}

// Returns the lines of the summary that say how many `count` findings
// there are (`why` after the count when not
// empty) and the first `lines` of them.
std::string counted(std::size_t count, const char* what, const std::string& why, const std::vector<std::string>& lines) {
    std::string text = "  " + countOf(count, what);
    if (count == 0) return text + "\n";
    text += why + ":\n";
    for (const std::string& line : lines) text += "    " + line + "\n";
    if (count > lines.size()) text += "    and " + std::to_string(count - lines.size()) + " more\n";
    return text;
}

// The block that closes every mode on standard error, after everything
// else: what was written, what to type in the game, and the warnings and
// errors each by its own line, so that the last screen of a window holds
// them. Quiet or not.

// The summary's line of the file `file`, a call of several files read by
// `mode`: what became of it.
std::string verdictLine(const FileVerdict& file, const Mode& mode) {
    std::string line = "  " + shownOnTerminal(file.path) + ": ";
    if (!file.skipped.empty()) return line + "skipped: " + file.skipped + "\n";
    if (file.status == 1 || file.errors > 0)
        return line + mode.undone + (file.errors > 0 ? ", " + countOf(file.errors, "error") : std::string()) + "\n";
    return line + mode.done + (file.warnings > 0 ? ", with " + countOf(file.warnings, "warning") : std::string()) + "\n";
}

void writeSummary(const Summary& summary, const Mode& mode, Reporter& reporter) {
    std::string text = "\nSummary:\n";
    // Of several files, what became of each; of one, the script an error kept as it was.
    if (summary.files.size() > 1) {
        for (const FileVerdict& file : summary.files) text += verdictLine(file, mode);
    } else {
        for (const FileVerdict& file : summary.files)
            for (const std::string& output : file.outputs)
                text += "  not written, because of " + countOf(file.errors, "error") + ": " + shownOnTerminal(output) +
                        " stays as it was\n";
    }
    // Each once, however many files of the call wrote it.
    const auto once = [](const std::vector<std::string>& lines) {
        std::vector<std::string> unique;
        for (const std::string& line : lines)
            if (std::find(unique.begin(), unique.end(), line) == unique.end()) unique.push_back(line);
        return unique;
    };
    for (const std::string& file : once(summary.written)) text += "  written: " + shownOnTerminal(file) + "\n";
    for (const std::string& command : once(summary.commands))
        text += "  in the game's console, type: " + shownOnTerminal(command) + "\n";
    text += counted(reporter.warningCount(), "warning", std::string(), reporter.warningLines());
    text += counted(reporter.errorCount(), "error", std::string(), reporter.errorLines());
    reporter.flush();
    reporter.err() << text << std::flush;
}

// Ends the call: what standard output or standard error did not take is
// an error too, then the summary (but after a question for the usage or
// the version). Marks the summary said.
void closeCall(const CommandLine& line, Summary& summary, Reporter& reporter, int& status) {
    // What a file or a pipe did not receive is a failure too, in every mode;
    // a console window shows what it can, and one that goes away ends the run.
    const std::string lost = reporter.outputFailure();
    if (!lost.empty() && !standardOutputIsTerminal()) {
        reporter.found(Finding{FindingId::StandardOutputLost, std::string(), 0, {}, lost});
        status = 1;
    }
    if (!(status == 0 && (line.help || line.version))) writeSummary(summary, modeOf(line), reporter);
    summary.said = true;
    // Nothing can say that standard error took nothing: the status does,
    // where it is a file or a pipe, as for standard output.
    if ((!reporter.errorsReached() || !reporter.err()) && !standardErrorIsTerminal()) status = 1;
}

int runAll(const CommandLine& line, Reporter& reporter, Summary& summary) {
    const Status usage = usageError(line);
    if (!usage.ok()) {
        reporter.found(usage.finding());
        return 1;
    }
    if (line.help) {
        reporter.message(usageText());
        return 0;
    }
    if (line.version) {
        reporter.message(std::string("telvorin ") + TELVORIN_VERSION + "\n");
        return 0;
    }
    if (!line.into.empty()) {
        // A follow finds its map in the game's log when --map names none.
        const Status into = refuseInto(intoRequest(line, checking(line)), !line.follow.empty());
        if (!into.ok()) {
            reporter.found(into.finding());
            return 1;
        }
    }
    RandomSource random;
    ModeContext context{line, reporter, Closing(), summary, random, {}, false};
    context.closing.open = !line.noOpen;
    const Mode& mode = modeOf(line);
    // A mode that reads a file of its own (--follow its log); in a window of
    // its own, it ends on its summary and waits for a key, as a run does.
    if (mode.call != nullptr) {
        int status = mode.call(context);
        if (mode.ending == Ending::SummaryThenPause && startedByDesktop() && !line.noPause) {
            closeCall(line, summary, reporter, status);
            pauseConsole(reporter);
        }
        return status;
    }
    // A run says what it does on its console, and ends as a window does.
    const bool transcript = mode.ending == Ending::Transcript;
    if (transcript) {
        context.closing.pause = !line.noPause;
        context.closing.fromDesktop = startedByDesktop();
        setConsoleColours();
        setConsoleTitle();
        writeCredits(reporter);
    }
    std::vector<std::string> paths = line.files;
    int status = 0;
    if (paths.empty()) {
        const std::string prompted = promptForPath(reporter);
        if (prompted.empty()) {
            reporter.message("\n");  // after the prompt's line
            showFailure(Status::failure(FindingId::NoFileNamed), std::string(), reporter);
            status = 1;
        } else {
            paths.push_back(prompted);
        }
    }
    // Each file in turn; the status is the worst by meaning, and a failure
    // does not stop the next.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        if (transcript && !line.files.empty()) reporter.message("\nInput : " + shownOnTerminal(path) + "\n");
        if (paths.size() > 1) {
            if (!transcript) reporter.message(std::string(i == 0 ? "" : "\n") + "Input : " + shownOnTerminal(path) + "\n");
            reporter.message("File " + std::to_string(i + 1) + " of " + std::to_string(paths.size()) + "\n");
        }
        const std::size_t warnings = reporter.warningCount(), errors = reporter.errorCount();
        summary.files.push_back(FileVerdict{path, 0, 0, 0, {}, {}});
        const int fileStatus = runMode(mode, path, context);
        FileVerdict& verdict = summary.files.back();
        verdict.status = fileStatus;
        verdict.warnings = reporter.warningCount() - warnings;
        verdict.errors = reporter.errorCount() - errors;
        status = worseStatus(status, fileStatus);
    }
    if (!transcript) return status;
    reporter.message("Terminating program\n");
    if ((context.pauseAsked || paths.empty()) && context.closing.pause) {
        // What the window shows last before the key: the summary.
        closeCall(line, summary, reporter, status);
        pauseConsole(reporter);
    }
    return status;
}

}  // namespace

int runTelvorin(const std::vector<std::string>& arguments) {
    surviveClosedOutput();
    cleanUpOnInterrupt();
    // Into a pipe or a file, the reporter gathers the thousands of progress
    // messages of a large run and hands them on in large writes, which the
    // stream passes to the system as they are; it flushes wherever the order
    // of the output needs it.
    Reporter reporter(std::cout, std::cerr, standardOutputIsTerminal());
    const CommandLine line = parseCommandLine(arguments);
    if (line.quiet) reporter.beQuiet();
    Summary summary;
    int status = runAll(line, reporter, summary);
    if (!summary.said) closeCall(line, summary, reporter, status);
    return status;
}
