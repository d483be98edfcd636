#include "generator/maps_and_points.h"

#include <charconv>
#include <cstring>
#include <map>

#include "console/game_rules.h"
#include "document/diagnostics.h"
#include "document/document.h"
#include "generator/console_text.h"
#include "generator/menu.h"
#include "generator/script_head.h"
#include "generator/script_output.h"
#include "generator/settings.h"
#include "toolkit/report.h"
#include "toolkit/numbers.h"
#include "toolkit/random.h"
#include "toolkit/toolkit.h"

namespace {

// Returns the index after `index` in a list whose last index is `last`, or
// the first one after the last.
std::int32_t nextIndex(std::int32_t index, std::int32_t last) { return index < last ? index + 1 : 0; }

std::int32_t previousIndex(std::int32_t index, std::int32_t last) { return index > 0 ? index - 1 : last; }

}  // namespace

std::string repeatAfterSpaces(const std::string& text, const std::string& prefix, bool repeat) {
    if (!repeat) return text;
    return globalToolkit.replace(" ", " " + prefix, text, -1, 0);
}

namespace {

// The parts of a run that stay the same for every map and point line.
struct LineParts {
    const ControlNames& names;
    bool previousMapKey;
    bool previousPointKey;
    bool repeat;
};

void appendSet(std::string& line, const std::string& variable, const std::string& target, std::int32_t index) {
    line += "set ";
    line += variable;
    line += " vstr ";
    line += target;
    appendText(line, index);
}

// What goes between a console-safe prefix and a console-safe text so that
// they do not meet as "//" or "/*": a blank, or nothing.
std::string_view joint(std::string_view prefix, std::string_view text) {
    const bool comment = !prefix.empty() && prefix.back() == '/' && !text.empty() && (text[0] == '/' || text[0] == '*');
    return comment ? " " : "";
}

// Appends `prefix` and `text`, both console-safe, as the echo text they
// make: where they meet, "//" or "/*" is kept apart; with repetition, the
// prefix also follows every space of the text.
void appendEchoText(std::string& line, const std::string& prefix, std::string_view text, bool repeat) {
    if (repeat) {
        line += consoleSafe(prefix + repeatAfterSpaces(std::string(text), prefix, true));
        return;
    }
    line += prefix;
    line += joint(prefix, text);
    line += text;
}

// The map variable line of map `map` (of `lastMap`), whose points are named
// `mapPrefix` and a number up to `lastPoint`.
void mapVariableLine(std::string& line, const LineParts& parts, std::int32_t map, std::int32_t lastMap,
                     const std::string& mapEchoPrefix, const std::string& display, const std::string& mapPrefix,
                     std::int32_t lastPoint) {
    const ControlNames& names = parts.names;
    line = "seta ";
    line += names.mapSelect;
    appendText(line, map);
    line += " \"echo ";
    appendEchoText(line, mapEchoPrefix, display, parts.repeat);
    line += ';';
    appendSet(line, names.nextMap, names.mapSelect, nextIndex(map, lastMap));
    line += ';';
    if (parts.previousMapKey) {
        appendSet(line, names.prevMap, names.mapSelect, previousIndex(map, lastMap));
        line += ';';
    }
    appendSet(line, names.nextPoint, mapPrefix, 0);
    line += ';';
    if (parts.previousPointKey) appendSet(line, names.prevPoint, mapPrefix, lastPoint);
    line += "\"\n";
}

// The point variable lines of one map: the texts they share are put
// together once, and each line adds its own.
class PointLines {
public:
    PointLines(const LineParts& parts, const std::string& mapPrefix, const std::string& pointPrefix,
               std::int32_t lastPoint)
        : parts_(parts), pointPrefix_(pointPrefix), lastPoint_(lastPoint), head_("seta " + mapPrefix),
          next_(";set " + parts.names.nextPoint + " vstr " + mapPrefix),
          previous_(";set " + parts.names.prevPoint + " vstr " + mapPrefix),
          go_(";set " + parts.names.gotoMap + " amtele ") {}

