#include "generator/source_checks.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "document/diagnostics.h"
#include "document/document.h"
#include "generator/menu.h"
#include "generator/settings.h"
#include "toolkit/numbers.h"
#include "toolkit/toolkit.h"

namespace {

constexpr std::size_t maxSuggestionCandidates = 1000;

template <typename Names>
std::string nearestName(const std::string& name, const Names& candidates) {
    std::string best;
    std::size_t bestDistance = 0;
    for (const auto& candidate : candidates) {
        const std::string text = candidate;
        if (text.size() > name.size() + 2 || name.size() > text.size() + 2) continue;
        const std::size_t distance = editDistance(name, text);
        if (distance == 0 || distance > 2 || 2 * distance >= text.size()) continue;
        if (best.empty() || distance < bestDistance) {
            best = text;
            bestDistance = distance;
        }
    }
    return best;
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
    known.push_back("maps");
    std::set<std::string> seen;
    for (const DocumentEntry* entry : topLevel) {
        const std::string& name = entry->name;  // a list's name for its items
        if (std::find(known.begin(), known.end(), name) != known.end() || !seen.insert(name).second) continue;
        const std::string suggestion = nearestName(name, known);
        if (!suggestion.empty())
            diagnostics.warn(entry->line, "\"" + name + "\" is not a setting, so this line is not read: did you mean \"" +
                                              suggestion + "\"?");
    }
}

void checkLists(const Document& document, Diagnostics& diagnostics) {
    for (const DocumentList& list : document.lists()) {
        // The generator reads the items numbered from 0 up to the first gap.
        std::size_t read = 0;
        while (read < list.items.size() && list.items[read].index == read) ++read;
        if (read < list.items.size())
            diagnostics.warn(list.items[read].line, "the list \"" + list.key + "\" has no item " + std::to_string(read) +
                                                        ", so this item and the ones after it are never read");
    }
}

void checkMaps(const Document& document, const Menu& menu, Diagnostics& diagnostics) {
    std::vector<std::string> sectionNames;
    for (const TopLevelSection& section : document.topLevelSections()) sectionNames.push_back(section.name);

    std::vector<std::string> mapNames;
    for (const MenuMap& map : menu.maps) {
        if (map.nameEntry == nullptr) continue;
        const std::string mapName(trimBlanks(map.name));
        mapNames.push_back(mapName);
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
    std::sort(mapNames.begin(), mapNames.end());
    const auto isNamed = [&mapNames](const std::string& section) {
        if (std::binary_search(mapNames.begin(), mapNames.end(), section)) return true;
        // A map named after a section inside this one.
        const std::string inner = section + ".";
        const auto found = std::lower_bound(mapNames.begin(), mapNames.end(), inner);
        return found != mapNames.end() && found->compare(0, inner.size(), inner) == 0;
    };
    for (const TopLevelSection& section : document.topLevelSections()) {
        if (section.name.empty()) continue;
        if (!isNamed(section.name))
            diagnostics.warn(section.line, "no map in the list \"maps\" names the section \"" + section.name +
                                               "\", so it is not written into the script");
    }
}

}  // namespace

std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

void checkSource(const Document& document, const Menu& menu, Diagnostics& diagnostics) {
    checkSettings(document, menu, diagnostics);
    checkLists(document, diagnostics);
    checkMaps(document, menu, diagnostics);
}
