#include "generator/source_checks.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "document/diagnostics.h"
#include "document/document.h"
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

// Warns when the number given for the count setting `key` lies outside
// what a 32-bit count holds, naming the count that is taken instead.
void warnIfCountChanges(const std::vector<const DocumentEntry*>& settings, const char* key,
                        Diagnostics& diagnostics) {
    for (auto it = settings.rbegin(); it != settings.rend(); ++it) {
        const DocumentEntry& entry = **it;
        if (entry.name != key || entry.kind != EntryKind::Number) continue;
        const std::int64_t given = truncateToInt64(entry.number);
        const std::uint32_t taken = countSetting(entry.number);
        if (given != static_cast<std::int64_t>(taken))
            diagnostics.warn(entry.line, std::string(key) + " " + std::to_string(given) +
                                             " lies outside 0 to 4294967295, so the count taken is " +
                                             std::to_string(taken) + ": write a number in that range");
        return;
    }
}

void checkSettings(const Document& document, Diagnostics& diagnostics) {
    // The rows that can be settings: top-level entries that are no list item.
    std::vector<const DocumentEntry*> settings;
    for (std::int32_t row = 0; row < document.entryCount; ++row) {
        const DocumentEntry& entry = document.entries[static_cast<std::size_t>(row)];
        if (entry.path == 0 && entry.item < 0) settings.push_back(&entry);
    }
    for (const SettingField& field : settingFields) {
        // A setting given by a line of its own kind is read; otherwise the
        // first line of the other kind is the one the user meant.
        const DocumentEntry* otherKind = nullptr;
        bool read = false;
        for (std::size_t i = 0; i < settings.size() && !read; ++i) {
            const DocumentEntry& entry = *settings[i];
            if (entry.name != field.key) continue;
            read = entry.kind == field.kind;
            if (otherKind == nullptr) otherKind = &entry;
        }
        if (read && field.count != nullptr) warnIfCountChanges(settings, field.key, diagnostics);
        if (read || otherKind == nullptr) continue;
        const std::string name = field.key;
        diagnostics.warn(otherKind->line,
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
    for (std::int32_t row = 0; row < document.entryCount; ++row) {
        const DocumentEntry& entry = document.entries[static_cast<std::size_t>(row)];
        if (entry.path != 0) continue;  // in a section
        const std::string& name = entry.name;  // a list's name for its items
        if (std::find(known.begin(), known.end(), name) != known.end() || !seen.insert(name).second) continue;
        const std::string suggestion = nearestName(name, known);
        if (!suggestion.empty())
            diagnostics.warn(entry.line, "\"" + name + "\" is not a setting, so this line is not read: did you mean \"" +
                                             suggestion + "\"?");
    }
}

// One list item: its index, the row of its last text entry (-1 when it has
// none) and the line of its first entry.
struct ListItem {
    unsigned long index = 0;
    std::int32_t textRow = -1;
    std::int32_t line = 0;
};

// Every list of the document, with its items in index order.
class Lists {
public:
    explicit Lists(const Document& document) {
        // The rows of the list items.
        std::vector<std::int32_t> rows;
        rows.reserve(static_cast<std::size_t>(document.entryCount));
        for (std::int32_t row = 0; row < document.entryCount; ++row)
            if (document.entries[static_cast<std::size_t>(row)].item >= 0) rows.push_back(row);
        const auto entry = [&document](std::int32_t row) -> const DocumentEntry& {
            return document.entries[static_cast<std::size_t>(row)];
        };
        // Rows of one index stay in file order, so the last text row wins.
        const auto before = [&entry](std::int32_t rowA, std::int32_t rowB) {
            const DocumentEntry& a = entry(rowA);
            const DocumentEntry& b = entry(rowB);
            if (a.path != b.path) return a.path < b.path;
            return a.name != b.name ? a.name < b.name : a.item < b.item;
        };
        // Most files hold their lists in order already.
        if (!std::is_sorted(rows.begin(), rows.end(), before)) std::stable_sort(rows.begin(), rows.end(), before);
        for (const std::int32_t row : rows) {
            const DocumentEntry& item = entry(row);
            if (lists_.empty() || lists_.back().path != item.path || lists_.back().name != item.name)
                lists_.push_back({item.path, item.name, {}});
            std::vector<ListItem>& items = lists_.back().items;
            const auto index = static_cast<unsigned long>(item.item);
            if (items.empty() || items.back().index != index) items.push_back({index, -1, item.line});
            if (item.kind == EntryKind::Text) items.back().textRow = row;
        }
    }

    /// Calls `visit` with each list's path and name (in the document's
    /// paths) and its items.
    template <typename Visit>
    void forEach(Visit visit) const {
        for (const List& list : lists_) visit(list.path, list.name, list.items);
    }

    /// Returns the items of the list `name` under the path `path`.
    const std::vector<ListItem>& itemsOf(std::int32_t path, std::string_view name) const {
        static const std::vector<ListItem> none;
        const auto before = [](const List& list, const std::pair<std::int32_t, std::string_view>& key) {
            return list.path != key.first ? list.path < key.first : list.name < key.second;
        };
        const auto found = std::lower_bound(lists_.begin(), lists_.end(), std::make_pair(path, name), before);
        return found != lists_.end() && found->path == path && found->name == name ? found->items : none;
    }

private:
    struct List {
        std::int32_t path = 0;
        std::string_view name;
        std::vector<ListItem> items;
    };

    std::vector<List> lists_;  // in order of path and name
};

// Returns how many items of `items` the generator reads: those numbered
// from 0 up to the first gap.
std::size_t readCount(const std::vector<ListItem>& items) {
    std::size_t count = 0;
    while (count < items.size() && items[count].index == count) ++count;
    return count;
}

void checkLists(const Document& document, const Lists& lists, Diagnostics& diagnostics) {
    lists.forEach([&](std::int32_t path, std::string_view name, const std::vector<ListItem>& items) {
        const std::size_t read = readCount(items);
        if (read < items.size())
            diagnostics.warn(items[read].line, "the list \"" + document.pathText(path) + std::string(name) +
                                                   "\" has no item " +
                                                   std::to_string(read) +
                                                   ", so this item and the ones after it are never read");
    });
}

void checkMaps(const Document& document, const Lists& lists, Diagnostics& diagnostics) {
    std::vector<std::string> sectionNames;
    for (const DocumentSection& section : document.topLevelSections) sectionNames.push_back(section.name);

    std::vector<std::string> mapNames;
    const std::vector<ListItem>& maps = lists.itemsOf(0, "maps");
    const std::size_t mapCount = readCount(maps);
    for (std::size_t i = 0; i < mapCount; ++i) {
        const ListItem& map = maps[i];
        if (map.textRow < 0) continue;
        const DocumentEntry& entry = document.entries[static_cast<std::size_t>(map.textRow)];
        const std::string mapName = globalToolkit.removeBlanks(std::string(entry.text), true);
        mapNames.push_back(mapName);
        if (mapName.empty()) continue;
        const std::int32_t section = document.findPath(mapName + ".");
        const std::vector<ListItem>& points = lists.itemsOf(section, "points");
        const bool hasSection = !points.empty() ||
                                std::find(sectionNames.begin(), sectionNames.end(), mapName) != sectionNames.end() ||
                                (section >= 0 && document.paths[static_cast<std::size_t>(section)].holdsRows);
        if (!hasSection) {
            // Suggestions cost a comparison with every section: not for a file of thousands.
            const std::string suggestion =
                sectionNames.size() <= maxSuggestionCandidates ? nearestName(mapName, sectionNames) : std::string();
            diagnostics.warn(entry.line, "the map \"" + mapName + "\" has no section \"{ " + mapName +
                                             "\", so it has no name and no points" +
                                             (suggestion.empty() ? std::string()
                                                                 : ": did you mean the section \"" + suggestion + "\"?"));
        }
        const std::size_t pointCount = readCount(points);
        for (std::size_t j = 0; j < pointCount; ++j) {
            const ListItem& point = points[j];
            if (point.textRow < 0) continue;
            const DocumentEntry& value = document.entries[static_cast<std::size_t>(point.textRow)];
            if (value.text.find(';') == std::string_view::npos)
                diagnostics.warn(value.line, "this point has no \";\" between its label and its coordinates, so it "
                                             "teleports to \"0 0 0 0\"");
        }
    }
    std::sort(mapNames.begin(), mapNames.end());
    const auto isNamed = [&mapNames](const std::string& section) {
        if (std::binary_search(mapNames.begin(), mapNames.end(), section)) return true;
        // A map named after a section inside this one.
        const std::string inner = section + ".";
        const auto found = std::lower_bound(mapNames.begin(), mapNames.end(), inner);
        return found != mapNames.end() && found->compare(0, inner.size(), inner) == 0;
    };
    for (const DocumentSection& section : document.topLevelSections) {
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

void checkSource(const Document& document, Diagnostics& diagnostics) {
    checkSettings(document, diagnostics);
    const Lists lists(document);
    checkLists(document, lists, diagnostics);
    checkMaps(document, lists, diagnostics);
}