    /// Returns the line of point `point`, with its label and coordinates
    /// already console-safe, valid until the next call.
    std::string_view build(std::int32_t point, std::string_view label, std::string_view coordinates) {
        std::string_view echo = label;
        std::string_view join;  // between the prefix and the label
        if (parts_.repeat) {
            echo_.clear();
            appendEchoText(echo_, pointPrefix_, label, true);
            echo = echo_;
        } else {
            join = joint(pointPrefix_, label);
        }
        const std::string_view prefix = parts_.repeat ? std::string_view() : std::string_view(pointPrefix_);
        char pointText[12], nextText[12], previousText[12];
        const bool previous = parts_.previousPointKey;
        const std::string_view pieces[] = {
            head_, numberText(pointText, point), " \"echo ", prefix, join, echo, next_,
            numberText(nextText, nextIndex(point, lastPoint_)), previous ? std::string_view(previous_) : std::string_view(),
            previous ? numberText(previousText, previousIndex(point, lastPoint_)) : std::string_view(), go_, coordinates,
            "\"\n"};
        // The line is as long as its pieces, measured from the pieces themselves.
        std::size_t size = 0;
        for (const std::string_view piece : pieces) size += piece.size();
        line_.resize(size);  // its memory stays from one line to the next
        char* at = line_.data();
        for (const std::string_view piece : pieces) {
            if (piece.empty()) continue;  // an empty view may point nowhere
            std::memcpy(at, piece.data(), piece.size());
            at += piece.size();
        }
        return line_;
    }

private:
    // Writes `number` into `text` and returns it as a view of `text`.
    static std::string_view numberText(char (&text)[12], std::int32_t number) {
        return std::string_view(text, static_cast<std::size_t>(std::to_chars(text, text + sizeof text, number).ptr - text));
    }

    const LineParts& parts_;
    const std::string& pointPrefix_;
    std::int32_t lastPoint_;
    std::string head_, next_, previous_, go_;
    std::string echo_;  // the echo text, when the prefix is repeated
    std::string line_;  // where the line is built
};

// Returns the start of the variable names of each map of `menu`: "*", the
// console-safe map name, its random suffix (drawn in the order of the
// maps) and "_". The game compares variable names without letter case:
// where two different maps would share their names, the later one's get a
// tail "_2" (or "_3", ...) that no other map's names begin with, and a
// warning names both maps.
std::vector<std::string> mapVariablePrefixes(const Menu& menu, std::uint32_t suffixLength, Toolkit& toolkit,
                                             Diagnostics& diagnostics) {
    std::vector<std::string> prefixes;
    std::map<std::string, std::size_t> taken;  // a lower-case start of names, by its map
    for (const MenuMap& map : menu.maps) {
        prefixes.push_back("*" + consoleSafe(map.name, ConsoleTextUse::VariableName) +
                           toolkit.randomText(suffixLength, randomAlphabet));
        taken.emplace(caseFolded(prefixes.back() + "_"), prefixes.size() - 1);
    }
    for (std::size_t m = 0; m < prefixes.size(); ++m) {
        const std::size_t owner = taken[caseFolded(prefixes[m] + "_")];
        // The same map listed twice is one map.
        if (owner == m || menu.maps[owner].name == menu.maps[m].name) {
            prefixes[m] += "_";
            continue;
        }
        std::string tail;
        for (int n = 2; tail.empty() || taken.count(caseFolded(prefixes[m] + tail + "_")) != 0; ++n)
            tail = "_" + std::to_string(n);
        taken.emplace(caseFolded(prefixes[m] + tail + "_"), m);
        const MenuMap& first = menu.maps[owner];
        const MenuMap& later = menu.maps[m];
        diagnostics.warn(later.nameEntry == nullptr ? 0 : later.nameEntry->line,
                         "the maps \"" + first.name + "\"" +
                             (first.nameEntry == nullptr ? std::string() : " (line " + std::to_string(first.nameEntry->line) + ")") +
                             " and \"" + later.name + "\" would share their console variables (\"" + prefixes[m] +
                             "_...\"), whose names the game compares without letter case: this map's get the tail \"" +
                             tail + "\" to set them apart");
        prefixes[m] += tail + "_";
    }
    return prefixes;
}

}  // namespace

