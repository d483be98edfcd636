#include "extractor/point_insertion.h"

#include <algorithm>
#include <functional>
#include <map>
#include <unordered_map>

#include "console/game_rules.h"
#include "document/document.h"
#include "document/source_format.h"
#include "extractor/marker_scan.h"
#include "menu/menu.h"
#include "toolkit/numbers.h"
#include "toolkit/toolkit.h"

namespace {

// A point of the dump as the map is to hold it.
struct DumpPoint {
    std::string label;        // the dump's label
    std::string coordinates;  // the dump's place, with the earlier view angles where they stay
    std::int64_t dumpLine = 0;
    std::size_t index = 0;    // among the points given
    std::string from;         // moved: the coordinates before
    bool anglesKept = false;
    std::string item() const { return itemAsWritten(pointValue(label, coordinates)); }
};

// What the points of a dump do to a map's list of points: each point whose
// label the list holds gives that item the dump's place (the later of two
// with one label wins); each other is added at the end, once per label.
struct PointsPlan {
    std::vector<std::pair<std::size_t, DumpPoint>> moved;  // the item's index in the list
    std::vector<DumpPoint> added;
};

PointsPlan planPoints(const std::vector<MenuPoint>& existing, const std::vector<ExtractedPoint>& points,
                      const std::string& crToken) {
    std::unordered_map<std::string_view, std::size_t> byLabel;  // the first item of each label
    for (std::size_t i = 0; i < existing.size(); ++i)
        if (existing[i].entry != nullptr) byLabel.emplace(existing[i].label, i);
    PointsPlan plan;
    std::unordered_map<std::size_t, std::size_t> movedAt;  // an item's index -> its place in plan.moved
    std::unordered_map<std::string, std::size_t> addedAt;  // a label -> its place in plan.added
    for (std::size_t index = 0; index < points.size(); ++index) {
        const ExtractedPoint& point = points[index];
        DumpPoint put{point.label, point.coordinates, point.line, index, std::string(), false};
        // A point of the map is the one whose label the dump's reads back as.
        const auto found = byLabel.find(readBackAs(put.label, crToken));
        if (found != byLabel.end()) {
            const MenuPoint& item = existing[found->second];
            put.from = std::string(item.coordinates);
            put.coordinates = remarkedCoordinates(item.coordinates, point.coordinates, put.anglesKept);
            const auto [at, fresh] = movedAt.emplace(found->second, plan.moved.size());
            if (fresh && sameCoordinates(item.coordinates, put.coordinates)) {
                movedAt.erase(at);  // marked again at its place: nothing to write
            } else if (fresh) {
                plan.moved.emplace_back(found->second, std::move(put));
            } else {
                plan.moved[at->second].second = std::move(put);
            }
            continue;
        }
        const auto [at, fresh] = addedAt.emplace(put.label, plan.added.size());
        if (fresh)
            plan.added.push_back(std::move(put));
        else
            plan.added[at->second] = std::move(put);
    }
    return plan;
}

// Fails when the format cannot hold a point of `plan` as it is, in a
// source whose line-break sign is `crToken`: a label added, or the
// coordinates of any. (A point marked again keeps its label as the file
// reads it.)
Status checkPoints(const PointsPlan& plan, const std::string& crToken, std::size_t& refused) {
    const auto check = [&crToken, &refused](const DumpPoint& point, bool added) {
        for (const auto& [part, text] : {std::pair<const char*, const std::string*>{"label", &point.label},
                                         {"coordinates", &point.coordinates}}) {
            if (!added && text == &point.label) continue;
            const std::string problem = unwritableText(*text, crToken);
            if (!problem.empty()) {
                refused = point.index;
                return Status::failure(FindingId::LabelUnwritable,
                                       {point.label, std::to_string(point.dumpLine), part, problem,
                                        holdsLineBreakSign(*text, crToken) ? "yes" : ""});
            }
        }
        return Status();
    };
    for (const auto& [index, point] : plan.moved) {
        const Status checked = check(point, false);
        if (!checked.ok()) return checked;
    }
    for (const DumpPoint& point : plan.added) {
        const Status checked = check(point, true);
        if (!checked.ok()) return checked;
    }
    return Status();
}

// The lines that add `values` after the item `last` of a list, written as
// it is written: `indent` and the value after an item of a list started by
// "$()", the next index after an indexed item. Empty when `last` is of
// another form.
std::vector<std::string> itemsAfter(std::string_view lastLine, const DocumentEntry& last, std::string_view indent,
                                    const std::vector<std::string>& values) {
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (last.form == EntryForm::Indexed) {
            lines.push_back(indexedItemLine(lastLine, last.item + 1 + static_cast<std::int32_t>(k), values[k]));
            if (lines.back().empty()) return {};
        } else if (last.form == EntryForm::ListStart || last.form == EntryForm::Continuation) {
            lines.push_back(std::string(indent) + values[k]);
        } else {
            return {};
        }
    }
    return lines;
}

