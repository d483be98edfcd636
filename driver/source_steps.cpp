#include "driver/source_steps.h"

#include <cctype>

#include "driver/modes.h"
#include "extractor/marker_scan.h"
#include "generator/menu_checks.h"
#include "generator/script_files.h"
#include "generator/settings.h"
#include "generator/source_checks.h"
#include "platform/paths.h"
#include "toolkit/report.h"
#include "toolkit/toolkit.h"

namespace {

// A name that ends in "condump.txt" in other letters (CONDUMP.TXT, as some
// systems save it) is a source file all the same; the user likely meant a dump.
void warnIfDumpInOtherCase(const std::string& path, Diagnostics& diagnostics) {
    if (path.size() < consoleDumpSuffix.size()) return;
    const std::string tail = path.substr(path.size() - consoleDumpSuffix.size());
    std::string lower = tail;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower != consoleDumpSuffix) return;
    diagnostics.warn(1, "the file name ends in \"" + tail + "\", not \"" + consoleDumpSuffix +
                            "\", so it is read as a source file, not as a console dump: to extract its points, "
                            "rename it to end in \"" + consoleDumpSuffix + "\"");
}

// Returns a name for the file at `path` that ends in consoleDumpSuffix:
// its name without its extension, "_", and the suffix.
std::string dumpName(const std::string& path) { return withoutExtension(path) + "_" + consoleDumpSuffix; }

// The failures of settings a run cannot do without: the console's message
// for the first, and a line on standard error for each missing one.
void settingsFailures(const std::string& path, const Menu& menu, const Status& usable, std::vector<Status>& failures) {
    const GeneratorSettings& settings = menu.settings;
    if (settings.output.empty() && looksLikeConsoleDump(path)) {
        const std::string dump = shownOnTerminal(path) +
                                 " holds marker lines and naming instructions: it is a console dump, which a run reads "
                                 "as one only when its name ends in \"" + consoleDumpSuffix + "\": rename it (to " +
                                 shownOnTerminal(dumpName(path)) + ", say) to extract its points";
        failures.push_back(usable.withMessage(usable.message() + "ERROR : " + dump + ".\n").saying(dump).at(path));
        return;
    }
    std::vector<std::string> missing;
    if (settings.output.empty())
        missing.push_back("no \"output\" setting names the script file to write (a line such as \"$ output = tele.cfg\")");
    // The keys a menu cannot do without, each with the key the example menu gives it.
    const struct {
        const char* key;
        std::string GeneratorSettings::*field;
        const char* does;
        const char* example;
    } required[] = {{"key_next_map", &GeneratorSettings::key_next_map, "selects the next map", "F5"},
                    {"key_next_point", &GeneratorSettings::key_next_point, "selects the next point", "F7"},
                    {"key_go", &GeneratorSettings::key_go, "teleports", "F9"}};
    for (const auto& key : required)
        if ((settings.*key.field).empty())
            missing.push_back(std::string("no ") + key.key + " setting names the key that " + key.does +
                              " (a line such as \"$ " + key.key + " = " + key.example + "\")");
    if (missing.empty()) {
        const DocumentEntry* entry = nullptr;
        for (std::size_t i = 0; i < settingFields.size(); ++i)
            if (usable.message().find(settingFields[i].key) != std::string::npos) entry = settings.entries[i];
        failures.push_back(usable.at(path, entry == nullptr ? 0 : entry->line));
        return;
    }
    // The console's message names the first; standard error each of them.
    for (std::size_t i = 0; i < missing.size(); ++i)
        failures.push_back((i == 0 ? usable : Status::failure("")).saying(missing[i]).at(path));
}

}  // namespace

void prepareSource(const std::string& path, bool besideSource, Toolkit& toolkit, SourceSteps& steps) {
    Diagnostics diagnostics(path);
    warnIfDumpInOtherCase(path, diagnostics);
    const LoadedDocument& loaded = steps.loaded.emplace(loadDocument(path, &diagnostics));
    Warnings source = diagnostics.warnings();
    const auto finish = [&steps, &source] {
        source.sortByLine();
        steps.warnings = source;
        steps.warnings.append(steps.script.warnings);
    };
    // A reading that broke off ends the steps here.
    if (!loaded.status.message().empty()) {
        steps.failures.push_back(loaded.status);
        return finish();
    }
    Menu& menu = steps.menu;
    menu = readMenu(loaded.document);
    // A file that cannot be opened reads as an empty one: the console says
    // its output is missing, standard error only why the file is unread.
    if (!loaded.status.ok()) {
        steps.failures.push_back(checkGeneratorSettings(menu.settings).at(path).saying(loaded.status.reason()));
        return finish();
    }
    source.append(checkSource(loaded.document, menu, path));
    if (besideSource && !menu.settings.output.empty()) menu.settings.output = pathBeside(path, menu.settings.output);
    const Status usable = checkGeneratorSettings(menu.settings);
    if (!usable.ok()) {
        settingsFailures(path, menu, usable, steps.failures);
        return finish();
    }
    steps.names = drawScriptNames(menu, toolkit);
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
