#include "extractor/into_source.h"

#include "document/document.h"
#include "extractor/extract_file.h"
#include "extractor/point_insertion.h"
#include "generator/menu.h"
#include "generator/source_checks.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "toolkit/finding_list.h"
#include "toolkit/nearest_name.h"
#include "toolkit/report.h"
#include "toolkit/toolkit.h"

namespace {

// Fails when the source file is no file to read and replace: a FIFO, a
// socket, a device or a folder (never opened: a FIFO would wait).
Status refuseSpecialSource(const std::string& path) {
    const FileTarget target = inspectTarget(path);
    if (target.kind == FileTarget::Kind::Missing || target.kind == FileTarget::Kind::Regular) return Status();
    return Status::failure(FindingId::IntoSourceNotAFile, {path})
        .because(target.kind == FileTarget::Kind::Folder ? "a folder" : "a FIFO, a socket or a device")
        .at(path);
}

// The line that says what a change does.
std::string changeLine(const SourceChange& change) {
    const std::string line = std::to_string(change.line);
    switch (change.kind) {
        case SourceChange::Kind::Added: return "after line " + line + ", added: " + change.text;
        case SourceChange::Kind::Map: return "after line " + line + ", the map: " + change.text;
        case SourceChange::Kind::Other: return "after line " + line + ": " + change.text;
        case SourceChange::Kind::Moved: break;
    }
    // Where the view angles stay, the place is what changes.
    const auto place = [&change](const std::string& coordinates) {
        if (!change.anglesKept) return coordinates;
        std::string words;
        std::size_t at = 0;
        for (int word = 0; word < 3 && at < coordinates.size(); ++word) {
            const std::size_t end = std::min(coordinates.find(' ', at), coordinates.size());
            words += (word == 0 ? "" : " ") + coordinates.substr(at, end - at);
            at = end + 1;
        }
        return words;
    };
    return "line " + line + ", moved: " + change.label + " from " + place(change.from) + " to " + place(change.to) +
           (change.anglesKept ? " (view angles kept)" : "");
}

}  // namespace

Status refuseInto(const IntoRequest& request) {
    const Status special = refuseSpecialSource(request.source);
    if (!special.ok()) return special;
    const LoadedDocument loaded = loadDocument(request.source);
    if (!loaded.status.ok()) return loaded.status;
    if (request.map.empty()) {
        std::string names;
        for (const std::string& name : mapNames(loaded.document)) names += (names.empty() ? "" : ", ") + name;
        return Status::failure(FindingId::IntoNeedsMap, {request.source, names.empty() ? std::string("none") : names})
            .at(request.source);
    }
    return checkMapName(request.map, loaded.document.crToken()).at(request.source);
}

int putIntoSource(const IntoRequest& request, const std::vector<ExtractedPoint>& points, Reporter& reporter,
                  std::vector<std::string>& written, std::vector<SourceChange>* changes) {
    const std::string& path = request.source;
    const auto failed = [&reporter, &path](const Status& failure) {
        Finding finding = failure.finding();
        if (finding.path.empty()) finding.path = path;
        reporter.found(finding);
        return 1;
    };
    const Status special = refuseSpecialSource(path);
    if (!special.ok()) return failed(special);
    // One run at a time on a source: the second reads what the first wrote.
    FolderLock lock;  // from before the source is read until its new bytes are in place
    if (!request.check) lockFolderOf(lock, path, reporter);
    // Read once, as every mode reads a source, with what a run says of it.
    Diagnostics diagnostics(path);
    std::string bytes;
    const LoadedDocument loaded = loadDocument(path, &diagnostics, &bytes);
    if (!loaded.status.ok()) return failed(loaded.status);
    const Document& document = loaded.document;
    Findings findings = diagnostics.take();
    findings.append(checkSource(document, readMenu(document), path));
    findings.sortByLine();
    findings.show(reporter);
    const int status = findings.errorCount() > 0 ? 1 : 0;
    if (!request.check && points.empty()) {
        reporter.message("No point to put into " + shownOnTerminal(path) + ": it stays as it was.\n");
        return status;
    }
    Insertion insertion;
    const Status inserted = insertPoints(bytes, document, request.map, points, insertion);
    if (!inserted.ok()) return failed(inserted);
    if (insertion.mapAdded) {
        const std::vector<std::string> maps = mapNames(document);
        Finding added{FindingId::MapAdded, path, 0, {std::string(trimBlanks(request.map)), nearestName(request.map, maps)}, {}, true};
        for (const SourceChange& change : insertion.changes)
            if (change.kind == SourceChange::Kind::Map) added.line = change.line;
        reporter.found(added);
    }
    const bool changed = !insertion.changes.empty();
    const FileTarget target = inspectTarget(path);
    if (changed) {
        if (target.permissions >= 0 && (target.permissions & 0222) == 0)
            return failed(Status::failure(FindingId::IntoSourceReadOnly, {path}));
        // Put in place as every file is; a check only tries whether the folder takes a new file.
        AtomicFile file(path, FindingId::CannotWriteSource, true);
        Status done = file.open();
        if (request.check) {
            file.discard();
        } else {
            if (done.ok() && !file.write(insertion.text)) done = file.finish();
            if (done.ok()) done = file.finish();
            if (done.ok()) done = file.commit();
        }
        if (!done.ok()) return failed(done);
        if (!request.check) written.push_back(fullPath(path));
        if (target.otherNames) reporter.found(Finding{FindingId::IntoSourceHasOtherNames, path, 0, {}, {}, true});
    }
    if (changes != nullptr) *changes = insertion.changes;
    if (!request.sayChanges) return status;
    std::string said = request.check ? "What --into would change in " + shownOnTerminal(path) + ", map " +
                                           shownOnTerminal(request.map) + " (nothing is written):\n"
                                     : "Into " + shownOnTerminal(path) + ", map " + shownOnTerminal(request.map) + ":\n";
    for (const SourceChange& change : insertion.changes) said += "  " + shownOnTerminal(changeLine(change)) + "\n";
    if (points.empty())
        said += "  nothing: the dump has no point\n";
    else if (!changed)
        said += "  nothing: every point is in the map already, at its place; the file is unchanged\n";
    reporter.message(said);
    return status;
}
