// The picture of the points of a source file or a console dump.
#include <iostream>

#include "driver/modes.h"
#include "driver/source_steps.h"
#include "extractor/extract_file.h"
#include "generator/menu.h"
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

// Writes the picture of the points of the source file or console dump at
// `path` beside it, and opens it as `closing` allows. Returns the exit status.
int plot(const std::string& path, const Closing& closing, Reporter& reporter, Toolkit& toolkit, Summary& summary) {
    const std::string picture = picturePath(path);
    if (isSameFile(picture, path)) {
        reportFailure(Status::failure("ERROR : The picture would overwrite " + shownOnTerminal(path) + ".\n").at(path), reporter);
        return 1;
    }
    std::vector<PicturePanel> panels;
    if (isConsoleDump(path)) {
        const PointLineSink ignore = [](std::string_view) {};
        std::vector<ExtractedPoint> points;
        const Status read = extractConsoleDump(path, reporter, &ignore, &points);
        if (!read.ok()) {
            reportFailure(read.path().empty() ? read.at(path) : read, reporter);
            return 1;
        }
        PicturePanel& panel = panels.emplace_back();
        panel.title = path;
        for (const ExtractedPoint& point : points) {
            PicturePoint& drawn = panel.points.emplace_back();
            drawn.label = point.label;
            drawn.coordinates = point.coordinates;
            drawn.placed = readPosition(point.coordinates, drawn.position);
        }
    } else {
        // Read as a run reads it, its warnings said; a menu its settings
        // could not run is drawn all the same.
        SourceSteps steps;
        prepareSource(path, false, toolkit, steps);
        steps.warnings.print(reporter);
        if (steps.unreadable()) {
            const Status& unread = steps.loaded->status;
            reportFailure(unread.message().empty()
                              ? Status::failure("ERROR : Cannot read " + shownOnTerminal(path) + "\n", path, unread.reason())
                              : unread,
                          reporter);
            return 1;
        }
        if (steps.menu.maps.empty()) {
            reportFailure(Status::failure("ERROR : " + shownOnTerminal(path) + " has no maps to draw.\n")
                              .at(path)
                              .saying("no list \"maps\" names a map to draw (a line such as \"$() maps = base/arena1\")"),
                          reporter);
            return 1;
        }
        panels = menuPanels(steps.menu);
    }
    AtomicFile file(picture);
    Status written = file.open();
    if (written.ok() && !file.write(renderPicture(panels, "The points of " + path))) written = file.finish();
    if (written.ok()) written = file.finish();
    if (written.ok()) written = file.commit();
    if (!written.ok()) {
        reportFailure(written.withMessage("ERROR : Cannot write the picture " + shownOnTerminal(picture) + "\n"), reporter);
        return 1;
    }
    summary.written.push_back(fullPath(picture));
    std::size_t points = 0;
    for (const PicturePanel& panel : panels) points += panel.points.size();
    reporter.message("Picture of " + std::to_string(panels.size()) + (panels.size() == 1 ? " panel, " : " panels, ") +
                     std::to_string(points) + (points == 1 ? " point" : " points") + ": " + shownOnTerminal(picture) + "\n");
    if (closing.open) display(picture, reporter);
    return 0;
}

}  // namespace

int drawPicture(const std::string& path, ModeContext& context) {
    return plot(path, context.closing, context.reporter, context.toolkit, context.summary);
}
