#include "check/expected_menu.h"

#include "console/console_text.h"
#include "document/document.h"
#include "menu/menu.h"

namespace {

// The text of an echo as the menu gives it: the prefix, then the text,
// and with `repeat` the prefix again after each of the text's spaces.
// Worked out here, apart from the renderer, so that a fault of its own
// helpers shows as a difference.
std::string prefixed(const std::string& prefix, std::string_view text, bool repeat) {
    std::string echo = prefix;
    for (const char c : text) {
        echo += c;
        if (repeat && c == ' ') echo += prefix;
    }
    return echo;
}

std::string textOf(const DocumentEntry* entry) { return entry == nullptr ? std::string() : std::string(entry->text); }

}  // namespace

std::vector<OutlineMap> expectedMenu(const Menu& menu) {
    const GeneratorSettings& settings = menu.settings;
    const bool repeat = settings.repeat_prefixes == 1;
    std::vector<OutlineMap> maps;
    maps.reserve(menu.maps.size());
    for (const MenuMap& map : menu.maps) {
        OutlineMap& expected = maps.emplace_back();
        expected.name = map.name;
        // A text goes into the script as the console must read it, whole.
        expected.echo = consoleSafe(prefixed(settings.global_echo_map_prefix, textOf(map.displayEntry), repeat));
        const std::string prefix = settings.global_echo_point_prefix + textOf(map.prefixEntry);
        expected.points.reserve(map.points.size());
        for (const MenuPoint& point : map.points)
            expected.points.push_back({consoleSafe(prefixed(prefix, point.label, repeat)),
                                       consoleSafe(std::string(point.coordinates)), point.label});
    }
    return maps;
}
