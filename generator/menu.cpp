/*
 * Reads the menu out of a Document: the settings, then one map for each item of the top-level
 * list, then each map's section for its display name, point prefix and points. A point's text
 * splits at its first ';' into a trimmed label and trimmed coordinates. The coordinate helpers
 * count the blank-separated words and the numbers that lead them. earlierAtSamePlace finds, for
 * each position, the first earlier position equal to it.
 */
#include "generator/menu.h"

#include <unordered_map>

#include "console/game_rules.h"
#include "document/document.h"
#include "toolkit/numbers.h"
#include "toolkit/toolkit.h"

const std::string MapSectionSettings::name = "name";
const std::string MapSectionSettings::echoPointPrefix = "echo_point_prefix";
const std::string MapSectionSettings::points = "points";
// Defined after the three names: statics of one file are built in order, so the list copies
// strings that are already made.
const std::vector<std::string> MapSectionSettings::all = {name, echoPointPrefix, points};

PointView splitPointView(std::string_view value) {
    const std::string_view::size_type separator = value.find(';');
    // Without a ';' the whole text is the label and the point takes defaultCoordinates. " Hall ; 1
    // 2 3" gives "Hall" and "1 2 3", and any later ';' stays in the coordinates.
    if (separator == std::string_view::npos) return {trimBlanks(value), defaultCoordinates};
    return {trimBlanks(value.substr(0, separator)), trimBlanks(value.substr(separator + 1))};
}

CoordinateNumbers readCoordinateNumbers(std::string_view coordinates) {
    CoordinateNumbers read;
    double* const first[] = {&read.position.x, &read.position.y, &read.position.z};
    bool numbers = true;
    for (std::size_t at = 0;;) {
        while (at < coordinates.size() && isConsoleBlank(coordinates[at])) ++at;
        if (at >= coordinates.size()) break;
        std::size_t end = at;
        while (end < coordinates.size() && !isConsoleBlank(coordinates[end])) ++end;
        double value = 0;
        // Once a word is no number, numbers stays false and later numbers are not counted. "10 20
        // abc 30" gives 4 words and 2 leading numbers, with x 10 and y 20; only the first three
        // numbers are stored.
        numbers = numbers && readNumber(coordinates.substr(at, end - at), value);
        if (numbers) {
            if (read.leadingNumbers < 3) *first[read.leadingNumbers] = value;
            ++read.leadingNumbers;
        }
        ++read.words;
        at = end;
    }
    return read;
}

bool readPosition(std::string_view coordinates, PointPosition& position) {
    const CoordinateNumbers read = readCoordinateNumbers(coordinates);
    // Words past the third number are allowed; on failure `position` is left as it was.
    if (read.leadingNumbers < 3) return false;
    position = read.position;
    return true;
}

std::vector<std::ptrdiff_t> earlierAtSamePlace(const std::vector<const PointPosition*>& positions) {
    struct Hash {
        std::size_t operator()(const PointPosition& p) const {
            return std::hash<double>()(p.x) * 961 + std::hash<double>()(p.y) * 31 + std::hash<double>()(p.z);
        }
    };
    std::unordered_map<PointPosition, std::ptrdiff_t, Hash> places;
    std::vector<std::ptrdiff_t> earlier(positions.size(), -1);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (positions[i] == nullptr) continue;
        // emplace keeps the first index at a place, so positions A, null, A, A give -1, -1, 0, 0.
        const auto [first, isNew] = places.emplace(*positions[i], static_cast<std::ptrdiff_t>(i));
        if (!isNew) earlier[i] = first->second;
    }
    return earlier;
}

Menu readMenu(const Document& document) {
    Menu menu;
    menu.settings = readGeneratorSettings(document);
    for (const DocumentEntry* nameEntry : document.section(std::string()).listTexts(mapsListName)) {
        MenuMap& map = menu.maps.emplace_back();
        map.nameEntry = nameEntry;
        // A list item that is no text keeps an empty name.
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
        // A null entry reads as an empty view. The last field records whether the text held a ';',
        // that is, whether the coordinates were written rather than defaulted.
        points.push_back({entry, view.label, view.coordinates,
                          entry != nullptr && entry->text.find(';') != std::string_view::npos});
    }
    return points;
}
