/*
 * Extracts the points of a console dump and, with --into, puts them into a source file or shows
 * what doing so would change. runDump extracts first, keeping the points only when --into is
 * given, and then passes them to putDumpInto with check false; checkDump passes them with check
 * true. putDumpInto reads or changes the source through putIntoSource, shows the source's own
 * findings as a run would, and lists each change. Both return an exit status: 1 after a failure or
 * an error, else 0.
 */
#include "driver/dump_run.h"

#include "driver/command_line.h"
#include "driver/modes.h"
#include "driver/source_steps.h"
#include "extractor/extract_file.h"
#include "extractor/into_source.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "toolkit/report.h"

IntoRequest intoRequest(const CommandLine& line, bool check) { return IntoRequest{line.into, line.map, check, true}; }

int putDumpInto(const std::vector<ExtractedPoint>& points, bool check, ModeContext& context) {
    Reporter& reporter = context.reporter;
    const IntoRequest request = intoRequest(context.line, check);
    const std::string& path = request.source;
    IntoResult result;
    Status done = Status();
    if (!check && points.empty()) {
        // Read all the same, for what a run says of it.
        Diagnostics diagnostics(path);
        result.source.emplace(loadDocument(path, &diagnostics));
        result.reading = diagnostics.take();
        done = result.source->status;
    } else {
        done = putIntoSource(request, points, result, reporter);
    }
    // The source's findings, as a run finds them in the file as read.
    std::size_t errors = 0;
    // Findings are shown only for a source that was read; one that failed to load leaves errors at
    // 0, and its failure comes from `done` just below.
    if (result.source && result.source->status.ok()) {
        SourceSteps steps;
        prepareRead(path, std::move(*result.source), std::move(result.reading), std::string(), context.random, steps);
        steps.findings.show(reporter);
        errors = steps.findings.errorCount();
    }
    if (!done.ok()) {
        Status failure = done;
        // A dump's points are in its extract, to paste by hand.
        if (failure.id() == FindingId::IntoUnsafe)
            failure = Status::failure(FindingId::IntoUnsafe, {failure.finding().subjects.at(0), extractFileName}).at(path);
        showFailure(failure, path, reporter);
        // A failed put returns 1 whatever the findings were, and nothing of the changes is listed.
        return 1;
    }
    if (!check && points.empty()) {
        reporter.message("No point to put into " + shownOnTerminal(path) + ": it stays as it was.\n");
        // Only errors set the status here; warnings leave it 0. A caller such as checkDump counts
        // them itself through the reporter's warning count.
        return errors > 0 ? 1 : 0;
    }
    if (result.mapAdded) reporter.found(*result.mapAdded);
    if (result.written) context.summary.wrote(fullPath(path));
    // A source with other names is noted only when something in it would change.
    if (result.otherNames && !result.changes.empty())
        reporter.found(Finding{FindingId::IntoSourceHasOtherNames, path, 0, {}, {}});
    std::string said = check ? "What --into would change in " + shownOnTerminal(path) + ", map " +
                                   shownOnTerminal(request.map) + " (nothing is written):\n"
                             : "Into " + shownOnTerminal(path) + ", map " + shownOnTerminal(request.map) + ":\n";
    for (const SourceChange& change : result.changes) said += "  " + shownOnTerminal(changeLine(change)) + "\n";
    if (points.empty())
        said += "  nothing: the dump has no point\n";
    else if (result.changes.empty())
        said += "  nothing: every point is in the map already, at its place; the file is unchanged\n";
    reporter.message(said);
    return errors > 0 ? 1 : 0;
}

int runDump(const std::string& path, ModeContext& context) {
    Reporter& reporter = context.reporter;
    const CommandLine& line = context.line;
    context.pauseAsked = true;
    reporter.message("\nThe input file is a condump... Extracting teleport marker points...\n");
    // The points are kept only to be put into a source: a dump of any size is extracted in constant memory.
    std::vector<ExtractedPoint> points;
    // Set by extractConsoleDump; while it is false, the summary records the extract as written.
    bool kept = false;
    const Status extracted = extractConsoleDump(path, reporter, nullptr, line.into.empty() ? nullptr : &points, &kept);
    // The extract is opened only after a successful extraction, and only when the closing asks for
    // it and a desktop shell is there.
    if (extracted.ok() && context.closing.open && desktopShellAvailable())
        openInDesktopShell(extractFilePath(path));
    else if (!extracted.ok())
        showFailure(extracted, path, reporter);
    reporter.message("Terminating condump extraction process...\n\n");
    if (extracted.ok() && context.closing.fromDesktop) nameInFull(extractFilePath(path), reporter);
    if (!extracted.ok()) return 1;
    if (!kept) context.summary.wrote(fullPath(extractFilePath(path)));
    // Without --into a successful extraction ends with 0; with it, the status is putDumpInto's.
    return line.into.empty() ? 0 : putDumpInto(points, false, context);
}
