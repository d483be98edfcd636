#include "generator/source_checks.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/game_rules.h"
#include "console/console_text.h"
#include "console/key_names.h"
#include "document/document.h"
#include "generator/menu.h"
#include "generator/settings.h"
#include "toolkit/numbers.h"
#include "toolkit/toolkit.h"
#include "toolkit/warnings.h"

namespace {

constexpr std::size_t maxSuggestionCandidates = 1000;

// The most comparison steps spent on finding a suggestion for one name:
// past them the name gets none, so that the checks' time grows with the
// file, however its names look.
constexpr std::size_t suggestionWork = 50000;

template <typename Names>
std::string nearestName(const std::string& name, const Names& candidates) {
    std::string best;
    std::size_t bestDistance = 0;
    std::size_t work = 0;
    for (const auto& candidate : candidates) {
        if (work > suggestionWork) break;
        const std::string_view text = candidate;
        const std::size_t distance = editDistance(name, text, 2, &work);
        if (distance == 0 || distance > 2 || 2 * distance >= text.size()) continue;
        if (best.empty() || distance < bestDistance) {
            best = std::string(text);
            bestDistance = distance;
        }
    }
    return best;
}

// ", did you mean \"NAME\"?" for the name of `candidates` nearest to
// `name`, or nothing when none is near.
template <typename Names>
std::string didYouMean(const std::string& name, const Names& candidates) {
    const std::string suggestion = nearestName(name, candidates);
    return suggestion.empty() ? std::string() : ": did you mean \"" + suggestion + "\"?";
}

// Warns when the number given for the count setting at `index` of
// settingFields lies outside what a 32-bit count holds, naming the count
// that is taken instead.
void warnIfCountChanges(const Menu& menu, std::size_t index, Diagnostics& diagnostics) {
    const DocumentEntry* entry = menu.settings.entries[index];
    if (entry == nullptr) return;
    const std::int64_t given = truncateToInt64(entry->number);
    const std::uint32_t taken = countSetting(entry->number);
    if (given != static_cast<std::int64_t>(taken))
        diagnostics.warn(entry->line, std::string(settingFields[index].key) + " " + std::to_string(given) +
                                          " lies outside 0 to 4294967295, so the count taken is " +
                                          std::to_string(taken) + ": write a number in that range");
}

void checkSettings(const Document& document, const Menu& menu, Diagnostics& diagnostics) {
    const std::vector<const DocumentEntry*> topLevel = document.topLevelRows();
    for (std::size_t i = 0; i < settingFields.size(); ++i) {
        const SettingField& field = settingFields[i];
        if (menu.settings.entries[i] != nullptr) {
            if (field.count != nullptr) warnIfCountChanges(menu, i, diagnostics);
            continue;
        }
        // Not given by a line of its own kind: the first line of the other
        // kind is the one the user meant.
        const auto otherKind = std::find_if(topLevel.begin(), topLevel.end(), [&field](const DocumentEntry* entry) {
            return entry->item < 0 && entry->name == field.key;
        });
        if (otherKind == topLevel.end()) continue;
        const std::string name = field.key;
        diagnostics.warn((*otherKind)->line,
                         field.kind == EntryKind::Text
                             ? name + " is a text setting, but this \"%\" line gives a number, so it stays unset; "
                                      "write it on a \"$\" line"
                             : name + " is a number setting, but this \"$\" line gives a text, so it stays 0; "
                                      "write it on a \"%\" line");
    }

    // Top-level names that are no setting but close to one.
    std::vector<std::string> known;
    for (const SettingField& field : settingFields) known.push_back(field.key);
    known.push_back(mapsListName);
    std::set<std::string> seen;
    for (const DocumentEntry* entry : topLevel) {
        const std::string name(entry->name);  // a list's name for its items
        if (std::find(known.begin(), known.end(), name) != known.end() || !seen.insert(name).second) continue;
        const std::string suggestion = nearestName(name, known);
        if (!suggestion.empty())
            diagnostics.warn(entry->line, "\"" + name + "\" is not a setting, so this line is not read: did you mean \"" +
                                              suggestion + "\"?");
    }
}

void checkLists(const Document& document, Diagnostics& diagnostics) {
    for (const DocumentList& list : document.lists(true)) {
        const std::size_t read = list.readable;
        if (read < list.items.size())
            diagnostics.warn(list.items[read].line, "the list \"" + list.key + "\" has no item " + std::to_string(read) +
                                                        ", so this item and the ones after it are never read");
    }
}

void checkMaps(const Document& document, const Menu& menu, Diagnostics& diagnostics) {
    std::vector<std::string> sectionNames;
    for (const TopLevelSection& section : document.topLevelSections()) sectionNames.push_back(section.name);

    for (const MenuMap& map : menu.maps) {
        if (map.nameEntry == nullptr) continue;
        const std::string mapName(trimBlanks(map.name));
        if (mapName.empty()) continue;
        if (!map.hasSection) {
            // Suggestions cost a comparison with every section: not for a file of thousands.
            const std::string suggestion =
                sectionNames.size() <= maxSuggestionCandidates ? nearestName(mapName, sectionNames) : std::string();
            diagnostics.warn(map.nameEntry->line, "the map \"" + mapName + "\" has no section \"{ " + mapName +
                                                      "\", so it has no name and no points" +
                                                      (suggestion.empty()
                                                           ? std::string()
                                                           : ": did you mean the section \"" + suggestion + "\"?"));
        }
        for (const MenuPoint& point : map.points)
            if (point.entry != nullptr && !point.separated)
                diagnostics.warn(point.entry->line, "this point has no \";\" between its label and its coordinates, so "
                                                    "it teleports to \"" + defaultCoordinates + "\"");
    }
    // The sections that hold a map's section: the map's own and every one around it.
    std::set<std::int32_t> holding;
    for (const MenuMap& map : menu.maps)
        for (std::int32_t path = map.sectionPath; path > 0 && holding.insert(path).second;)
            path = document.path(path).parent;
    for (const TopLevelSection& section : document.topLevelSections()) {
        if (section.name.empty()) continue;
        if (holding.count(document.section(section.name).path()) == 0)
            diagnostics.warn(section.line, "no map in the list \"maps\" names the section \"" + section.name +
                                               "\", so it is not written into the script");
    }
}

// Returns true when coordinates read as `read` are three to five numbers, as amtele
// takes them: x y z, then the view angles, each a decimal number that a
// blank or the end follows.
bool areCoordinates(const CoordinateNumbers& read) {
    return read.leadingNumbers == read.words && read.words >= 3 && read.words <= 5;
}

void checkPoints(const Menu& menu, Diagnostics& diagnostics) {
    for (const MenuMap& map : menu.maps) {
        if (map.nameEntry == nullptr || !map.hasSection) continue;
        const std::string mapName(trimBlanks(map.name));
        if (map.points.empty())
            diagnostics.warn(map.nameEntry->line, "the map \"" + mapName +
                                                      "\" has no points, so its keys show its name and teleport "
                                                      "nowhere: give its section a list \"$() points = LABEL ; X Y Z\"");
        for (const MenuPoint& point : map.points)
            if (point.entry != nullptr && point.separated && !areCoordinates(point.numbers))
                diagnostics.warn(point.entry->line,
                                 "the coordinates \"" + std::string(point.coordinates) + "\" of point \"" +
                                     std::string(point.label) + "\" are not three to five numbers (x y z, then the "
                                     "view angles), so the game cannot teleport there");
    }
}

// Warns of each point of a map at the place of an earlier point of the
// map: likely pasted twice, or its coordinates mistyped.
void checkSamePlaces(const Menu& menu, Diagnostics& diagnostics) {
    for (const MenuMap& map : menu.maps) {
        if (map.nameEntry == nullptr || !map.hasSection) continue;
        std::vector<const PointPosition*> positions(map.points.size(), nullptr);
        for (std::size_t i = 0; i < map.points.size(); ++i) {
            const MenuPoint& point = map.points[i];
            if (point.entry != nullptr && point.separated && point.placed()) positions[i] = &point.numbers.position;
        }
        const std::vector<std::ptrdiff_t> earlier = earlierAtSamePlace(positions);
        for (std::size_t i = 0; i < map.points.size(); ++i) {
            if (earlier[i] < 0) continue;
            const MenuPoint& point = map.points[i];
            const MenuPoint& first = map.points[static_cast<std::size_t>(earlier[i])];
            diagnostics.warn(point.entry->line, "the point \"" + std::string(point.label) + "\" of map \"" +
                                                    std::string(trimBlanks(map.name)) + "\" is at the place of point \"" +
                                                    std::string(first.label) + "\" (line " +
                                                    std::to_string(first.entry->line) +
                                                    "): one of the two is likely pasted twice or mistyped");
        }
    }
}

void checkKeys(const Menu& menu, Diagnostics& diagnostics) {
    // The key settings in the order of the file's lines.
    std::vector<std::size_t> keySettings;
    for (std::size_t i = 0; i < settingFields.size(); ++i) {
        const DocumentEntry* entry = menu.settings.entries[i];
        if (entry != nullptr && isKeySetting(settingFields[i]) && !entry->text.empty())
            keySettings.push_back(i);
    }
    std::sort(keySettings.begin(), keySettings.end(), [&menu](std::size_t a, std::size_t b) {
        return menu.settings.entries[a]->line < menu.settings.entries[b]->line;
    });
    std::map<std::string, std::size_t> given;  // each key, by the setting that gave it first
    for (const std::size_t i : keySettings) {
        const DocumentEntry* entry = menu.settings.entries[i];
        const std::string field = settingFields[i].key;
        const std::string value(entry->text);
        // The key as the game binds it, however it is named.
        const std::string key = keyBoundBy(value);
        if (key.empty()) {
            diagnostics.warn(entry->line, "\"" + value + "\" is no key the game knows, so " + field +
                                              " binds nothing" + keySuggestion(value));
            continue;
        }
        const auto [first, isNew] = given.emplace(key, i);
        if (isNew) continue;
        const std::size_t earlier = first->second;
        diagnostics.warn(entry->line, std::string(settingFields[earlier].key) + " (line " +
                                          std::to_string(menu.settings.entries[earlier]->line) + ") and " + field +
                                          " are both the key \"" + value +
                                          "\", which does one thing in the game: give each its own key");
    }
}

void checkMapSections(const Document& document, const Menu& menu, Diagnostics& diagnostics) {
    std::set<std::string> mapNames;
    std::set<std::int32_t> mapSections;  // the Document's paths of the maps' sections
    for (const MenuMap& map : menu.maps)
        if (map.hasSection) {
            mapNames.insert(std::string(trimBlanks(map.name)));
            mapSections.insert(map.sectionPath);
        }
    const std::vector<std::string>& known = MapSectionSettings::all;
    std::set<std::pair<std::int32_t, std::string>> warned;
    // The rows of a list's items share their name's text: a row of the
    // same path and text as the row before is told as that one was.
    const DocumentEntry* before = nullptr;
    for (std::int32_t row = 0; row < document.entryCount(); ++row) {
        const DocumentEntry& entry = document.entry(row);
        const bool again = before != nullptr && entry.path == before->path && entry.name.data() == before->name.data() &&
                           entry.name.size() == before->name.size();
        before = &entry;
        if (again) continue;
        // Only the rows of a map's own section, not of sections inside it.
        if (mapSections.count(entry.path) == 0 || std::find(known.begin(), known.end(), entry.name) != known.end() ||
            !warned.insert({entry.path, std::string(entry.name)}).second)
            continue;
        const std::string name(entry.name);
        const std::string suggestion = didYouMean(name, known);
        diagnostics.warn(entry.line, "\"" + name + "\" is not a setting of a map section, so this line is not read" +
                                         (suggestion.empty() ? std::string(" (a map section has name, echo_point_prefix "
                                                                           "and points)")
                                                             : suggestion));
    }
    std::map<std::string, std::int32_t> opened;
    for (const TopLevelSection& section : document.topLevelSections()) {
        if (mapNames.count(section.name) == 0) continue;
        const auto [first, isNew] = opened.emplace(section.name, section.line);
        if (!isNew)
            diagnostics.warn(section.line, "the section \"" + section.name + "\" is given again (first at line " +
                                               std::to_string(first->second) +
                                               "): what it sets again replaces the first one's, and a list given "
                                               "again starts over at its first item");
    }
}

}  // namespace

