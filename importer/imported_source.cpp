#include "importer/imported_source.h"

#include <algorithm>
#include <map>

#include "console/colour_codes.h"
#include "console/console_text.h"
#include "console/game_rules.h"
#include "document/source_format.h"
#include "importer/script_import.h"
#include "menu/menu.h"
#include "menu/settings.h"
#include "platform/paths.h"
#include "toolkit/numbers.h"
#include "toolkit/toolkit.h"

namespace {

// Returns how many bytes of colour codes `text` begins with.
std::size_t colourRunLength(std::string_view text) {
    std::size_t at = 0;
    while (gameColourAt(text, at) >= 0) at += 2;
    return at;
}

// Returns true when every blank of `echo` past `prefix` (which it begins
// with) is followed by `prefix`.
bool repeatsAfterBlanks(std::string_view echo, std::string_view prefix) {
    for (std::size_t at = echo.find(' ', prefix.size()); at != std::string_view::npos; at = echo.find(' ', at + 1))
        if (echo.substr(at + 1, prefix.size()) != prefix) return false;
    return true;
}

// True when some blank of `echoes` is followed by `prefix` (not empty):
// the prefix is seen repeated.
bool seenRepeated(const std::vector<std::string_view>& echoes, std::string_view prefix) {
    if (prefix.empty()) return false;
    for (const std::string_view echo : echoes)
        if (echo.find(" " + std::string(prefix), prefix.size()) != std::string_view::npos) return true;
    return false;
}

}  // namespace

std::string commonColourRun(const std::vector<std::string_view>& echoes, bool repeated) {
    if (echoes.empty()) return std::string();
    std::string_view run = echoes.front().substr(0, colourRunLength(echoes.front()));
    for (const std::string_view echo : echoes) {
        std::size_t same = 0;
        while (same < echo.size() && same < run.size() && echo[same] == run[same]) ++same;
        run = run.substr(0, same - same % 2);  // whole codes only
    }
    // A prefix said again after each blank: the longest run that is.
    if (repeated)
        while (!run.empty() && !std::all_of(echoes.begin(), echoes.end(), [run](std::string_view echo) {
            return repeatsAfterBlanks(echo, run);
        }))
            run.remove_suffix(2);
    return std::string(run);
}

std::string withoutPrefix(std::string_view echo, const std::string& prefix, bool repeated) {
    std::string text(echo.substr(prefix.size()));
    return repeated && !prefix.empty() ? replaceAll(text, " " + prefix, " ") : text;
}

std::string importedSource(const ImportedScript& script, SourceShape shape) {
    // The prefixes: the maps' own, and each map's points'.
    std::vector<std::string_view> mapEchoes, allPoints;
    std::vector<std::vector<std::string_view>> pointEchoes;
    for (const ImportedMap& map : script.maps) {
        mapEchoes.push_back(map.echo);
        pointEchoes.emplace_back();
        for (const ImportedPoint& point : map.points) pointEchoes.back().push_back(point.echo);
    }
    // Repeated prefixes, where some blank shows one repeated; else each
    // group's whole common run.
    bool repeated = false;
    std::string mapPrefix;
    std::vector<std::string> pointPrefixes(script.maps.size());
    if (shape == SourceShape::Readable) {
        for (const bool repeat : {true, false}) {
            mapPrefix = commonColourRun(mapEchoes, repeat);
            bool seen = seenRepeated(mapEchoes, mapPrefix);
            for (std::size_t m = 0; m < script.maps.size(); ++m) {
                pointPrefixes[m] = commonColourRun(pointEchoes[m], repeat);
                seen = seen || seenRepeated(pointEchoes[m], pointPrefixes[m]);
            }
            repeated = repeat;
            if (!repeat || seen) break;
        }
    }
    // The global point prefix: the colour codes every map's points' prefix
    // begins with; each map's own, the rest.
    std::string pointPrefix;
    {
        std::vector<std::string_view> withPoints;
        for (std::size_t m = 0; m < script.maps.size(); ++m)
            if (!script.maps[m].points.empty()) withPoints.push_back(pointPrefixes[m]);
        pointPrefix = commonColourRun(withPoints, false);
    }

    const std::string name = execName(script.path);
    // A file's name in a comment line, without the line breaks it may hold.
    std::string named = name;
    std::replace_if(named.begin(), named.end(), [](char c) { return c == '\n' || c == '\r'; }, '?');
    std::vector<std::string> lines;
    const auto text = [&lines](const char* key, const std::string& value) {
        lines.push_back(entryLine("", textSign, key, itemAsWritten(value)));
    };
    const auto number = [&lines](const char* key, std::uint64_t value) {
        lines.push_back(entryLine("", numberSign, key, std::to_string(value)));
    };
    lines.push_back("// The teleport menu of " + named + ", read back by telvorin --import.");
    lines.push_back("// Edit it, then write the script anew: telvorin " + withoutExtension(named) + ".txt");
    text("output", name);
    lines.emplace_back();
    for (std::size_t role = 0; role < keyRoleCount; ++role)
        if (!script.keys.keys[role].empty()) text(keySetting(static_cast<KeyRole>(role)).key, script.keys.keys[role]);
    lines.emplace_back();
    if (!mapPrefix.empty()) text("global_echo_map_prefix", mapPrefix);
    if (!pointPrefix.empty()) text("global_echo_point_prefix", pointPrefix);
    number("repeat_prefixes", repeated ? 1 : 0);
    number("random_suffix_length", script.suffixLength);
    number("max_lines", script.maxLines);
    lines.emplace_back();

    // The maps in the order of the walk; a map listed twice has one section.
    for (std::size_t m = 0; m < script.maps.size(); ++m) {
        const std::string item = itemAsWritten(script.maps[m].name);
        lines.push_back(m == 0 ? listStartLine("", textSign, mapsListName, item) : item);
    }
    std::map<std::string, bool> written;
    for (std::size_t m = 0; m < script.maps.size(); ++m) {
        const ImportedMap& map = script.maps[m];
        if (written[map.name]) continue;
        written[map.name] = true;
        lines.emplace_back();
        lines.push_back(sectionStartLine(map.name));
        const std::string display = withoutPrefix(map.echo, mapPrefix, repeated);
        if (!display.empty()) lines.push_back(entryLine("  ", textSign, MapSectionSettings::name, itemAsWritten(display)));
        // (A map without points has no prefix of its own to tell.)
        const std::string own = map.points.empty() ? std::string() : pointPrefixes[m].substr(pointPrefix.size());
        if (!own.empty()) lines.push_back(entryLine("  ", textSign, MapSectionSettings::echoPointPrefix, itemAsWritten(own)));
        for (std::size_t p = 0; p < map.points.size(); ++p) {
            const ImportedPoint& point = map.points[p];
            const std::string item = itemAsWritten(pointValue(withoutPrefix(point.echo, pointPrefixes[m], repeated), point.coordinates));
            lines.push_back(p == 0 ? listStartLine("  ", textSign, MapSectionSettings::points, item) : "  " + item);
        }
        lines.emplace_back(sectionEndLine);
    }
    std::string source;
    for (const std::string& line : lines) source += line + "\n";
    return source;
}