// --into's refusal, for the cause `cause` (a part of the table of findings).
Status cannotEdit(FindingId cause, const std::vector<std::string>& subjects = {}) {
    return Status::failure(FindingId::IntoUnsafe, {partWords(cause, subjects)});
}

// The map `map` of a menu, as a name compares.
bool isMap(const MenuMap& candidate, std::string_view map) {
    return candidate.nameEntry != nullptr && trimBlanks(candidate.name) == map;
}

// How the file's own lines are indented, for the lines an edit adds.
struct FileIndents {
    std::string_view item;     // a list's later items (on lines of their own)
    std::string_view section;  // the lines inside a map's section
    bool itemFound = false;
};

FileIndents indentsOf(const Document& document, const Menu& menu,
                      const std::function<std::string_view(std::int32_t)>& textOf) {
    FileIndents indents;
    // A later item of a list in a section, as the points are; else of any list.
    for (const bool inSection : {true, false})
        for (std::int32_t row = 0; row < document.entryCount() && !indents.itemFound; ++row) {
            const DocumentEntry& entry = document.entry(row);
            if (entry.form != EntryForm::Continuation || (inSection && entry.path == 0)) continue;
            indents.item = indentOf(textOf(entry.line));
            indents.itemFound = true;
        }
    // The first row of a map's section.
    for (const MenuMap& map : menu.maps) {
        const DocumentEntry* first = map.displayEntry;
        if (!map.points.empty() && map.points.front().entry != nullptr &&
            (first == nullptr || map.points.front().entry->line < first->line))
            first = map.points.front().entry;
        if (first != nullptr) {
            indents.section = indentOf(textOf(first->line));
            break;
        }
    }
    if (!indents.itemFound) indents.item = indents.section;
    return indents;
}

}  // namespace

std::vector<std::string> mapNames(const Document& document) {
    std::vector<std::string> names;
    for (const MenuMap& map : readMenu(document).maps)
        if (map.nameEntry != nullptr) names.emplace_back(trimBlanks(map.name));
    return names;
}

std::string mapNameProblem(std::string_view map, const std::string& crToken) {
    const std::string_view name = trimBlanks(map);
    if (name.empty()) return partWords(FindingId::NameEmpty);
    const std::string unwritable = unwritableText(name, crToken);
    if (!unwritable.empty()) return unwritable;
    if (isLineSign(name.front()) || name.front() == '"')
        return partWords(FindingId::NameBeginsWithSign, {std::string(1, name.front())});
    if (closesBlockComment(name)) return partWords(FindingId::NameEndsBlockComment);
    return std::string();
}

Status checkMapName(std::string_view map, const std::string& crToken) {
    const std::string problem = mapNameProblem(map, crToken);
    if (problem.empty()) return Status();
    return Status::failure(FindingId::MapNameUnwritable, {std::string(map), problem});
}

std::string remarkedCoordinates(std::string_view earlier, std::string_view marked, bool& anglesKept) {
    anglesKept = false;
    const std::vector<std::string_view> markedWords = coordinateWords(marked);
    const std::vector<std::string_view> earlierWords = coordinateWords(earlier);
    // A marker of a place only, and the angle the scan gives it.
    if (!givesPlaceOnly(marked) || earlierWords.size() <= 3) return std::string(marked);
    std::string coordinates;
    for (std::size_t i = 0; i < 3; ++i) coordinates += std::string(markedWords[i]) + " ";
    for (std::size_t i = 3; i < earlierWords.size(); ++i)
        coordinates += std::string(earlierWords[i]) + (i + 1 < earlierWords.size() ? " " : "");
    anglesKept = true;
    return coordinates;
}

