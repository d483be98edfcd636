/*
 * Builds the text a check prints: a key table, then one line per script file, the exec command,
 * the variable count and the menu as the game showed it. keyLines makes two passes over
 * settingFields: the first finds the widest shown key name, the second pads every name to that
 * width. Texts from the source or the game go through shownOnTerminal, and echoes go through
 * shownInColour, before they reach the terminal.
 */
#include "check/check_summary.h"

#include "console/colour_codes.h"

#include <algorithm>

#include "check/menu_in_game.h"
#include "generator/script_output.h"
#include "menu/settings.h"
#include "platform/files.h"
#include "toolkit/report.h"

std::string keyLines(const GeneratorSettings& settings) {
    std::size_t width = 0;
    for (const SettingField& field : settingFields)
        if (isKeySetting(field)) width = std::max(width, shownOnTerminal(settings.*field.text).size());
    std::string lines = "Keys:\n";
    for (const SettingField& field : settingFields) {
        if (!isKeySetting(field) || (settings.*field.text).empty()) continue;
        const std::string shown = shownOnTerminal(settings.*field.text);
        // The pad is the width minus the name's length plus two. With F5 and PAGEUP, the width is
        // 6: F5 gets 6-2+2 = 6 spaces and PAGEUP gets 2 before its action.
        lines += "  " + shown + std::string(width - shown.size() + 2, ' ') + field.action + "\n";
    }
    return lines;
}

std::string checkSummary(const GeneratorSettings& settings, const std::vector<ScriptFile>& files,
                         const std::vector<bool>& replaces, std::size_t variables,
                         const std::vector<OutlineMap>& shown, bool colours) {
    std::string summary = keyLines(settings) + "Script files:\n";
    // A file with no entry in `replaces`, because the vector is shorter, is called new rather than
    // read out of range.
    for (std::size_t i = 0; i < files.size(); ++i)
        summary += "  " + shownOnTerminal(fullPath(files[i].path)) + ": " +
                   (i < replaces.size() && replaces[i] ? "replaces" : "new") + ", " + std::to_string(files[i].lines) +
                   " lines, " + std::to_string(files[i].bytes) + " bytes\n";
    summary += "In the game's console, type: " + shownOnTerminal(playerExecCommand(files)) + "\n";
    summary += "Console variables: " + std::to_string(variables) + "\n";
    summary += "Menu, as the game shows it:\n";
    for (const OutlineMap& map : shown) {
        summary += "  " + shownOnTerminal(map.name) + ": " + shownInColour(map.echo, colours, ColourCodes::Written) + "\n";
        for (const OutlinePoint& point : map.points)
            summary += "    " + shownInColour(point.echo, colours, ColourCodes::Written) + " -> " +
                       (point.coordinates.empty() ? std::string("nowhere") : shownOnTerminal(point.coordinates)) + "\n";
    }
    return summary;
}
