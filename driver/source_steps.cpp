#include "driver/source_steps.h"

#include <cctype>

#include "driver/modes.h"
#include "extractor/extract_file.h"
#include "extractor/marker_scan.h"
#include "generator/menu_checks.h"
#include "generator/script_files.h"
#include "menu/settings.h"
#include "generator/source_checks.h"
#include "platform/paths.h"
#include "toolkit/report.h"
#include "toolkit/toolkit.h"
#include "toolkit/random.h"

namespace {

// A name that ends in "condump.txt" in other letters (CONDUMP.TXT, as some
// systems save it) is a source file all the same; the user likely meant a dump.
void warnIfDumpInOtherCase(const std::string& path, Diagnostics& diagnostics) {
    if (path.size() < consoleDumpSuffix.size()) return;
    const std::string tail = path.substr(path.size() - consoleDumpSuffix.size());
    std::string lower = tail;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower != consoleDumpSuffix) return;
    diagnostics.add(FindingId::SourceInDumpCase, 1, {tail, consoleDumpSuffix});
}

// Returns a name for the file at `path` that ends in consoleDumpSuffix:
// its name without its extension, "_", and the suffix.
std::string dumpName(const std::string& path) { return withoutExtension(path) + "_" + consoleDumpSuffix; }

}  // namespace

bool passedOver(const SourceSteps& steps, ModeContext& context) {
    if (!steps.skipped) return false;
    context.reporter.found(*steps.skipped);
    if (!context.summary.files.empty()) context.summary.files.back().skipped = "the extract of a console dump, no menu";
    return true;
}

bool prepareMenu(const std::string& path, ModeContext& context, SourceSteps& steps, int& status) {
    prepareSource(path, std::string(), context.random, steps);
    status = 0;
    if (passedOver(steps, context)) return false;
    steps.findings.show(context.reporter);
    showFailures(steps.failures, path, context.reporter);
    status = steps.failures.empty() ? 0 : 1;
    return steps.failures.empty();
}

bool SourceSteps::readAsSource() const {
    return loaded && !skipped && loaded->status.id() != FindingId::CannotReadToTheEnd &&
           (failures.empty() || (failures.front().id() != FindingId::DumpNamedOtherwise &&
                                  failures.front().id() != FindingId::ScriptGivenAsSource));
}

void prepareSource(const std::string& path, const std::string& outputBase, RandomSource& random, SourceSteps& steps) {
    Diagnostics diagnostics(path);
    LoadedDocument loaded = loadDocument(path, &diagnostics);
    prepareRead(path, std::move(loaded), diagnostics.take(), outputBase, random, steps);
}

void prepareRead(const std::string& path, LoadedDocument read, Findings reading, const std::string& outputBase,
                 RandomSource& random, SourceSteps& steps) {
    Diagnostics diagnostics(path);
    warnIfDumpInOtherCase(path, diagnostics);
    const LoadedDocument& loaded = steps.loaded.emplace(std::move(read));
    Findings source = diagnostics.take();
    source.append(std::move(reading));
    const auto finish = [&steps, &source] {
        source.sortByLine();
        steps.findings = std::move(source);
        steps.findings.append(std::move(steps.script.findings));
    };
    // A file that cannot be read gives no menu.
    if (!loaded.status.ok()) {
        steps.failures.push_back(loaded.status);
        return finish();
    }
    Menu& menu = steps.menu;
    menu = readMenu(loaded.document);
    // An extract of a dump, its point lines to paste: no menu, passed over.
    if (menu.settings.output.empty() && looksLikeExtract(path)) {
        steps.skipped = Finding{FindingId::ExtractGivenAsSource, path, 0, {path}, {}};
        return;
    }
    // A console dump saved under another name: that is all there is to say.
    if (menu.settings.output.empty() && looksLikeConsoleDump(path)) {
        steps.failures.push_back(Status::failure(FindingId::DumpNamedOtherwise, {path, consoleDumpSuffix, dumpName(path)}).at(path));
        return;
    }
    // A script this program wrote: --import makes a source of it.
    std::string unread;
    if (menu.settings.output.empty() && looksLikeScript(path, true, unread)) {
        steps.failures.push_back(Status::failure(FindingId::ScriptGivenAsSource, {path}).at(path));
        return;
    }
    source.append(checkSource(loaded.document, menu, path));
    if (!outputBase.empty() && !menu.settings.output.empty())
        menu.settings.output = pathBeside(outputBase, menu.settings.output);
    // The settings a run cannot do without: the console names the first.
    const std::vector<Status> unusable = checkGeneratorSettings(menu.settings);
    for (const Status& failure : unusable) steps.failures.push_back(failure.at(path, failure.line()));
    if (!unusable.empty()) return finish();
    steps.names = drawScriptNames(menu, random);
    source.append(checkMenuTexts(menu, steps.names, path));
    steps.script = renderScript(menu, steps.names);
    const Status overwrite = refuseToOverwriteSource(steps.script, path);
    if (!overwrite.ok()) {
        steps.failures.push_back(overwrite.at(path));
        return finish();
    }
    source.append(checkScriptFiles(menu, steps.script, path));
    finish();
}