bool sameCoordinates(std::string_view a, std::string_view b) {
    const std::vector<std::string_view> first = coordinateWords(a), second = coordinateWords(b);
    if (first.size() != second.size()) return false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (first[i] == second[i]) continue;
        double x = 0, y = 0;
        if (numberLength(first[i]) != first[i].size() || numberLength(second[i]) != second[i].size() ||
            !readNumber(first[i], x) || !readNumber(second[i], y) || x != y)
            return false;
    }
    return true;
}

Status insertPoints(const std::string& source, const Document& document, const std::string& mapGiven,
                    const std::vector<ExtractedPoint>& points, Insertion& result) {
    const std::string map(trimBlanks(mapGiven));
    const Menu menu = readMenu(document);
    // A list of maps whose items are all numbers has no line to add a map after.
    if (std::none_of(menu.maps.begin(), menu.maps.end(), [](const MenuMap& m) { return m.nameEntry != nullptr; }))
        return Status::failure(FindingId::NoMapsList, {map});
    const Status writable = checkMapName(map, document.crToken());
    if (!writable.ok()) return writable;
    // A map the list has in other letters only would share its variables;
    // a map the list has as given is that map, whatever else it lists.
    const bool listed = std::any_of(menu.maps.begin(), menu.maps.end(), [&map](const MenuMap& m) { return isMap(m, map); });
    for (const MenuMap& m : menu.maps)
        if (!listed && m.nameEntry != nullptr && caseFolded(trimBlanks(m.name)) == caseFolded(map))
            return Status::failure(FindingId::MapDiffersInCase, {map, std::string(trimBlanks(m.name))});

    const std::vector<SourceLine> lines = sourceLines(source);
    const std::string_view newline = lineEndOf(lines);
    const std::function<std::string_view(std::int32_t)> textOf = [&source, &lines](std::int32_t line) {
        const SourceLine& l = lines[static_cast<std::size_t>(line - 1)];
        return std::string_view(source).substr(l.start, l.end - l.start);
    };
    const FileIndents indents = indentsOf(document, menu, textOf);

    // What the file says of the map: its points as the menu reads them
    // (from its section, listed or not), and the line of its section.
    const std::vector<MenuPoint> existing = readMapPoints(document.section(map));
    std::int32_t sectionLine = 0;
    for (const TopLevelSection& opened : document.topLevelSections())
        if (opened.name == map) {
            sectionLine = opened.line;
            break;
        }
    const PointsPlan plan = planPoints(existing, points, document.crToken());
    const Status pointsWritable = checkPoints(plan, document.crToken(), result.refused);
    if (!pointsWritable.ok()) return pointsWritable;

    std::unordered_map<std::int32_t, SourceChange> replaced;  // by line
    std::map<std::int32_t, std::vector<SourceChange>> after;   // the lines to put after a line
    const auto put = [&after](std::int32_t line, SourceChange::Kind kind, std::string text) {
        SourceChange change;
        change.kind = kind;
        change.line = line;
        change.text = std::move(text);
        after[line].push_back(std::move(change));
    };
    for (const auto& [index, point] : plan.moved) {
        const DocumentEntry& entry = *existing[index].entry;
        SourceChange& change = replaced[entry.line];
        change.kind = SourceChange::Kind::Moved;
        change.line = entry.line;
        change.text = itemLineWithValue(textOf(entry.line), entry.form == EntryForm::Continuation, point.item());
        change.label = point.label;
        change.from = point.from;
        change.to = point.coordinates;
        change.anglesKept = point.anglesKept;
        change.dumpLine = point.dumpLine;
    }
    if (!listed) {
        // After the last map, written as it is.
        const MenuMap& last = menu.maps.back();
        if (last.nameEntry == nullptr) return cannotEdit(FindingId::UnsafeMapsEndInNumber);
        const std::string_view lastLine = textOf(last.nameEntry->line);
        const std::vector<std::string> added = itemsAfter(lastLine, *last.nameEntry, indentOf(lastLine), {itemAsWritten(map)});
        if (added.empty()) return cannotEdit(FindingId::UnsafeLastMapForm);
        put(last.nameEntry->line, SourceChange::Kind::Map, added.front());
        result.mapAdded = true;
    }
    if (!plan.added.empty()) {
        std::vector<std::string> items;
        for (const DumpPoint& point : plan.added) items.push_back(point.item());
        // Each line of a point, with the dump's line that named it.
        const auto putPoints = [&put, &after, &plan](std::int32_t line, const std::vector<std::string>& texts) {
            for (std::size_t k = 0; k < texts.size(); ++k) {
                put(line, SourceChange::Kind::Added, texts[k]);
                after[line].back().dumpLine = plan.added[k].dumpLine;
            }
        };
        if (!existing.empty()) {
            const DocumentEntry* last = existing.back().entry;
            if (last == nullptr) return cannotEdit(FindingId::UnsafePointsEndInNumber, {map});
            // As the list's own items are indented; a list of one item, as the file's others.
            const std::string_view indent =
                last->form == EntryForm::Continuation ? indentOf(textOf(last->line)) : indents.item;
            const std::vector<std::string> added = itemsAfter(textOf(last->line), *last, indent, items);
            if (added.empty())
                return cannotEdit(FindingId::UnsafeLastPointForm, {map});
            putPoints(last->line, added);
        } else {
            // A list of its own: in the map's section, or in a new one at the end.
            std::vector<std::string> list = {listStartLine(indents.section, textSign, MapSectionSettings::points, items.front())};
            for (std::size_t k = 1; k < items.size(); ++k) list.push_back(std::string(indents.item) + items[k]);
            if (sectionLine != 0) {
                putPoints(sectionLine, list);
            } else {
                const auto end = static_cast<std::int32_t>(lines.size());
                // What is still open at the end would hold the new section.
                if (document.end().inComment) put(end, SourceChange::Kind::Other, std::string(blockCommentEnd));
                for (std::int32_t i = 0; i < document.end().openSections; ++i)
                    put(end, SourceChange::Kind::Other, std::string(sectionEndLine));
                put(end, SourceChange::Kind::Other, sectionStartLine(map));
                put(end, SourceChange::Kind::Other, entryLine(indents.section, textSign, MapSectionSettings::name, map));
                putPoints(end, list);
                put(end, SourceChange::Kind::Other, std::string(sectionEndLine));
            }
        }
    }
    if (replaced.empty() && after.empty()) {
        result.text = source;
        return Status();
    }

    // The file anew: each line as it was, or replaced, then what comes after it.
    std::string& text = result.text;
    text.reserve(source.size() + 64 * (points.size() + 8));
    text.assign(source, 0, lines.empty() ? source.size() : lines.front().start);  // a byte-order mark
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto number = static_cast<std::int32_t>(i + 1);
        const auto changed = replaced.find(number);
        if (changed != replaced.end()) {
            text += changed->second.text;
            result.changes.push_back(changed->second);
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
    return proveInsertion(document, map, points, text, &result.refused);
}

namespace {

// A point as the menu after putting the dump's points in should show it.
struct ExpectedPoint {
    std::string label;
    std::string coordinates;
    std::int32_t sourceLine = 0;  // where the earlier menu read it; 0 for a point of the dump
    std::int64_t dumpLine = 0;
    std::size_t index = noPoint;  // the dump's point, among the points given, that put it there
};

struct ExpectedMap {
    std::string name;
    std::string display;
    std::vector<ExpectedPoint> points;
};

// The points of a map once the dump's are in it, from the earlier points
// and the dump's own labels and places.
std::vector<ExpectedPoint> expectedPoints(const std::vector<MenuPoint>& existing, const std::vector<ExtractedPoint>& dump,
                                          const std::string& crToken) {
    std::vector<ExpectedPoint> points;
    std::unordered_map<std::string, std::size_t> existingAt;  // a label as read -> its first point
    for (const MenuPoint& point : existing) {
        if (point.entry != nullptr) existingAt.emplace(std::string(point.label), points.size());
        points.push_back({std::string(point.label), std::string(point.coordinates), point.entry == nullptr ? 0 : point.entry->line, 0,
                          noPoint});
    }
    std::unordered_map<std::string, std::size_t> addedAt;  // a label of the dump -> its point
    for (std::size_t index = 0; index < dump.size(); ++index) {
        const ExtractedPoint& point = dump[index];
        // Marked again when the map has the label the dump's reads back as:
        // its place from the dump, its label and view angles as the source had them.
        const auto marked = existingAt.find(readBackAs(point.label, crToken));
        if (marked != existingAt.end()) {
            ExpectedPoint& want = points[marked->second];
            bool kept = false;
            const std::string coordinates = remarkedCoordinates(existing[marked->second].coordinates, point.coordinates, kept);
            if (want.dumpLine == 0 && sameCoordinates(want.coordinates, coordinates)) continue;
            want.coordinates = coordinates;
            want.dumpLine = point.line;
            want.index = index;
            continue;
        }
        // Added with the dump's own label; a label given again, the later place.
        const auto [at, fresh] = addedAt.emplace(point.label, points.size());
        if (fresh)
            points.push_back({point.label, point.coordinates, 0, point.line, index});
        else
            points[at->second] = {point.label, point.coordinates, 0, point.line, index};
    }
    return points;
}

std::string whereFrom(const ExpectedPoint& point) {
    if (point.sourceLine != 0) return partWords(FindingId::LineOfSource, {std::to_string(point.sourceLine)});
    return partWords(FindingId::LineOfDump, {std::to_string(point.dumpLine)});
}

// What differs between the expected points of map `map` and `actual`; empty when nothing.
std::string pointsDiffer(const std::string& map, const std::vector<ExpectedPoint>& expected,
                         const std::vector<MenuPoint>& actual, std::size_t& refused) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ExpectedPoint& want = expected[i];
        refused = want.index;
        if (i >= actual.size() || actual[i].label != want.label)
            return partWords(FindingId::UnsafePointLost, {want.label, whereFrom(want), map});
        if (actual[i].coordinates != want.coordinates)
            return partWords(FindingId::UnsafePointElsewhere,
                             {want.label, whereFrom(want), map, std::string(actual[i].coordinates), want.coordinates});
    }
    refused = noPoint;
    if (actual.size() > expected.size())
        return partWords(FindingId::UnsafePointGained, {map, std::string(actual[expected.size()].label)});
    return std::string();
}

