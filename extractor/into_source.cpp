#include "extractor/into_source.h"

#include <functional>

#include "extractor/extract_file.h"
#include "menu/menu.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "toolkit/nearest_name.h"
#include "toolkit/toolkit.h"

namespace {

// How often a source that another program writes meanwhile is read anew
// before the edit gives up for now.
constexpr int readingsAtMost = 4;

// Fails when the source file is no file to read and replace: a FIFO, a
// socket, a device or a folder (never opened: a FIFO would wait).
Status refuseSpecialSource(const std::string& path) {
    const FileTarget target = inspectTarget(path);
    if (target.kind == FileTarget::Kind::Missing || target.kind == FileTarget::Kind::Regular) return Status();
    return Status::failure(FindingId::IntoSourceNotAFile, {path})
        .because(target.kind == FileTarget::Kind::Folder ? "a folder" : "a FIFO, a socket or a device")
        .at(path);
}

// The edit of a source: given its bytes and their Document, makes the
// new bytes into an Insertion.
using Edit = std::function<Status(const std::string& bytes, const Document& document, Insertion& insertion)>;

// Reads the source under its folder's lock, edits it, and puts the new
// bytes in place once the source is still what was read.
Status editSource(const IntoRequest& request, const Edit& edit, IntoResult& result, Reporter& reporter) {
    const std::string& path = request.source;
    const Status special = refuseSpecialSource(path);
    if (!special.ok()) return special;
    // One run at a time on a source: the second reads what the first wrote.
    FolderLock lock;  // from before the source is read until its new bytes are in place
    if (!request.check) {
        if (request.waitForTurn)
            lockFolderOf(lock, path, reporter);
        else if (!lock.take(path, false))
            return Status::failure(FindingId::SourceBusy, {path}).at(path);
    }
    for (int reading = 1;; ++reading) {
        Diagnostics diagnostics(path);
        std::string bytes;
        result.source.emplace(loadDocument(path, &diagnostics, &bytes));
        result.reading = diagnostics.take();
        if (!result.source->status.ok()) return result.source->status;
        Insertion insertion;
        const Status edited = edit(bytes, result.source->document, insertion);
        result.refused = insertion.refused;
        if (!edited.ok()) return edited.at(path);
        result.changes = insertion.changes;
        result.text = std::move(insertion.text);
        if (result.changes.empty()) return Status();
        const FileTarget target = inspectTarget(path);
        result.otherNames = target.otherNames;
        if (target.permissions >= 0 && (target.permissions & 0222) == 0)
            return Status::failure(FindingId::IntoSourceReadOnly, {path}).at(path);
        // Put in place as every file is; a check only tries whether the folder takes a new file.
        AtomicFile file(path, FindingId::CannotWriteSource, true);
        Status done = file.open();
        if (request.check) {
            file.discard();
            return done.at(path);
        }
        if (done.ok() && !file.write(result.text)) done = file.finish();
        if (done.ok()) done = file.finish();
        if (done.ok()) done = file.sync();
        if (!done.ok()) return done.at(path);
        // Another program (an editor that saves in place) may have written
        // the source since it was read: then it is read and edited anew.
        std::string now;
        if (!readWholeFile(path, now).empty() || now != bytes) {
            if (reading < readingsAtMost) continue;
            return Status::failure(FindingId::SourceChanging, {path}).at(path);
        }
        done = file.commit();
        if (!done.ok()) return done.at(path);
        result.written = true;
        return Status();
    }
}

}  // namespace

std::string changeLine(const SourceChange& change) {
    const std::string line = std::to_string(change.line);
    switch (change.kind) {
        case SourceChange::Kind::Added: return "after line " + line + ", added: " + change.text;
        case SourceChange::Kind::Map: return "after line " + line + ", the map: " + change.text;
        case SourceChange::Kind::Other: return "after line " + line + ": " + change.text;
        case SourceChange::Kind::Removed: return "line " + line + ", taken out: " + change.label + " ; " + change.from;
        case SourceChange::Kind::Moved: break;
    }
    // Where the view angles stay, the place is what changes.
    const auto shown = [&change](const std::string& coordinates) {
        return change.anglesKept ? placeOf(coordinates) : coordinates;
    };
    return "line " + line + ", moved: " + change.label + " from " + shown(change.from) + " to " + shown(change.to) +
           (change.anglesKept ? " (view angles kept)" : "");
}

Status refuseInto(const IntoRequest& request, bool mapOptional) {
    const Status special = refuseSpecialSource(request.source);
    if (!special.ok()) return special;
    const LoadedDocument loaded = loadDocument(request.source);
    if (!loaded.status.ok()) return loaded.status;
    if (request.map.empty() && mapOptional) return Status();
    if (request.map.empty()) {
        std::string names;
        for (const std::string& name : mapNames(loaded.document)) names += (names.empty() ? "" : ", ") + name;
        return Status::failure(FindingId::IntoNeedsMap, {request.source, names.empty() ? std::string("none") : names})
            .at(request.source);
    }
    return checkMapName(request.map, loaded.document.crToken()).at(request.source);
}

Status putIntoSource(const IntoRequest& request, const std::vector<ExtractedPoint>& points, IntoResult& result,
                     Reporter& reporter) {
    const Edit edit = [&](const std::string& bytes, const Document& document, Insertion& insertion) {
        const Status inserted = insertPoints(bytes, document, request.map, points, insertion);
        result.mapAdded.reset();
        if (inserted.ok() && insertion.mapAdded) {
            const std::string map(trimBlanks(request.map));
            Finding added{FindingId::MapAdded, request.source, 0, {map, nearestName(map, mapNames(document))}, {}};
            for (const SourceChange& change : insertion.changes)
                if (change.kind == SourceChange::Kind::Map) added.line = change.line;
            result.mapAdded = added;
        }
        return inserted;
    };
    return editSource(request, edit, result, reporter);
}

Status takeOutOfSource(const IntoRequest& request, const std::string& label, IntoResult& result, Reporter& reporter) {
    const Edit edit = [&](const std::string& bytes, const Document& document, Insertion& insertion) {
        return removePoint(bytes, document, request.map, label, insertion);
    };
    return editSource(request, edit, result, reporter);
}
