#include "driver/dump_run.h"

#include "driver/command_line.h"
#include "driver/modes.h"
#include "extractor/extract_file.h"
#include "extractor/into_source.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "toolkit/report.h"

IntoRequest intoRequest(const CommandLine& line, bool check) { return IntoRequest{line.into, line.map, check}; }

int runDump(const std::string& path, ModeContext& context) {
    Reporter& reporter = context.reporter;
    const CommandLine& line = context.line;
    context.pauseAsked = true;
    reporter.message("\nThe input file is a condump... Extracting teleport marker points...\n");
    // The points are kept only to be put into a source: a dump of any size is extracted in constant memory.
    std::vector<ExtractedPoint> points;
    bool kept = false;
    const Status extracted = extractConsoleDump(path, reporter, nullptr, line.into.empty() ? nullptr : &points, &kept);
    if (extracted.ok() && context.closing.open && desktopShellAvailable())
        openInDesktopShell(extractFilePath(path));
    else if (!extracted.ok())
        showFailure(extracted, path, reporter);
    reporter.message("Terminating condump extraction process...\n\n");
    if (extracted.ok() && context.closing.fromDesktop) nameInFull(extractFilePath(path), reporter);
    if (!extracted.ok()) return 1;
    if (!kept) context.summary.written.push_back(fullPath(extractFilePath(path)));
    return line.into.empty() ? 0 : putIntoSource(intoRequest(line, false), points, reporter, context.summary.written);
}
