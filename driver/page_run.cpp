/*
 * Writes the --page HTML of a source file or a console dump beside it. Both entry points first
 * refuse a page that would be the input itself. They then gather the panels and, for a source, the
 * menu's states, and hand them to writePage. writePage renders the page, writes it under a folder
 * lock, records it in the summary and opens it when the call allows.
 */
#include "driver/page_run.h"

#include <ctime>

#include "check/menu_states.h"
#include "driver/modes.h"
#include "driver/picture_run.h"
#include "driver/source_steps.h"
#include "page/menu_page.h"
#include "picture/menu_picture.h"
#include "platform/atomic_file.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "toolkit/random.h"
#include "toolkit/report.h"

std::string pagePath(const std::string& path) { return withoutExtension(path) + ".html"; }

namespace {

// The local date and time, to the minute.
std::string now() {
    const std::time_t seconds = std::time(nullptr);
    char text[32] = "";
    // text starts empty, so a failed localtime gives an empty date; the format's 16 characters fit
    // the buffer.
    if (const std::tm* local = std::localtime(&seconds)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", local);
    return text;
}

// Fails when the page of `path` would be `path` itself.
Status refuseToOverwrite(const std::string& path) {
    // A source whose page path is that same file would be overwritten by its own page.
    if (!isSameFile(pagePath(path), path)) return Status();
    return Status::failure(FindingId::PageOverwritesInput, {path}).at(path);
}

// Writes the page of `panels` and `states`, made from `path`, beside it and
// opens it as the call allows; `what` says what it shows. Returns the exit
// status.
int writePage(const std::string& path, const std::vector<PicturePanel>& panels, const MenuStates& states,
              const std::string& what, ModeContext& context) {
    Reporter& reporter = context.reporter;
    const std::string page = pagePath(path);
    PageContent content;
    content.title = path;
    content.written = now();
    content.picture = renderPicture(panels, "The points of " + path);
    // 24 characters drawn by the call's random source from the 62 letters and digits.
    content.nonce = context.random.randomText(24, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    FolderLock lock;  // one run at a time writes beside it, as beside every file a run writes
    lockFolderOf(lock, page, reporter);
    AtomicFile file(page, FindingId::CannotWritePage);
    Status written = file.writeWhole(renderPage(content, states));
    if (written.ok()) written = file.commit();
    // On failure the page is neither recorded nor opened, and the exit status is 1.
    if (!written.ok()) {
        showFailure(written, path, reporter);
        return 1;
    }
    context.summary.wrote(fullPath(page));
    reporter.message("Page of " + what + ": " + shownOnTerminal(page) + "\n");
    // The page is opened only when the call's closing allows it; it is recorded in the summary
    // either way.
    if (context.closing.open) display(page, reporter);
    return 0;
}

}  // namespace

int pageSource(const std::string& path, ModeContext& context) {
    // Refused before the source is read, so nothing is said about a source whose page cannot be
    // written.
    const Status overwrite = refuseToOverwrite(path);
    if (!overwrite.ok()) {
        showFailure(overwrite, path, context.reporter);
        return 1;
    }
    SourceSteps steps;
    int status = 0;
    // prepareMenu returns false and sets status when the menu cannot be made; that status is then
    // the result.
    if (!prepareMenu(path, context, steps, status)) return status;
    const MenuStates states = menuStates(steps.menu, steps.script.files, steps.names.controls);
    const int written = writePage(path, menuPanels(steps.menu), states,
                                  countOf(steps.menu.maps.size(), "map") + ", " + countOf(states.steps.size(), "state") +
                                      " of the menu",
                                  context);
    // A source with errors gives 1 even when its page was written; the page stays.
    return steps.findings.errorCount() > 0 ? 1 : written;
}

int pageDump(const std::string& path, ModeContext& context) {
    // One panel holds the dump's points; MenuStates() leaves the page with no menu to play.
    std::vector<PicturePanel> panels(1);
    Status read = refuseToOverwrite(path);
    if (read.ok()) read = dumpPanel(path, context.reporter, panels.front());
    if (!read.ok()) {
        showFailure(read, path, context.reporter);
        return 1;
    }
    return writePage(path, panels, MenuStates(), countOf(panels.front().points.size(), "point") + ", no menu", context);
}
