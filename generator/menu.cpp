#include "generator/menu.h"

#include "document/document.h"
#include "toolkit/numbers.h"
#include "toolkit/toolkit.h"

const std::string MapSectionSettings::name = "name";
const std::string MapSectionSettings::echoPointPrefix = "echo_point_prefix";
const std::string MapSectionSettings::points = "points";
const std::vector<std::string> MapSectionSettings::all = {name, echoPointPrefix, points};

PointView splitPointView(std::string_view value) {
    const std::string_view::size_type separator = value.find(';');
    if (separator == std::string_view::npos) return {trimBlanks(value), defaultCoordinates};
    return {trimBlanks(value.substr(0, separator)), trimBlanks(value.substr(separator + 1))};
}

bool readPosition(std::string_view coordinates, PointPosition& position) {
    double* const parts[] = {&position.x, &position.y, &position.z};
    std::size_t at = 0;
    for (double* part : parts) {
        while (at < coordinates.size() && (coordinates[at] == ' ' || coordinates[at] == '\t')) ++at;
        const std::size_t length = numberLength(coordinates.substr(at));
        if (length == 0) return false;
        double value = 0;
        toNumber(std::string(coordinates.substr(at, length)), value);
        *part = value;
        at += length;
        if (at < coordinates.size() && coordinates[at] != ' ' && coordinates[at] != '\t') return false;
    }
    return true;
}

Menu readMenu(const Document& document) {
    Menu menu;
    menu.settings = readGeneratorSettings(document);
    for (const DocumentEntry* nameEntry : document.section(std::string()).listTexts(mapsListName)) {
        MenuMap& map = menu.maps.emplace_back();
        map.nameEntry = nameEntry;
        if (nameEntry != nullptr) map.name = nameEntry->text;
    }
    for (MenuMap& map : menu.maps) {
        const DocumentSection section = document.section(map.name);
        map.hasSection = section.exists();
        map.sectionPath = section.path();
        map.displayEntry = section.findText(MapSectionSettings::name);
        map.prefixEntry = section.findText(MapSectionSettings::echoPointPrefix);
        map.points = readMapPoints(section);
    }
    return menu;
}

std::vector<MenuPoint> readMapPoints(const DocumentSection& section) {
    std::vector<MenuPoint> points;
    for (const DocumentEntry* entry : section.listTexts(MapSectionSettings::points)) {
        const PointView view = splitPointView(entry == nullptr ? std::string_view() : entry->text);
        points.push_back({entry, view.label, view.coordinates,
                          entry != nullptr && entry->text.find(';') != std::string_view::npos});
    }
    return points;
}