bool writeMapsAndPoints(const Menu& menu, const ControlNames& names, Toolkit& toolkit, ScriptOutput& output,
                        Reporter& reporter, Diagnostics& diagnostics, std::vector<OutlineMap>* outline) {
    const GeneratorSettings& settings = menu.settings;
    const LineParts parts{names, !settings.key_previous_map.empty(), !settings.key_previous_point.empty(),
                          settings.repeat_prefixes == 1};
    const auto suffixLength = static_cast<std::uint32_t>(settings.random_suffix_length);
    const std::string mapEchoPrefix = consoleSafe(settings.global_echo_map_prefix);
    const std::string globalPointPrefix = consoleSafe(settings.global_echo_point_prefix);
    warnIfNotConsoleSafe(settings.entryOf(&GeneratorSettings::global_echo_map_prefix),
                         "the setting global_echo_map_prefix", "", diagnostics);
    warnIfNotShown(settings.entryOf(&GeneratorSettings::global_echo_map_prefix), "the setting global_echo_map_prefix",
                   "", diagnostics);
    warnIfNotShown(settings.entryOf(&GeneratorSettings::global_echo_point_prefix),
                   "the setting global_echo_point_prefix", "", diagnostics);
    warnIfNotConsoleSafe(settings.entryOf(&GeneratorSettings::global_echo_point_prefix),
                         "the setting global_echo_point_prefix", "", diagnostics);
    // The rewritings of a point's texts that are not console-safe.
    std::string safeLabel, safeCoordinates;
    const std::int32_t lastMapIndex = menu.lastMapIndex();
    std::string line;
    const std::vector<std::string> prefixes = mapVariablePrefixes(menu, suffixLength, toolkit, diagnostics);

    for (std::int32_t map = 0; map <= lastMapIndex; ++map) {
        const MenuMap& entry = menu.maps[static_cast<std::size_t>(map)];
        reporter.progress("\nProcessing map ", entry.name, "\n");
        const std::string& mapPrefix = prefixes[static_cast<std::size_t>(map)];
        const std::string ofMap = " of map \"" + entry.name + "\"";
        warnIfNotConsoleSafe(entry.nameEntry, "the map name", "", diagnostics, ConsoleTextUse::VariableName);

        const auto lastPointIndex = static_cast<std::int32_t>(entry.points.size()) - 1;
        warnIfNotConsoleSafe(entry.displayEntry, "the display name", ofMap, diagnostics);
        warnIfNotShown(entry.displayEntry, "the display name", ofMap, diagnostics);
        const std::string display = entry.displayEntry == nullptr ? std::string() : std::string(entry.displayEntry->text);
        const std::string safeDisplay = consoleSafe(display);
        mapVariableLine(line, parts, map, lastMapIndex, mapEchoPrefix, safeDisplay, mapPrefix, lastPointIndex);
        if (outline != nullptr) {
            outline->push_back({entry.name, std::string(), {}});
            appendEchoText(outline->back().echo, mapEchoPrefix, safeDisplay, parts.repeat);
        }
        if (!output.mapLine(line)) return false;

        // The map's own prefix is the same for every point of the map.
        warnIfNotConsoleSafe(entry.prefixEntry, "the echo_point_prefix", ofMap, diagnostics);
        warnIfNotShown(entry.prefixEntry, "the echo_point_prefix", ofMap, diagnostics);
        const std::string pointPrefix =
            globalPointPrefix + consoleSafe(entry.prefixEntry == nullptr ? std::string() : std::string(entry.prefixEntry->text));

        PointLines pointLines(parts, mapPrefix, pointPrefix, lastPointIndex);
        for (std::int32_t point = 0; point <= lastPointIndex; ++point) {
            const MenuPoint& menuPoint = entry.points[static_cast<std::size_t>(point)];
            const DocumentEntry* item = menuPoint.entry;
            PointView value{menuPoint.label, menuPoint.coordinates};
            reporter.progress("Dealing with point ", value.label, "\n");
            const bool labelSafe = isConsoleSafe(value.label);
            const bool coordinatesSafe = isConsoleSafe(value.coordinates);
            if (item != nullptr && !(labelSafe && coordinatesSafe)) {
                const std::string label(value.label);
                warnIfNotConsoleSafe(item->line, label, "the point label", ofMap, diagnostics);
                warnIfNotConsoleSafe(item->line, std::string(value.coordinates), "the coordinates",
                                     " of point \"" + label + "\"" + ofMap, diagnostics);
            }
            if (item != nullptr && !isShownWhole(value.label))
                warnIfNotShown(item->line, std::string(value.label), "the point label", ofMap, diagnostics);
            if (!labelSafe) value.label = safeLabel = consoleSafe(std::string(value.label));
            if (!coordinatesSafe) value.coordinates = safeCoordinates = consoleSafe(std::string(value.coordinates));
            const std::string_view pointLine = pointLines.build(point, value.label, value.coordinates);
            if (outline != nullptr) {
                outline->back().points.push_back({std::string(), std::string(value.coordinates), std::string(menuPoint.label)});
                appendEchoText(outline->back().points.back().echo, pointPrefix, value.label, parts.repeat);
            }
            if (!output.pointLine(pointLine)) return false;
        }
    }
    return true;
}
