#include "generator/menu.h"

#include "document/document.h"
#include "toolkit/toolkit.h"

PointView splitPointView(std::string_view value) {
    const std::string_view::size_type separator = value.find(';');
    if (separator == std::string_view::npos) return {trimBlanks(value), defaultCoordinates};
    return {trimBlanks(value.substr(0, separator)), trimBlanks(value.substr(separator + 1))};
}

Menu readMenu(const Document& document) {
    Menu menu;
    menu.settings = readGeneratorSettings(document);
    for (const DocumentEntry* nameEntry : document.section(std::string()).listTexts("maps")) {
        MenuMap& map = menu.maps.emplace_back();
        map.nameEntry = nameEntry;
        if (nameEntry != nullptr) map.name = nameEntry->text;
    }
    for (MenuMap& map : menu.maps) {
        const DocumentSection section = document.section(map.name);
        map.hasSection = section.exists();
        map.displayEntry = section.findText("name");
        map.prefixEntry = section.findText("echo_point_prefix");
        for (const DocumentEntry* entry : section.listTexts("points")) {
            const PointView view = splitPointView(entry == nullptr ? std::string_view() : entry->text);
            map.points.push_back({entry, view.label, view.coordinates,
                                  entry != nullptr && entry->text.find(';') != std::string_view::npos});
        }
    }
    return menu;
}
