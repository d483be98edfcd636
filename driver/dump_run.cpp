#include "driver/dump_run.h"

#include <cstdio>

#include "driver/command_line.h"
#include "driver/modes.h"
#include "document/document.h"
#include "extractor/extract_file.h"
#include "extractor/point_insertion.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/terminal.h"
#include "toolkit/report.h"

namespace {

// Fails when the source file of --into is no file to read and replace: a
// FIFO, a socket, a device or a folder (never opened: a FIFO would wait).
Status refuseSpecialSource(const std::string& path) {
    const FileTarget target = inspectTarget(path);
    if (target.kind == FileTarget::Kind::Missing || target.kind == FileTarget::Kind::Regular) return Status();
    return Status::failure(FindingId::IntoSourceNotAFile, {path})
        .because(target.kind == FileTarget::Kind::Folder ? "a folder" : "a FIFO, a socket or a device")
        .at(path);
}

// Fails when --into is given without --map: the error names the source's
// maps, so that the player can choose.
Status needMap(const CommandLine& line) {
    if (!line.map.empty()) return Status();
    const LoadedDocument loaded = loadDocument(line.into);
    std::string names;
    for (const std::string& name : mapNames(loaded.document)) names += (names.empty() ? "" : ", ") + name;
    return Status::failure(FindingId::IntoNeedsMap, {line.into, names.empty() ? std::string("none") : names}).at(line.into);
}

}  // namespace

namespace {

// Fails when the source file of --into cannot be opened for reading, with
// the system's reason.
Status refuseUnreadableSource(const std::string& path) {
    std::string reason;
    std::FILE* file = openForReading(path, reason);
    if (file == nullptr) return Status::failure(FindingId::CannotOpenSource).because(reason).at(path);
    std::fclose(file);
    return Status();
}

}  // namespace

Status checkInto(const CommandLine& line) {
    Status checked = refuseSpecialSource(line.into);
    if (checked.ok()) checked = refuseUnreadableSource(line.into);
    if (checked.ok()) checked = needMap(line);
    // Refused before anything is written; the source's line-break sign is asked of it later.
    if (checked.ok()) checked = checkMapName(line.map, std::string()).at(line.into);
    return checked;
}

// Puts `points` into the map of --map of the source file of --into, or with
// `check` says only what would change and whether it could be written.
// The source is read once, after the lock is taken, and the bytes read are
// the bytes edited. Returns the exit status.
int putIntoSource(const CommandLine& line, const std::vector<ExtractedPoint>& points, bool check, Reporter& reporter,
                  Summary* summary) {
    const std::string shownSource = shownOnTerminal(line.into);
    Status done = refuseSpecialSource(line.into);
    // One --into at a time on a source: the second reads what the first wrote.
    FolderLock lock;  // from before the source is read until its new bytes are in place
    if (done.ok() && !check && !lock.take(line.into, false)) {
        reporter.message("Waiting for another run that writes beside " + shownSource + "...\n");
        lock.take(line.into, true);
    }
    std::string bytes;
    if (done.ok()) {
        const std::string reason = readWholeFile(line.into, bytes);
        if (!reason.empty()) done = cannotRead(line.into, reason);
    }
    const Document document = readDocument(done.ok() ? bytes : std::string());
    Insertion insertion;
    if (done.ok()) done = insertPoints(bytes, document, line.map, points, insertion).at(line.into);
    if (done.ok() && !check && points.empty()) {
        reporter.message("No point to put into " + shownSource + ": it stays as it was.\n");
        return 0;
    }
    const bool changes = !insertion.changes.empty();
    const FileTarget target = inspectTarget(line.into);
    if (done.ok() && changes && target.permissions >= 0 && (target.permissions & 0222) == 0)
        done = Status::failure(FindingId::IntoSourceReadOnly, {line.into}).at(line.into);
    if (done.ok() && changes) {
        AtomicFile file(line.into, FindingId::CannotWriteSource, true);
        done = file.open();
        if (check) {
            file.discard();  // only tried: the folder takes a new file
        } else {
            if (done.ok() && !file.write(insertion.text)) done = file.finish();
            if (done.ok()) done = file.finish();
            if (done.ok()) done = file.commit();
        }
        if (!done.ok()) done = done.at(line.into);
    }
    if (!done.ok()) {
        showFailure(done, line.into, reporter);
        return 1;
    }
    if (changes && !check && summary != nullptr) summary->written.push_back(fullPath(line.into));
    if (changes && target.otherNames)
        reporter.found(Finding{FindingId::IntoSourceHasOtherNames, line.into, 0, {}, {}, true});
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
    reporter.message(said);
    return 0;
}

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
    return line.into.empty() ? 0 : putIntoSource(line, points, false, reporter, &context.summary);
}
