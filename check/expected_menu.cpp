#include "check/expected_menu.h"

#include "document/document.h"
#include "generator/maps_and_points.h"
#include "generator/menu.h"

std::vector<OutlineMap> expectedMenu(const Menu& menu) {
    const bool repeat = menu.settings.repeat_prefixes == 1;
    std::vector<OutlineMap> maps;
    maps.reserve(menu.maps.size());
    for (const MenuMap& map : menu.maps) {
        const std::string display = map.displayEntry == nullptr ? std::string() : std::string(map.displayEntry->text);
        OutlineMap& expected = maps.emplace_back();
        expected.name = map.name;
        expected.echo = echoText(menu.settings.global_echo_map_prefix, display, repeat);
        const std::string prefix = pointEchoPrefix(menu, map);
        expected.points.reserve(map.points.size());
        for (const MenuPoint& point : map.points)
            expected.points.push_back({echoText(prefix, std::string(point.label), repeat),
                                       scriptCoordinates(std::string(point.coordinates)), point.label});
    }
    return maps;
}
