// The course of one run: the start, the choice of mode for each file, and
// the closing steps (the summary, the display, the pause).
#include "driver/run.h"

#include <cstdio>
#include <iostream>

#include "driver/command_line.h"
#include "driver/modes.h"
#include "driver/usage.h"
#include "generator/credits.h"
#include "generator/settings.h"
#include "platform/file_system.h"
#include "platform/interrupt.h"
#include "platform/terminal.h"
#include "toolkit/report.h"
#include "toolkit/toolkit.h"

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

void pauseConsole(Reporter& reporter) {
    reporter.message("\n");
    reporter.message("\n");
    pauseForKey();
}

// The block that closes every mode on standard error, after everything
// else: what was written, what to type in the game, and the warnings and
// errors by their places. Quiet or not.
void writeSummary(const Summary& summary, Reporter& reporter) {
    std::string text = "\nSummary:\n";
    for (const std::string& file : summary.written) text += "  written: " + shownOnTerminal(file) + "\n";
    for (const std::string& command : summary.commands)
        text += "  in the game's console, type: " + shownOnTerminal(command) + "\n";
    const auto counted = [&text](std::size_t count, const char* one, const char* many,
                                 const std::vector<std::string>& places) {
        text += "  " + std::to_string(count) + (count == 1 ? one : many);
        for (std::size_t i = 0; i < places.size(); ++i) text += (i == 0 ? ": " : ", ") + shownOnTerminal(places[i]);
        if (count > places.size()) text += ", and " + std::to_string(count - places.size()) + " more";
        text += "\n";
    };
    counted(reporter.warningCount(), " warning", " warnings", reporter.warningPlaces());
    counted(reporter.errorCount() + summary.moreErrors, " error", " errors", reporter.errorPlaces());
    reporter.flush();
    reporter.err() << text << std::flush;
}

// Ends the call: what standard output did not take is an error too, then
// the summary (but after a question for the usage or the version). Marks
// the summary said.
void closeCall(const CommandLine& line, Summary& summary, Reporter& reporter, int& status) {
    // What a file or a pipe did not receive is a failure too, in every mode;
    // a console window shows what it can, and one that goes away ends the run.
    const std::string lost = reporter.outputFailure();
    if (!lost.empty() && !standardOutputIsTerminal()) {
        reporter.error("standard output", lost);
        status = 1;
    }
    if (!(status == 0 && (line.help || line.version))) writeSummary(summary, reporter);
    summary.said = true;
}

// One mode for each kind of call: what it runs on each file.
enum class Mode { Check, Picture, Try, Run };

Mode modeOf(const CommandLine& line) {
    if (line.check) return Mode::Check;
    if (line.tryMenu) return Mode::Try;
    if (line.plot) return Mode::Picture;
    return Mode::Run;
}

int runAll(const CommandLine& line, Reporter& reporter, Summary& summary) {
    const Status usage = usageError(line);
    if (!usage.ok()) {
        reportFailure(usage, reporter);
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
    if (!line.into.empty()) {
        const Status into = checkInto(line);
        if (!into.ok()) {
            reportFailure(into, reporter);
            return 1;
        }
    }
    Toolkit toolkit;
    ModeContext context{line, reporter, Closing(), summary, toolkit};
    context.closing.open = !line.noOpen;
    const Mode mode = modeOf(line);
    if (mode == Mode::Check) {
        // A check reads one file.
        for (std::size_t i = 1; i < line.files.size(); ++i)
            reporter.warning(line.files[i], 0, "this file is ignored: a check reads one file, " + line.files[0]);
        return checkFile(line.files[0], line.files.size() - 1, context);
    }
    if (mode == Mode::Try) return tryMenu(line.files[0], context);
    if (mode == Mode::Picture) {
        int status = 0;
        for (const std::string& path : line.files) status = std::max(status, drawPicture(path, context));
        return status;
    }
    context.closing.pause = !line.noPause;
    context.closing.fromDesktop = startedByDesktop();
    setConsoleColours();
    setConsoleTitle();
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
        const int one = isConsoleDump(path) ? runDump(path, context) : runSource(path, context, settings);
        status = std::max(status, one);
        pause |= settings.terminate == 0;
    }
    reporter.message("Terminating program\n");
    if (pause && context.closing.pause) {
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