std::string textOfEntry(const DocumentEntry* entry) { return entry == nullptr ? std::string() : std::string(entry->text); }

// The maps of the menu of `before` once `points` are in map `map`, worked
// out from the points' own labels and places.
std::vector<ExpectedMap> expectedMaps(const Document& before, const std::string& map,
                                      const std::vector<ExtractedPoint>& points) {
    const Menu earlier = readMenu(before);
    const std::vector<MenuPoint> earlierPoints = readMapPoints(before.section(map));
    const std::vector<ExpectedPoint> mapPoints = expectedPoints(earlierPoints, points, before.crToken());
    // A map given a section of its own is given its name as the name the game shows.
    const bool newSection = !before.section(map).exists() && mapPoints.size() > earlierPoints.size();
    const std::string display = newSection ? map : textOfEntry(before.section(map).findText(MapSectionSettings::name));
    std::vector<ExpectedMap> expected;
    for (const MenuMap& m : earlier.maps) {
        ExpectedMap& want = expected.emplace_back();
        want.name = std::string(trimBlanks(m.name));
        want.display = isMap(m, map) ? display : textOfEntry(m.displayEntry);
        want.points = isMap(m, map) ? mapPoints : expectedPoints(m.points, {}, before.crToken());
    }
    if (std::none_of(earlier.maps.begin(), earlier.maps.end(), [&map](const MenuMap& m) { return isMap(m, map); })) {
        ExpectedMap& added = expected.emplace_back();
        added.name = map;
        added.display = display;
        added.points = mapPoints;
    }
    return expected;
}

