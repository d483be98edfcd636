// Fuzzes --into: any source, with any line-break sign, any map, any points
// of a dump. Whenever the points are put in, the menu the new source gives
// keeps every map and point it had, in order, each where it was, and holds
// every point of the dump in the map: a point marked again under the label
// the file reads the dump's as, at the dump's place (its view angles kept
// where the marker gave none); any other with the dump's own label and
// coordinates. Otherwise the source is refused and nothing is written.
//
// The input: a byte that chooses the line-break sign the source begins
// with, the source's bytes, then (after a NUL) the map's name on one line
// and a point on each further line, "LABEL|COORDINATES". Without a NUL, one
// point goes into the source's first map.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/source_format.h"
#include "extractor/extract_file.h"
#include "extractor/point_insertion.h"
#include "menu/menu.h"
#include "toolkit/toolkit.h"

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (std::string::size_type feed; (feed = text.find('\n', start)) != std::string::npos; start = feed + 1)
        lines.push_back(text.substr(start, feed - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// A map's points as labels and coordinates.
using Points = std::vector<std::pair<std::string, std::string>>;

Points pointsOf(const MenuMap& map) {
    Points points;
    for (const MenuPoint& point : map.points) points.emplace_back(point.label, point.coordinates);
    return points;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // A line-break sign of the file, or none, before what the fuzzer wrote.
    static const char* const signs[] = {"", "||", "x", "B", "2", " ", ";", "\"", "$$$", "/"};
    const char* sign = signs[data[0] % (sizeof signs / sizeof signs[0])];
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string::size_type nul = input.find('\0');
    const std::string source = (*sign != '\0' ? "# CR = " + std::string(sign) + "\n" : std::string()) + input.substr(0, nul);
    const Document before = readDocument(source);
    const Menu earlier = readMenu(before);
    std::string map;
    std::vector<ExtractedPoint> points;
    if (nul == std::string::npos) {
        map = earlier.maps.empty() ? "m" : std::string(trimBlanks(earlier.maps.front().name));
        points.push_back({"Fuzz", "1 2 3 0", 1});
    } else {
        const std::vector<std::string> lines = linesOf(input.substr(nul + 1));
        if (lines.empty()) return 0;
        map = lines[0];
        for (std::size_t i = 1; i < lines.size() && i < 8; ++i) {
            // A point as the scan hands it over: on one line, trimmed, ";" made ",".
            const std::string::size_type bar = lines[i].find('|');
            std::string label(trimBlanks(lines[i].substr(0, bar)));
            std::string coordinates = bar == std::string::npos ? "1 2 3 0" : std::string(trimBlanks(lines[i].substr(bar + 1)));
            if (label.find_first_of("\r") != std::string::npos || coordinates.find_first_of("\r") != std::string::npos)
                return 0;
            points.push_back({pointLabel(label), coordinates, static_cast<std::int64_t>(i)});
        }
    }
    Insertion insertion;
    if (!insertPoints(source, before, map, points, insertion).ok()) return 0;  // refused: nothing is written
    const Document written = readDocument(insertion.text);
    const Menu now = readMenu(written);

    // Every earlier map, in order; the map given, or the one added last.
    const std::string wanted(trimBlanks(map));
    if (now.maps.size() < earlier.maps.size()) __builtin_trap();
    bool listed = false;
    for (std::size_t i = 0; i < earlier.maps.size(); ++i) {
        if (trimBlanks(now.maps[i].name) != trimBlanks(earlier.maps[i].name)) __builtin_trap();
        const bool isWanted = earlier.maps[i].nameEntry != nullptr && trimBlanks(earlier.maps[i].name) == wanted;
        listed |= isWanted;
        if (!isWanted && pointsOf(now.maps[i]) != pointsOf(earlier.maps[i])) __builtin_trap();
    }
    if (now.maps.size() != earlier.maps.size() + (listed ? 0 : 1)) __builtin_trap();
    // In the map: its earlier points first, by label; then the dump's new
    // labels; each dump label with the coordinates it was given last.
    const MenuMap* target = nullptr;
    for (const MenuMap& m : now.maps)
        if (m.nameEntry != nullptr && trimBlanks(m.name) == wanted) target = &m;
    if (target == nullptr) __builtin_trap();
    const Points got = pointsOf(*target);
    const Points had = pointsOf(*[&]() -> const MenuMap* {
        static const MenuMap none;
        for (const MenuMap& m : earlier.maps)
            if (m.nameEntry != nullptr && trimBlanks(m.name) == wanted) return &m;
        return &none;
    }());
    const std::size_t earlierCount = listed ? had.size() : readMapPoints(before.section(wanted)).size();
    if (got.size() < earlierCount) __builtin_trap();
    // Each point of the dump, its last place: marked again where the map
    // had the label the file reads the dump's as, else added as it is.
    std::map<std::string, std::string> last;  // a label as the map holds it -> its coordinates
    for (const ExtractedPoint& point : points) {
        const std::string readAs = readBackAs(point.label, before.crToken());
        bool marked = false;
        for (std::size_t i = 0; i < earlierCount && listed; ++i)
            if (had[i].first == readAs) {
                bool kept = false;
                const std::string place = remarkedCoordinates(had[i].second, point.coordinates, kept);
                // Marked again at its place (and not moved before): as it was.
                if (last.count(readAs) == 0 && sameCoordinates(had[i].second, place))
                    last[readAs] = had[i].second;
                else
                    last[readAs] = place;
                marked = true;
                break;
            }
        if (!marked) last[point.label] = point.coordinates;
    }
    for (std::size_t i = 0; i < earlierCount && listed; ++i) {
        if (got[i].first != had[i].first) __builtin_trap();
        const auto dumped = last.find(got[i].first);
        if (dumped == last.end() && got[i].second != had[i].second) __builtin_trap();
    }
    for (const auto& [label, coordinates] : last) {
        bool found = false;
        for (const auto& point : got) found |= point.first == label && point.second == coordinates;
        if (!found) __builtin_trap();
    }
    return 0;
}