std::size_t editDistance(std::string_view a, std::string_view b, std::size_t limit, std::size_t* work) {
    const std::size_t n = a.size(), m = b.size();
    if ((n > m ? n - m : m - n) > limit) return limit + 1;
    limit = std::min(limit, std::max(n, m));
    const std::size_t beyond = limit + 1;  // any distance past the limit
    // Three rows of the cells within `limit` of the diagonal: two letters
    // swapped count as one edit, as a typing slip does.
    std::vector<std::size_t> before(m + 1, beyond), above(m + 1, beyond), row(m + 1, beyond);
    for (std::size_t j = 0; j <= m && j <= limit; ++j) row[j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        before.swap(above);
        above.swap(row);
        const std::size_t low = i > limit ? i - limit : 1;
        const std::size_t high = std::min(m, i + limit);
        row[0] = i <= limit ? i : beyond;
        if (low > 1) row[low - 1] = beyond;
        std::size_t least = low == 1 ? row[0] : beyond;
        for (std::size_t j = low; j <= high; ++j) {
            std::size_t cell = std::min({above[j] + 1, row[j - 1] + 1, above[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) cell = std::min(cell, before[j - 2] + 1);
            row[j] = std::min(cell, beyond);
            least = std::min(least, row[j]);
        }
        if (high < m) row[high + 1] = beyond;
        if (work != nullptr) *work += high + 1 - low;
        // Every way on is past the limit already.
        if (least > limit) return beyond;
    }
    return row[m];
}

std::string keySuggestion(const std::string& key) {
    std::string upper = key;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    const std::string near = didYouMean(upper, keyNames());
    if (!near.empty()) return near;
    // Key names are short: one slip from one ("F77" for "F7") is near enough.
    for (const std::string& name : keyNames())
        if (editDistance(upper, name, 1) == 1) return ": did you mean \"" + name + "\"?";
    return std::string();
}

Warnings checkSource(const Document& document, const Menu& menu, const std::string& path) {
    Diagnostics diagnostics(path);
    checkSettings(document, menu, diagnostics);
    checkLists(document, diagnostics);
    checkMaps(document, menu, diagnostics);
    checkPoints(menu, diagnostics);
    checkSamePlaces(menu, diagnostics);
    checkKeys(menu, diagnostics);
    checkMapSections(document, menu, diagnostics);
    return diagnostics.warnings();
}
