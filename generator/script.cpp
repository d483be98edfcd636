#include "generator/script.h"

#include <fstream>

#include "document/diagnostics.h"
#include "generator/maps_and_points.h"
#include "generator/menu.h"
#include "generator/script_head.h"
#include "generator/settings.h"
#include "document/document.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "toolkit/report.h"

std::vector<std::string> plannedScriptFiles(const Menu& menu) {
    // The same output that writes the files, measuring counted lines only.
    ScriptOutput plan(menu.settings.output, menu.settings.max_lines, nullptr, ScriptOutput::Mode::Measure);
    plan.open();
    plan.headWritten();
    for (const MenuMap& map : menu.maps) {
        plan.mapLine(std::string());
        for (std::size_t point = 0; point < map.points.size(); ++point) plan.pointLine(std::string());
    }
    (void)plan.close();  // measuring cannot fail
    std::vector<std::string> paths;
    for (const ScriptFile& file : plan.files()) paths.push_back(file.path);
    return paths;
}

std::size_t consoleVariableCount(const Menu& menu) {
    const GeneratorSettings& settings = menu.settings;
    std::size_t variables = 4 + (settings.key_previous_map.empty() ? 0 : 1) +
                            (settings.key_previous_point.empty() ? 0 : 1) + menu.maps.size();
    for (const MenuMap& map : menu.maps) variables += map.points.size();
    return variables;
}

namespace {

// Returns true when the file at `path` begins as a script file of
// Telvorin's begins: a first file with the banner, a follow-on file with
// the line that opens it; line ends of either kind.
bool looksLikeScript(const std::string& path, bool first) {
    const std::string& start = first ? headerBanner.substr(0, 3 * (headerBanner.find('\n') + 1)) : followOnStart;
    std::ifstream file(path, std::ios::binary);
    std::string begun;
    for (char c; begun.size() < start.size() && file.get(c);)
        if (c != '\r') begun += c;
    return begun == start;
}

// Warns of each script file that is there already and that Telvorin did
// not write, since the run replaces it.
void warnAboutOthersFiles(const Menu& menu, const std::vector<std::string>& paths, Diagnostics& diagnostics) {
    const DocumentEntry* output = menu.settings.entryOf(&GeneratorSettings::output);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (inspectTarget(paths[i]).kind != FileTarget::Kind::Regular || looksLikeScript(paths[i], i == 0)) continue;
        diagnostics.warn(output == nullptr ? 0 : output->line,
                         "the file " + shownOnTerminal(paths[i]) +
                             " exists and does not look like a script Telvorin wrote, and the run replaces it: "
                             "name another output file to keep it");
    }
}

// Warns of script file names that the game's exec cannot run: a name
// without an extension (exec adds ".cfg" to it), one longer than the 63
// characters exec keeps, one its file system refuses.
void warnAboutExecNames(const Menu& menu, const std::vector<std::string>& paths, Diagnostics& diagnostics) {
    const DocumentEntry* output = menu.settings.entryOf(&GeneratorSettings::output);
    const std::int32_t line = output == nullptr ? 0 : output->line;
    const std::string first = execName(paths.front());
    if (first.find('.') == std::string::npos)
        diagnostics.warn(line, "the output file \"" + first + "\" has no extension, and the game's exec adds \".cfg\" "
                               "to a name without one, so it runs neither this file nor its follow-on files: name it "
                               "\"" + first + ".cfg\"");
    const std::string longest = execName(paths.back());
    if (longest.size() > consoleFileNameLimit)
        diagnostics.warn(line, "the script file name \"" + longest + "\" is " + std::to_string(longest.size()) +
                                   " characters long, and the game's exec keeps " +
                                   std::to_string(consoleFileNameLimit) +
                                   ", so it looks for another file: name the output with fewer characters");
    for (const char* refused : {"..", "::"})
        if (first.find(refused) != std::string::npos)
            diagnostics.warn(line, "the output file name \"" + first + "\" holds \"" + refused +
                                       "\", which the game's file system refuses, so exec cannot run it: rename it");
}

// Warns when the script creates more console variables than every engine
// of the game holds.
void warnAboutVariableCount(const Menu& menu, std::size_t variables, Diagnostics& diagnostics) {
    if (variables <= consoleVariableWarningLimit) return;
    const DocumentEntry* list = menu.maps.front().nameEntry;
    diagnostics.warn(list == nullptr ? 0 : list->line,
                     "the script creates " + std::to_string(variables) +
                         " console variables; engines of the game hold 1024 to 8192 in all, their own several "
                         "hundred included: a game that stops with \"Too many cvars\" needs fewer points per "
                         "script");
}

}  // namespace

Status writeScript(const Menu& menu, const std::string& sourcePath, Toolkit& toolkit, Reporter& reporter, Diagnostics& diagnostics, ScriptOutput::Mode mode,
                 ScriptSummary* summary) {
    const GeneratorSettings& settings = menu.settings;
    const std::size_t variables = consoleVariableCount(menu);
    warnAboutVariableCount(menu, variables, diagnostics);
    // Any of the files, not only the first, may be the source file.
    const std::vector<std::string> paths = plannedScriptFiles(menu);
    for (const std::string& path : paths) {
        if (isSameFile(path, sourcePath))
            return Status::failure("ERROR : The output file would overwrite the source file.\n");
    }
    if (mode != ScriptOutput::Mode::Measure) {
        warnAboutOthersFiles(menu, paths, diagnostics);
        warnAboutExecNames(menu, paths, diagnostics);
    }
    ScriptOutput output(settings.output, settings.max_lines, &reporter, mode);
    ControlNames names;
    // Each stops at the first failure, which the output keeps and close() gives.
    (void)(writeScriptHead(output, settings, menu.lastMapIndex(), toolkit, reporter, diagnostics, names) &&
           writeMapsAndPoints(menu, names, toolkit, output, reporter, diagnostics,
                              summary == nullptr ? nullptr : &summary->outline));
    Status written = output.close();
    if (summary != nullptr) {
        summary->files = output.files();
        summary->consoleVariables = variables;
    }
    return written;
}
