#include "menu/menu.h"

#include <cstdint>
#include <cstring>


#include "console/game_rules.h"
#include "document/document.h"
#include "toolkit/numbers.h"
#include "toolkit/toolkit.h"

const std::string MapSectionSettings::name = "name";
const std::string MapSectionSettings::echoPointPrefix = "echo_point_prefix";
const std::string MapSectionSettings::points = "points";
const std::vector<std::string> MapSectionSettings::all = {name, echoPointPrefix, points};

namespace {

// Reads `coordinates` as readCoordinateNumbers does when they are plain
// numbers apart by single spaces, the common case, into `read`; false, with
// `read` half made, when they are anything else.
bool readPlainCoordinates(std::string_view coordinates, CoordinateNumbers& read) {
    double leading[3] = {0, 0, 0};
    std::uint32_t words = 0;
    const char* at = coordinates.data();
    const char* const end = at + coordinates.size();
    if (at == end) return false;
    for (;;) {
        double value;
        if (!readPlainNumberAt(at, end, value)) return false;
        if (words < 3) leading[words] = value;
        ++words;
        if (at == end) break;
        // One space, then the next number.
        if (*at != ' ' || ++at == end || isConsoleBlank(*at)) return false;
    }
    read.words = words;
    read.leadingNumbers = words;
    read.position = {leading[0], leading[1], leading[2]};
    read.plain = true;
    return true;
}

}  // namespace

CoordinateNumbers readCoordinateNumbers(std::string_view coordinates) {
    CoordinateNumbers read;
    if (readPlainCoordinates(coordinates, read)) return read;
    // Read into locals, which the compiler keeps in registers.
    double leading[3] = {0, 0, 0};
    std::uint32_t words = 0, leadingNumbers = 0;
    bool plain = true, numbers = true;
    const char* at = coordinates.data();
    const char* const end = at + coordinates.size();
    while (at != end) {
        // The gap before a word: one space is plain, anything else is not.
        if (isConsoleBlank(*at)) {
            if (*at != ' ' || (at + 1 != end && isConsoleBlank(at[1]))) plain = false;
            while (++at != end && isConsoleBlank(*at)) {}
            if (at == end) break;
        }
        // Most words are plain numbers, read as the word is passed over.
        const char* const word = at;
        double value = 0;
        bool number = numbers && readPlainNumberAt(at, end, value) && (at == end || isConsoleBlank(*at));
        if (!number) {
            plain = false;
            while (at != end && !isConsoleBlank(*at)) ++at;
            if (numbers) number = readNumber(std::string_view(word, static_cast<std::size_t>(at - word)), value);
        }
        numbers = number;
        if (numbers) {
            if (leadingNumbers < 3) leading[leadingNumbers] = value;
            ++leadingNumbers;
        }
        ++words;
    }
    read.words = words;
    read.leadingNumbers = leadingNumbers;
    read.position = {leading[0], leading[1], leading[2]};
    read.plain = plain;
    return read;
}

std::vector<std::string_view> coordinateWords(std::string_view coordinates) {
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at < coordinates.size();) {
        while (at < coordinates.size() && isConsoleBlank(coordinates[at])) ++at;
        const std::size_t start = at;
        while (at < coordinates.size() && !isConsoleBlank(coordinates[at])) ++at;
        if (at > start) words.push_back(coordinates.substr(start, at - start));
    }
    return words;
}

std::string placeOf(std::string_view coordinates) {
    const std::vector<std::string_view> words = coordinateWords(coordinates);
    std::string place;
    for (std::size_t i = 0; i < words.size() && i < 3; ++i) place += (i == 0 ? "" : " ") + std::string(words[i]);
    return place;
}

bool readPosition(std::string_view coordinates, PointPosition& position) {
    const CoordinateNumbers read = readCoordinateNumbers(coordinates);
    if (read.leadingNumbers < 3) return false;
    position = read.position;
    return true;
}

namespace {

// The bits of `value`, 0 and -0 alike, as they are one place.
std::uint64_t bitsOf(double value) {
    std::uint64_t bits = 0;
    if (value != 0) std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A mix of the bits of a place: the three numbers' bits each multiplied
// apart, then mixed once.
std::uint64_t mixed(const PointPosition& position) {
    std::uint64_t bits = bitsOf(position.x) * 0x9E3779B97F4A7C15ull ^ bitsOf(position.y) * 0xC2B2AE3D27D4EB4Full ^
                         bitsOf(position.z) * 0x165667B19E3779F9ull;
    bits ^= bits >> 31;
    bits *= 0x7FB5D329728EA185ull;
    bits ^= bits >> 27;
    bits *= 0x81DADEF4BC2DD44Dull;
    return bits ^ (bits >> 33);
}

}  // namespace

std::vector<std::ptrdiff_t> earlierAtSamePlace(const std::vector<const PointPosition*>& positions) {
    // An open table of at least twice as many slots as points, each the
    // index of the first point at a place, or -1; probed slot by slot.
    std::size_t size = 16;
    while (size < 2 * positions.size()) size *= 2;
    std::vector<std::int32_t> slots(size, -1);  // half the room of a pointer-sized index
    std::vector<std::ptrdiff_t> earlier(positions.size(), -1);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const PointPosition* position = positions[i];
        if (position == nullptr) continue;
        std::size_t slot = mixed(*position) & (size - 1);
        while (slots[slot] >= 0 && !(*positions[static_cast<std::size_t>(slots[slot])] == *position))
            slot = (slot + 1) & (size - 1);
        if (slots[slot] >= 0)
            earlier[i] = slots[slot];
        else
            slots[slot] = static_cast<std::int32_t>(i);
    }
    return earlier;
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
    const std::vector<const DocumentEntry*> entries = section.listTexts(MapSectionSettings::points);
    std::vector<MenuPoint> points;
    points.reserve(entries.size());
    for (const DocumentEntry* entry : entries) {
        const PointView view = splitPointView(entry == nullptr ? std::string_view() : entry->text);
        points.push_back({entry, view.label, view.coordinates, readCoordinateNumbers(view.coordinates), view.separated,
                          lookAt(view.label), TextLook()});
        // Plain numbers apart by spaces hold no byte the console reads otherwise.
        MenuPoint& point = points.back();
        if (!point.numbers.plain) point.coordinatesLook = lookAt(point.coordinates);
    }
    return points;
}