// Requires of `written` the settings of `before` and the maps `expected`.
Status compareMenus(const Document& before, const std::vector<ExpectedMap>& expected, const Document& written,
                    std::size_t& refused) {
    const Menu earlier = readMenu(before);
    const Menu now = readMenu(written);
    for (const SettingField& field : settingFields) {
        const bool same = field.text != nullptr    ? earlier.settings.*field.text == now.settings.*field.text
                          : field.number != nullptr ? earlier.settings.*field.number == now.settings.*field.number
                                                    : earlier.settings.*field.count == now.settings.*field.count;
        if (!same) return cannotEdit(FindingId::UnsafeSettingChanged, {field.key});
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ExpectedMap& want = expected[i];
        if (i >= now.maps.size() || trimBlanks(now.maps[i].name) != want.name)
            return cannotEdit(FindingId::UnsafeMapLost, {want.name});
        if (textOfEntry(now.maps[i].displayEntry) != want.display)
            return cannotEdit(FindingId::UnsafeMapRenamed, {want.name, textOfEntry(now.maps[i].displayEntry)});
        const std::string differ = pointsDiffer(want.name, want.points, now.maps[i].points, refused);
        if (!differ.empty()) return Status::failure(FindingId::IntoUnsafe, {differ});
    }
    if (now.maps.size() > expected.size())
        return cannotEdit(FindingId::UnsafeMapGained, {now.maps[expected.size()].name});
    return Status();
}

