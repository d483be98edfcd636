/*
 * Renders a menu into script files held in memory. The output is sized from a rough estimate of
 * the first file. The head and then the map and point lines are written, and the output is
 * finished into files and findings.
 */
#include "generator/script.h"

#include "document/document.h"
#include "generator/maps_and_points.h"
#include "menu/menu.h"
#include "generator/script_head.h"
#include "generator/script_names.h"
#include "menu/settings.h"

namespace {

// Returns more than the first file of the script of `menu` holds: room
// made once, of which the pages never written cost nothing.
std::size_t roomForFirstFile(const Menu& menu, const ScriptNames& names) {
    // A rough line is 160 bytes plus four copies of the next-point name; a name of 10 bytes gives
    // 200.
    const std::size_t perLine = 160 + 4 * names.controls.nextPoint.size();
    std::size_t bytes = headerBanner.size() + sayLine.size() + 6 * perLine;
    std::size_t lines = 0;
    for (std::size_t m = 0; m < menu.maps.size(); ++m) {
        const MenuMap& map = menu.maps[m];
        const std::size_t prefixes = menu.settings.global_echo_map_prefix.size() +
                                     menu.settings.global_echo_point_prefix.size() +
                                     (map.prefixEntry == nullptr ? 0 : map.prefixEntry->text.size()) +
                                     (map.displayEntry == nullptr ? 0 : map.displayEntry->text.size());
        // A map's line adds three copies of its variable prefix and two of its texts to perLine;
        // each point adds the same, plus its label and coordinates.
        const std::size_t perMap = perLine + 3 * names.mapPrefixes[m].size() + 2 * prefixes;
        bytes += perMap;
        for (const MenuPoint& point : map.points) bytes += perMap + point.label.size() + point.coordinates.size();
        lines += 1 + map.points.size();
        // A file ends past max_lines: the first holds no more.
        if (menu.settings.max_lines != 0 && lines > menu.settings.max_lines) break;
    }
    return bytes;
}

}  // namespace

Script renderScript(const Menu& menu, const ScriptNames& names, const ScriptTexts* texts) {
    ScriptOutput output(menu.settings.output, menu.settings.max_lines);
    std::size_t points = 0;
    for (const MenuMap& map : menu.maps) points += map.points.size();
    output.reserve(roomForFirstFile(menu, names),
                   menu.settings.max_lines == 0 ? 2 + menu.maps.size() + points : 0);
    writeScriptHead(output, menu.settings, menu.lastMapIndex(), names.controls);
    writeMapsAndPoints(menu, names, output, texts == nullptr ? scriptTexts : *texts);
    Script script;
    script.files = output.finish(script.findings);
    return script;
}
