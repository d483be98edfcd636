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
#include "menu/menu.h"
#include "menu/settings.h"
#include "toolkit/numbers.h"
#include "toolkit/toolkit.h"
#include "toolkit/finding_list.h"
#include "toolkit/nearest_name.h"

namespace {

constexpr std::size_t maxSuggestionCandidates = 1000;

// Warns when the number given for the count setting at `index` of
// settingFields lies outside what a 32-bit count holds, naming the count
// that is taken instead.
void warnIfCountChanges(const Menu& menu, std::size_t index, Diagnostics& diagnostics) {
    const DocumentEntry* entry = menu.settings.entries[index];
    if (entry == nullptr) return;
    const std::int64_t given = truncateToInt64(entry->number);
    const std::uint32_t taken = countSetting(entry->number);
    if (given != static_cast<std::int64_t>(taken))
        diagnostics.add(FindingId::CountOutOfRange, entry->line,
                        {settingFields[index].key, std::to_string(given), std::to_string(taken)});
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
        diagnostics.add(field.kind == EntryKind::Text ? FindingId::TextSettingOnNumberLine
                                                      : FindingId::NumberSettingOnTextLine,
                        (*otherKind)->line, {field.key});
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
            diagnostics.add(FindingId::NotASetting, entry->line, {name, suggestion});
    }
}

void checkLists(const Document& document, Diagnostics& diagnostics) {
    for (const DocumentList& list : document.lists(true)) {
        const std::size_t read = list.readable;
        if (read < list.items.size())
            diagnostics.add(FindingId::ListGap, list.items[read].line, {list.key, std::to_string(read)});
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
            diagnostics.add(FindingId::MapWithoutSection, map.nameEntry->line, {mapName, suggestion});
        }
        for (const MenuPoint& point : map.points)
            if (point.entry != nullptr && !point.separated)
                diagnostics.add(FindingId::PointWithoutSeparator, point.entry->line, {defaultCoordinates});
    }
    // The sections that hold a map's section: the map's own and every one around it.
    std::set<std::int32_t> holding;
    for (const MenuMap& map : menu.maps)
        for (std::int32_t path = map.sectionPath; path > 0 && holding.insert(path).second;)
            path = document.path(path).parent;
    for (const TopLevelSection& section : document.topLevelSections()) {
        if (section.name.empty()) continue;
        if (holding.count(document.section(section.name).path()) == 0)
            diagnostics.add(FindingId::SectionOfNoMap, section.line, {section.name});
    }
}


void checkPoints(const Menu& menu, Diagnostics& diagnostics) {
    for (const MenuMap& map : menu.maps) {
        if (map.nameEntry == nullptr || !map.hasSection) continue;
        const std::string mapName(trimBlanks(map.name));
        if (map.points.empty())
            diagnostics.add(FindingId::MapWithoutPoints, map.nameEntry->line, {mapName});
        for (const MenuPoint& point : map.points)
            if (point.entry != nullptr && point.separated && !areCoordinates(point.numbers))
                diagnostics.add(FindingId::NotCoordinates, point.entry->line,
                                {std::string(point.coordinates), std::string(point.label)});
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
            diagnostics.add(FindingId::SamePlace, point.entry->line,
                            {std::string(point.label), std::string(trimBlanks(map.name)), std::string(first.label),
                             std::to_string(first.entry->line)});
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
            diagnostics.add(FindingId::UnknownKey, entry->line, {value, field, keySuggestion(value)});
            continue;
        }
        const auto [first, isNew] = given.emplace(key, i);
        if (isNew) continue;
        const std::size_t earlier = first->second;
        diagnostics.add(FindingId::KeyGivenTwice, entry->line,
                        {settingFields[earlier].key, std::to_string(menu.settings.entries[earlier]->line), field, value});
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
        diagnostics.add(FindingId::NotAMapSetting, entry.line, {name, nearestName(name, known)});
    }
    std::map<std::string, std::int32_t> opened;
    for (const TopLevelSection& section : document.topLevelSections()) {
        if (mapNames.count(section.name) == 0) continue;
        const auto [first, isNew] = opened.emplace(section.name, section.line);
        if (!isNew)
            diagnostics.add(FindingId::MapSectionAgain, section.line, {section.name, std::to_string(first->second)});
    }
}

}  // namespace

std::string keySuggestion(const std::string& key) {
    std::string upper = key;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    const std::string near = nearestName(upper, keyNames());
    if (!near.empty()) return near;
    // Key names are short: one slip from one ("F77" for "F7") is near enough.
    for (const std::string& name : keyNames())
        if (editDistance(upper, name, 1) == 1) return name;
    return std::string();
}

Findings checkSource(const Document& document, const Menu& menu, const std::string& path) {
    Diagnostics diagnostics(path);
    checkSettings(document, menu, diagnostics);
    checkLists(document, diagnostics);
    checkMaps(document, menu, diagnostics);
    checkPoints(menu, diagnostics);
    checkSamePlaces(menu, diagnostics);
    checkKeys(menu, diagnostics);
    checkMapSections(document, menu, diagnostics);
    return diagnostics.take();
}