// Reads `after` and requires of it the settings of `before` and `expected`.
Status proveMenu(const Document& before, const std::vector<ExpectedMap>& expected, const std::string& after,
                 std::size_t& refused) {
    const Document written = readDocument(after);
    const Status proved = compareMenus(before, expected, written, refused);
    // What the table cannot hold is the likeliest cause.
    if (!proved.ok() && written.entryCount() >= documentCapacity)
        return cannotEdit(FindingId::UnsafeTableFull, {std::to_string(documentCapacity)});
    return proved;
}

}  // namespace

Status proveInsertion(const Document& before, const std::string& mapGiven, const std::vector<ExtractedPoint>& points,
                      const std::string& after, std::size_t* refused) {
    const std::string map(trimBlanks(mapGiven));
    std::size_t culprit = noPoint;
    const Status proved = proveMenu(before, expectedMaps(before, map, points), after, culprit);
    if (refused != nullptr) *refused = culprit;
    return proved;
}

Status removePoint(const std::string& source, const Document& document, const std::string& mapGiven,
                   const std::string& label, Insertion& result) {
    const std::string map(trimBlanks(mapGiven));
    const std::vector<MenuPoint> existing = readMapPoints(document.section(map));
    std::size_t at = existing.size();
    for (std::size_t i = existing.size(); i-- > 0 && at == existing.size();)
        if (existing[i].entry != nullptr && existing[i].label == label) at = i;
    if (at == existing.size()) return cannotEdit(FindingId::UnsafePointGone, {map, label});
    const DocumentEntry& entry = *existing[at].entry;
    const std::vector<SourceLine> lines = sourceLines(source);
    const auto textOf = [&source, &lines](std::int32_t line) {
        const SourceLine& l = lines[static_cast<std::size_t>(line - 1)];
        return std::string_view(source).substr(l.start, l.end - l.start);
    };
    std::int32_t gone = entry.line;  // the line taken out
    std::string firstLine;           // where the list's first item goes: its line anew
    if (entry.form == EntryForm::Indexed && at + 1 != existing.size())
        return cannotEdit(FindingId::UnsafeIndexedItem, {label, map});
    if (entry.form == EntryForm::ListStart && at + 1 < existing.size()) {
        // The next item takes the first one's place on the list's first line.
        const DocumentEntry* next = existing[at + 1].entry;
        if (next == nullptr || next->form != EntryForm::Continuation)
            return cannotEdit(FindingId::UnsafeListStart, {label, map});
        firstLine = itemLineWithValue(textOf(entry.line), false, trimBlanks(textOf(next->line)));
        gone = next->line;
    }
    std::string& text = result.text;
    text.assign(source, 0, lines.empty() ? source.size() : lines.front().start);  // a byte-order mark
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto number = static_cast<std::int32_t>(i + 1);
        if (number == gone) {
            // A last line without its line feed: the line before it loses its own.
            if (lines[i].lineEnd.empty() && !text.empty() && text.back() == '\n') {
                text.pop_back();
                if (!text.empty() && text.back() == '\r') text.pop_back();
            }
            continue;
        }
        text += number == entry.line && !firstLine.empty() ? std::string_view(firstLine) : textOf(number);
        text += lines[i].lineEnd;
    }
    SourceChange change;
    change.kind = SourceChange::Kind::Removed;
    change.line = entry.line;
    change.label = label;
    change.from = std::string(existing[at].coordinates);
    result.changes.push_back(change);
    std::vector<ExpectedMap> expected = expectedMaps(document, map, {});
    for (ExpectedMap& want : expected)
        if (want.name == map) want.points.erase(want.points.begin() + static_cast<std::ptrdiff_t>(at));
    std::size_t culprit = noPoint;
    return proveMenu(document, expected, text, culprit);
}
