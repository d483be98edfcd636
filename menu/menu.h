// The menu a source file describes, read from the Document once for every
// part of the generator that walks it (the source checks, the writer, the
// plan of files, the check): the settings with the entries that made them,
// the maps in the order of the list maps with their sections, and each
// point split once into its label and its coordinates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_text.h"
#include "document/source_format.h"
#include "menu/settings.h"

class Document;
class DocumentSection;
struct DocumentEntry;

/// The settings of a map's section, as the menu reads them: the name the
/// game shows, the prefix of its points' echo texts, and the list of points.
struct MapSectionSettings {
    static const std::string name;
    static const std::string echoPointPrefix;
    static const std::string points;
    /// The three, in this order.
    static const std::vector<std::string> all;
};

/// The name of the top-level list of the menu's maps.
inline const std::string mapsListName = "maps";

/// Where a point lies: x, y and z, the first three numbers of its
/// coordinates.
struct PointPosition {
    double x = 0, y = 0, z = 0;
    bool operator==(const PointPosition& other) const { return x == other.x && y == other.y && z == other.z; }
};

/// What the game reads of a point's coordinates: words apart by the bytes
/// its console reads as blanks (console/game_rules.h), each a number or not.
struct CoordinateNumbers {
    PointPosition position;            ///< the first three numbers, where there are three
    std::uint32_t words = 0;           ///< how many words there are (a line holds far fewer than 2^32)
    std::uint32_t leadingNumbers = 0;  ///< how many words from the first are finite numbers
    bool plain = true;                 ///< only plain numbers (readPlainNumberAt) apart by single spaces
};

/// Returns what the game reads of `coordinates`: the one reading of
/// coordinates that the checks, the same-place index and the picture share.
CoordinateNumbers readCoordinateNumbers(std::string_view coordinates);

/// Returns true when coordinates read as `read` are three to five numbers,
/// as amtele takes them: x y z, then the view angles, each a decimal
/// number that a blank or the end follows.
inline bool areCoordinates(const CoordinateNumbers& read) {
    return read.leadingNumbers == read.words && read.words >= 3 && read.words <= 5;
}

/// Returns the words of `coordinates` as the game's console parts them, at
/// the bytes it reads as blanks: views of `coordinates`. Every part that
/// splits coordinates into words asks here.
std::vector<std::string_view> coordinateWords(std::string_view coordinates);

/// Returns the place of `coordinates`, its x y z: its first three words
/// (coordinateWords), apart by single spaces, its view angles left out.
std::string placeOf(std::string_view coordinates);

/// Reads the position from `coordinates` (readCoordinateNumbers); false
/// when they do not begin with three finite numbers.
bool readPosition(std::string_view coordinates, PointPosition& position);

/// Returns, for each of `positions` (null for a point without one), the
/// index of the first one before it at the same place, or -1: the one index
/// of points at one place, for the checks and the picture.
std::vector<std::ptrdiff_t> earlierAtSamePlace(const std::vector<const PointPosition*>& positions);

/// One point of a map.
struct MenuPoint {
    const DocumentEntry* entry = nullptr;  ///< its list item; null for an item stored as a number
    std::string_view label;                ///< as splitPointView gives it
    std::string_view coordinates;
    CoordinateNumbers numbers;             ///< the coordinates read once (readCoordinateNumbers)
    bool separated = false;                ///< its value holds the ";" between the two
    TextLook labelLook;                    ///< how the console takes the label (lookAt), looked at once
    TextLook coordinatesLook;              ///< and the coordinates

    /// True when the coordinates begin with three finite numbers: then
    /// numbers.position is where the point lies.
    bool placed() const { return numbers.leadingNumbers >= 3; }
};

/// One map of the list maps.
struct MenuMap {
    std::string name;                            ///< the item's text, as stored
    const DocumentEntry* nameEntry = nullptr;    ///< the item, null when it is no text
    const DocumentEntry* displayEntry = nullptr; ///< its section's name entry, or null
    const DocumentEntry* prefixEntry = nullptr;  ///< its section's echo_point_prefix, or null
    bool hasSection = false;                     ///< the source file has a section of its name (never with no nameEntry)
    std::int32_t sectionPath = -1;               ///< the Document's path of that section, -1 when none
    std::vector<MenuPoint> points;               ///< points(0) up to the first gap
};

/// The menu of a source file.
struct Menu {
    GeneratorSettings settings;
    std::vector<MenuMap> maps;  ///< maps(0) up to the first gap, of either kind

    /// Returns the index of the last map; -1 when there is none.
    std::int32_t lastMapIndex() const { return static_cast<std::int32_t>(maps.size()) - 1; }
};

/// Returns the menu of `document`, read through its queries.
Menu readMenu(const Document& document);

/// Returns the points of the map whose section is `section`, as readMenu
/// reads them: points(0) up to the first gap.
std::vector<MenuPoint> readMapPoints(const DocumentSection& section);
