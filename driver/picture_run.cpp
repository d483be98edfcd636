#include "driver/picture_run.h"

#include "driver/modes.h"
#include "driver/source_steps.h"
#include "extractor/extract_file.h"
#include "menu/menu.h"
#include "picture/menu_picture.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "toolkit/report.h"

namespace {

// Returns the path of the picture of `path`: beside it, its name's
// extension (or the end of a name without one, such as ".menu") ".svg".
std::string picturePath(const std::string& path) { return withoutExtension(path) + ".svg"; }

// Writes the picture of `panels`, the points of the file at `path`, beside
// it, and opens it as the call allows. Returns the exit status.
int draw(const std::string& path, const std::vector<PicturePanel>& panels, ModeContext& context) {
    Reporter& reporter = context.reporter;
    const std::string picture = picturePath(path);
    FolderLock lock;  // one run at a time writes beside it, as beside every file a run writes
    lockFolderOf(lock, picture, reporter);
    AtomicFile file(picture, FindingId::CannotWritePicture);
    Status written = file.writeWhole(renderPicture(panels, "The points of " + path));
    if (written.ok()) written = file.commit();
    if (!written.ok()) {
        showFailure(written, path, reporter);
        return 1;
    }
    context.summary.wrote(fullPath(picture));
    std::size_t points = 0;
    for (const PicturePanel& panel : panels) points += panel.points.size();
    reporter.message("Picture of " + countOf(panels.size(), "panel") + ", " + countOf(points, "point") + ": " + shownOnTerminal(picture) + "\n");
    if (context.closing.open) display(picture, reporter);
    return 0;
}

// Fails when the picture of `path` would be `path` itself.
Status refuseToOverwrite(const std::string& path) {
    if (!isSameFile(picturePath(path), path)) return Status();
    return Status::failure(FindingId::PictureOverwritesInput, {path}).at(path);
}

}  // namespace

Status dumpPanel(const std::string& path, Reporter& reporter, PicturePanel& panel) {
    const PointLineSink ignore = [](std::string_view) {};
    std::vector<ExtractedPoint> points;
    const Status read = extractConsoleDump(path, reporter, &ignore, &points);
    if (!read.ok()) return read;
    panel.title = path;
    for (const ExtractedPoint& point : points) {
        PicturePoint& drawn = panel.points.emplace_back();
        drawn.label = point.label;
        drawn.coordinates = point.coordinates;
        drawn.placed = readPosition(point.coordinates, drawn.position);
    }
    return Status();
}

int plotDump(const std::string& path, ModeContext& context) {
    Reporter& reporter = context.reporter;
    std::vector<PicturePanel> panels(1);
    Status read = refuseToOverwrite(path);
    if (read.ok()) read = dumpPanel(path, reporter, panels.front());
    if (!read.ok()) {
        showFailure(read, path, reporter);
        return 1;
    }
    return draw(path, panels, context);
}

int plotSource(const std::string& path, ModeContext& context) {
    Reporter& reporter = context.reporter;
    const Status overwrite = refuseToOverwrite(path);
    if (!overwrite.ok()) {
        showFailure(overwrite, path, reporter);
        return 1;
    }
    // Read as a run reads it, its findings said; a menu its settings could
    // not run is drawn all the same.
    SourceSteps steps;
    prepareSource(path, std::string(), context.random, steps);
    if (passedOver(steps, context)) return 0;
    steps.findings.show(reporter);
    if (steps.unreadable() || !steps.readAsSource()) {
        showFailure(steps.failures.front(), path, reporter);
        return 1;
    }
    if (steps.menu.maps.empty()) {
        showFailure(Status::failure(FindingId::NoMapsToDraw, {path}), path, reporter);
        return 1;
    }
    const int drawn = draw(path, menuPanels(steps.menu), context);
    return steps.findings.errorCount() > 0 ? 1 : drawn;
}
