#include "generator/maps_and_points.h"

#include "document/diagnostics.h"
#include "document/document.h"
#include "generator/console_text.h"
#include "generator/menu.h"
#include "generator/script_head.h"
#include "generator/script_output.h"
#include "generator/settings.h"
#include "toolkit/console.h"
#include "toolkit/numbers.h"
#include "toolkit/random.h"
#include "toolkit/toolkit.h"

namespace {

// Returns the index after `index` in a list whose last index is `last`, or
// the first one after the last.
std::int32_t nextIndex(std::int32_t index, std::int32_t last) { return index < last ? index + 1 : 0; }

std::int32_t previousIndex(std::int32_t index, std::int32_t last) { return index > 0 ? index - 1 : last; }

}  // namespace

namespace {

// `text` without its blanks (TAB, space) at both ends.
std::string_view trimmed(std::string_view text) {
    const std::string_view::size_type first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::string_view();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

PointValue splitPointValue(const std::string& value) {
    PointValue point;
    const std::string_view whole(value);
    const std::string_view::size_type separator = whole.find(';');
    point.pointLabel = trimmed(whole.substr(0, separator));
    point.pointCoordinates =
        separator == std::string_view::npos ? defaultCoordinates : std::string(trimmed(whole.substr(separator + 1)));
    return point;
}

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

// Appends `prefix` and `text`, both console-safe, as the echo text they
// make: where they meet, "//" or "/*" is kept apart; with repetition, the
// prefix also follows every space of the text.
void appendEchoText(std::string& line, const std::string& prefix, const std::string& text, bool repeat) {
    if (repeat) {
        line += consoleSafe(prefix + repeatAfterSpaces(text, prefix, true));
        return;
    }
    line += prefix;
    if (!prefix.empty() && prefix.back() == '/' && !text.empty() && (text[0] == '/' || text[0] == '*')) line += ' ';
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

// The point variable line of point `point` (of `lastPoint`).
void pointVariableLine(std::string& line, const LineParts& parts, const std::string& mapPrefix, std::int32_t point,
                       std::int32_t lastPoint, const std::string& pointPrefix, const std::string& label,
                       const std::string& coordinates) {
    const ControlNames& names = parts.names;
    line = "seta ";
    line += mapPrefix;
    appendText(line, point);
    line += " \"echo ";
    appendEchoText(line, pointPrefix, label, parts.repeat);
    line += ';';
    appendSet(line, names.nextPoint, mapPrefix, nextIndex(point, lastPoint));
    line += ';';
    if (parts.previousPointKey) {
        appendSet(line, names.prevPoint, mapPrefix, previousIndex(point, lastPoint));
        line += ';';
    }
    line += "set ";
    line += names.gotoMap;
    line += " amtele ";
    line += coordinates;
    line += "\"\n";
}

}  // namespace

bool writeMapsAndPoints(const Menu& menu, const Document& document, const GeneratorSettings& settings,
                        const ControlNames& names, Toolkit& toolkit, ScriptOutput& output, Console& console,
                        Diagnostics& diagnostics) {
    const LineParts parts{names, !settings.key_previous_map.empty(), !settings.key_previous_point.empty(),
                          settings.repeat_prefixes == 1};
    const auto suffixLength = static_cast<std::uint32_t>(settings.random_suffix_length);
    const std::string mapEchoPrefix = consoleSafe(settings.global_echo_map_prefix);
    const std::string globalPointPrefix = consoleSafe(settings.global_echo_point_prefix);
    for (const char* key : {"global_echo_map_prefix", "global_echo_point_prefix"})
        warnIfNotConsoleSafe(document.findText(key), std::string("the setting ") + key, "", diagnostics);
    // A text as the script holds it: itself when it is safe already, else
    // its rewriting in `buffer`.
    const auto safe = [](const std::string& text, std::string& buffer) -> const std::string& {
        if (isConsoleSafe(text)) return text;
        buffer = consoleSafe(text);
        return buffer;
    };
    std::string safeLabel, safeCoordinates;
    std::string message;
    const std::int32_t lastMapIndex = menu.lastMapIndex();
    std::string line;

    for (std::int32_t map = 0; map <= lastMapIndex; ++map) {
        const MenuMap& entry = menu.maps[static_cast<std::size_t>(map)];
        console.progress("\nProcessing map " + shownOnTerminal(entry.name) + "\n");
        const std::string mapPrefix = "*" + consoleSafe(entry.name, ConsoleTextUse::VariableName) +
                                      toolkit.randomText(suffixLength, randomAlphabet) + "_";
        const std::string ofMap = " of map \"" + entry.name + "\"";
        warnIfNotConsoleSafe(entry.nameEntry, "the map name", "", diagnostics, ConsoleTextUse::VariableName);

        const auto lastPointIndex = static_cast<std::int32_t>(entry.points.size()) - 1;
        warnIfNotConsoleSafe(entry.displayEntry, "the display name", ofMap, diagnostics);
        const std::string display = entry.displayEntry == nullptr ? std::string() : entry.displayEntry->text;
        mapVariableLine(line, parts, map, lastMapIndex, mapEchoPrefix, consoleSafe(display), mapPrefix, lastPointIndex);
        if (!output.mapLine(line)) return false;

        // The map's own prefix is the same for every point of the map.
        warnIfNotConsoleSafe(entry.prefixEntry, "the echo_point_prefix", ofMap, diagnostics);
        const std::string pointPrefix =
            globalPointPrefix + consoleSafe(entry.prefixEntry == nullptr ? std::string() : entry.prefixEntry->text);

        for (std::int32_t point = 0; point <= lastPointIndex; ++point) {
            const DocumentEntry* item = entry.points[static_cast<std::size_t>(point)].entry;
            const PointValue value = splitPointValue(item == nullptr ? std::string() : item->text);
            message = "Dealing with point ";
            appendShownOnTerminal(message, value.pointLabel);
            message += '\n';
            console.progress(message);
            if (item != nullptr) {
                warnIfNotConsoleSafe(item->line, value.pointLabel, "the point label", ofMap, diagnostics);
                if (!isConsoleSafe(value.pointCoordinates))
                    warnIfNotConsoleSafe(item->line, value.pointCoordinates, "the coordinates",
                                         " of point \"" + value.pointLabel + "\"" + ofMap, diagnostics);
            }
            pointVariableLine(line, parts, mapPrefix, point, lastPointIndex, pointPrefix,
                              safe(value.pointLabel, safeLabel), safe(value.pointCoordinates, safeCoordinates));
            if (!output.pointLine(line)) return false;
        }
    }
    return true;
}
