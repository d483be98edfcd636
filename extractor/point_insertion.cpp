#include "extractor/point_insertion.h"

#include <algorithm>
#include <map>

#include "document/document.h"
#include "generator/menu.h"
#include "toolkit/toolkit.h"

namespace {

// One line of the source: where its text lies and its line end.
struct SourceLine {
    std::size_t start = 0, end = 0;
    std::string_view lineEnd;
};

std::vector<SourceLine> splitSource(const std::string& source) {
    std::vector<SourceLine> lines;
    for (std::size_t start = 0; start < source.size();) {
        const std::size_t feed = source.find('\n', start);
        if (feed == std::string::npos) {
            lines.push_back({start, source.size(), std::string_view()});
            break;
        }
        const bool cr = feed > start && source[feed - 1] == '\r';
        lines.push_back({start, cr ? feed - 1 : feed, cr ? std::string_view("\r\n") : std::string_view("\n")});
        start = feed + 1;
    }
    return lines;
}

// The blanks a line begins with.
std::string_view indentOf(std::string_view line) { return line.substr(0, line.find_first_not_of(" \t")); }

}  // namespace

std::vector<std::string> mapNames(const Document& document) {
    std::vector<std::string> names;
    for (const DocumentEntry* entry : document.section(std::string()).listTexts(mapsListName))
        if (entry != nullptr) names.emplace_back(trimBlanks(entry->text));
    return names;
}

Status insertPoints(const std::string& source, const Document& document, const std::string& map,
                    const std::vector<ExtractedPoint>& points, Insertion& result) {
    const DocumentSection top = document.section(std::string());
    const std::vector<const DocumentEntry*> maps = top.listTexts(mapsListName);
    // A list of maps whose items are all numbers has no line to add a map after.
    if (std::all_of(maps.begin(), maps.end(), [](const DocumentEntry* entry) { return entry == nullptr; }))
        return Status::failure("ERROR : The source file has no list \"maps\" to add the map to: start one with a line "
                               "such as \"$() maps = " + map + "\".\n");
    const std::vector<SourceLine> lines = splitSource(source);
    const std::string_view newline =
        std::any_of(lines.begin(), lines.end(), [](const SourceLine& l) { return l.lineEnd == "\r\n"; }) ? "\r\n" : "\n";
    const auto textOf = [&source, &lines](std::int32_t line) {
        const SourceLine& l = lines[static_cast<std::size_t>(line - 1)];
        return std::string_view(source).substr(l.start, l.end - l.start);
    };

    // What the file says of the map.
    std::int32_t lastMapLine = 0;
    bool listed = false;
    for (const DocumentEntry* entry : maps) {
        if (entry == nullptr) continue;
        lastMapLine = std::max(lastMapLine, entry->line);
        listed |= trimBlanks(entry->text) == trimBlanks(map);
    }
    const DocumentSection section = document.section(map);
    std::vector<const DocumentEntry*> items;
    for (const DocumentEntry* entry : section.listTexts(MapSectionSettings::points))
        if (entry != nullptr) items.push_back(entry);
    std::int32_t sectionLine = 0;
    for (const TopLevelSection& opened : document.topLevelSections())
        if (opened.name == trimBlanks(map)) {
            sectionLine = opened.line;
            break;
        }

    // Each point: a new line for a label the map has not, the item's line anew for one it has.
    std::map<std::int32_t, std::string> moved;  // by the line they replace
    std::vector<std::pair<std::string, std::string>> added;  // label and item
    for (const ExtractedPoint& point : points) {
        const std::string item = pointItem(point.label, point.coordinates);
        const auto existing = std::find_if(items.begin(), items.end(), [&point](const DocumentEntry* entry) {
            return splitPointView(entry->text).label == point.label;
        });
        if (existing != items.end()) {
            const std::string_view old = textOf((*existing)->line);
            const bool first = (*existing)->item == 0 && old.find('=') != std::string_view::npos &&
                               trimBlanks(old).substr(0, 1) == "$";
            moved[(*existing)->line] =
                first ? std::string(old.substr(0, old.find('=') + 1)) + " " + item : std::string(indentOf(old)) + item;
            continue;
        }
        const auto again = std::find_if(added.begin(), added.end(), [&point](const auto& a) { return a.first == point.label; });
        if (again != added.end())
            again->second = item;
        else
            added.emplace_back(point.label, item);
    }

    // The lines to put after a line of the file (0: at its end).
    std::map<std::int32_t, std::vector<SourceChange>> after;
    const auto put = [&after](std::int32_t line, SourceChange::Kind kind, std::string text) {
        after[line].push_back({kind, line, std::move(text)});
    };
    if (!listed) {
        put(lastMapLine, SourceChange::Kind::Map, std::string(indentOf(textOf(lastMapLine))) + itemAsWritten(map));
        result.mapAdded = true;
    }
    if (!added.empty()) {
        std::int32_t at = 0;
        bool first = items.empty();
        if (!items.empty()) {
            for (const DocumentEntry* entry : items) at = std::max(at, entry->line);
        } else if (sectionLine != 0) {
            at = sectionLine;
        } else {
            at = static_cast<std::int32_t>(lines.size());
            put(at, SourceChange::Kind::Other, "{ " + std::string(trimBlanks(map)));
        }
        for (const auto& [label, item] : added) {
            put(at, SourceChange::Kind::Added, (first ? "$() " + MapSectionSettings::points + " = " : std::string("\t")) + item);
            first = false;
        }
        if (items.empty() && sectionLine == 0) put(at, SourceChange::Kind::Other, "}");
    }

    // The file anew: each line as it was, or replaced, then what comes after it.
    std::string& text = result.text;
    text.reserve(source.size() + 64 * (points.size() + 4));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto number = static_cast<std::int32_t>(i + 1);
        const auto replaced = moved.find(number);
        if (replaced != moved.end()) {
            text += replaced->second;
            result.changes.push_back({SourceChange::Kind::Moved, number, replaced->second});
        } else {
            text += textOf(number);
        }
        const auto following = after.find(number);
        if (following == after.end()) {
            text += lines[i].lineEnd;
            continue;
        }
        // A last line without its line feed stays the last without one.
        const bool last = lines[i].lineEnd.empty();
        text += last ? newline : lines[i].lineEnd;
        for (std::size_t k = 0; k < following->second.size(); ++k) {
            text += following->second[k].text;
            if (!last || k + 1 < following->second.size()) text += newline;
            result.changes.push_back(following->second[k]);
        }
    }
    return Status();
}
