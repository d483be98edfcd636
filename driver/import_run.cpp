#include "driver/import_run.h"

#include <optional>

#include "driver/check_run.h"
#include "driver/modes.h"
#include "driver/source_steps.h"
#include "importer/import_proof.h"
#include "importer/imported_source.h"
#include "importer/script_import.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "toolkit/report.h"

std::string importedSourcePath(const std::string& path) { return withoutExtension(path) + ".txt"; }

namespace {

// Fails when there is a file (or anything else) at `target`.
Status refuseToReplace(const std::string& target, const std::string& path) {
    if (inspectTarget(target).kind == FileTarget::Kind::Missing) return Status();
    return Status::failure(FindingId::ImportTargetExists, {shownOnTerminal(target)}).at(path);
}

// Writes `bytes` as the new file `target`.
Status writeNew(const std::string& target, const std::string& bytes, const std::string& path, Reporter& reporter) {
    FolderLock lock;  // one run at a time writes beside it, as beside every file a run writes
    lockFolderOf(lock, target, reporter);
    const Status there = refuseToReplace(target, path);
    if (!there.ok()) return there;
    AtomicFile file(target, FindingId::CannotWriteImport);
    Status written = file.writeWhole(bytes);
    if (written.ok()) written = file.commitNew();
    // A file made there meanwhile stays as it is.
    if (!written.ok() && inspectTarget(target).kind != FileTarget::Kind::Missing) return refuseToReplace(target, path);
    return written;
}

// The first error of the steps of a source: what ended them, else the
// first error they found.
Finding firstError(const SourceSteps& steps) {
    if (!steps.failures.empty()) return steps.failures.front().finding();
    for (const Finding& finding : steps.findings.kept())
        if (findingRow(finding.id).severity == Severity::Error) return finding;
    return Finding();
}

}  // namespace

int importScriptFile(const std::string& path, ModeContext& context) {
    Reporter& reporter = context.reporter;
    const bool check = checking(context.line);
    const std::string target = importedSourcePath(path);
    ImportedScript script;
    Status failed = importScript(path, script);
    if (failed.ok()) failed = refuseToReplace(target, path);
    if (!failed.ok()) {
        showFailure(failed, path, reporter);
        return check ? countLine(0, 1, reporter) : 1;
    }

    // The source as a run reads it, proved: its prefixes told apart from
    // the texts where that makes the same menu, else each text whole.
    std::optional<SourceSteps> steps;
    std::string bytes;
    for (const SourceShape shape : {SourceShape::Readable, SourceShape::Literal}) {
        bytes = importedSource(script, shape);
        steps.emplace();
        Diagnostics reading(target);
        LoadedDocument loaded{readDocument(bytes, &reading), Status()};
        prepareRead(target, std::move(loaded), reading.take(), target, context.random, *steps);
        if (!steps->failures.empty() || steps->findings.errorCount() > 0) {
            failed = Status::failure(FindingId::ImportSourceFails, {firstError(*steps).words()}).at(path);
        } else {
            failed = proveImport(script, steps->script.files, steps->menu.settings, steps->names.controls);
        }
        if (failed.ok()) break;
    }
    if (!failed.ok()) {
        showFailure(failed, path, reporter);
        return check ? countLine(0, 1, reporter) : 1;
    }
    steps->findings.show(reporter);
    std::size_t points = 0;
    for (const ImportedMap& map : script.maps) points += map.points.size();
    const std::string counts = countOf(script.maps.size(), "map") + ", " + countOf(points, "point");
    if (check) {
        reporter.message("The source file --import would write, " + shownOnTerminal(fullPath(target)) + " (" + counts + "):\n");
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t end = bytes.find('\n', at);
            reporter.message("  " + shownOnTerminal(bytes.substr(at, end - at)) + "\n");
            at = end + 1;
        }
        return countLine(steps->findings.count(), 0, reporter);
    }
    const Status written = writeNew(target, bytes, path, reporter);
    if (!written.ok()) {
        showFailure(written, path, reporter);
        return 1;
    }
    context.summary.wrote(fullPath(target));
    reporter.message("Imported " + shownOnTerminal(path) + " (" + counts + ") into " + shownOnTerminal(target) +
                     ": edit it, then write the script anew with telvorin " + shownOnTerminal(target) + "\n");
    return 0;
}
