// Fuzzes the console-dump scan against the plainest reading of its rules,
// one line at a time (lines numbered alike), and checks the extract file's
// point lines.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <tuple>
#include <vector>

#include "console/game_console.h"
#include "extractor/extract_file.h"
#include "extractor/marker_scan.h"
#include "fuzz/fuzz_files.h"
#include "platform/files.h"
#include "toolkit/report.h"
#include "toolkit/line_reader.h"
#include "toolkit/toolkit.h"

namespace {

using Points = std::vector<std::tuple<std::string, std::string, std::int64_t>>;

// What the plain reading counts of what a scan warns of.
struct Counts {
    int cutLines = 0, namesBeforeMarkers = 0, openMarkers = 0, emptyNames = 0, namesOnOneMarker = 0, namedElsewhere = 0;
};

// Every line, in order: a marker line, else a naming instruction (a typed
// one naming what the console printed of it), but the same name twice with
// no marker between, counted once at the end; a name of nothing is no
// point, and "-" takes back the point named before it (its line kept in
// `takenBack`). A line longer than `limit` bytes (without its line feed) is
// read as its first `limit` bytes, as they stand.
Points referenceScan(const std::string& path, std::size_t limit, std::ostream& out, Counts& counts,
                     std::vector<std::int64_t>& takenBack) {
    Points points;
    bool marked = false, named = false, markerSinceName = false, pointNamed = false, markerSincePoint = false;
    std::string lastName, pointName;
    int again = 0;
    std::map<std::string, std::string> places;  // each name's last coordinates
    std::string coordinates = defaultCoordinates;
    std::ifstream dump(path, std::ios::binary);
    std::string line;
    for (std::int64_t number = 1; std::getline(dump, line); ++number) {
        if (line.size() > limit) {
            line.resize(limit);
            ++counts.cutLines;
        } else if (!line.empty() && line.back() == '\r' && !dump.eof()) {
            line.pop_back();
        }
        if (line.size() > markerPrefix.size() && line.compare(0, markerPrefix.size(), markerPrefix) == 0) {
            coordinates = line.substr(markerPrefix.size(), line.size() - markerPrefix.size() - 1) + " 0";
            marked = markerSinceName = markerSincePoint = true;
            out << "Detecting coordinates : '" << shownOnTerminal(coordinates) << "'\n";
            if (line.back() != ')') ++counts.openMarkers;
        } else if (line.find(namingTag) != std::string::npos) {
            // A typed line names what the console printed of it.
            const std::string said = line[0] == ']' ? printedByTypedLine(line.substr(1)) : line;
            if (said.find(namingTag) == std::string::npos) continue;
            const std::string name =
                std::string(trimBlanks(said.substr(said.find(namingTag) + namingTag.size())));
            if (named && name == lastName && !markerSinceName) {
                ++again;
                continue;
            }
            named = true;
            markerSinceName = false;
            lastName = name;
            if (name.empty()) {
                ++counts.emptyNames;
                continue;
            }
            out << "Naming instruction : '" << shownOnTerminal(name) << "'\n";
            if (name == "-") {
                if (pointNamed) places.erase(pointName);
                pointNamed = false;
                takenBack.push_back(number);
                continue;
            }
            if (pointNamed && marked && !markerSincePoint) ++counts.namesOnOneMarker;
            pointNamed = true;
            markerSincePoint = false;
            pointName = name;
            if (!marked) ++counts.namesBeforeMarkers;
            const auto earlier = places.find(name);
            if (earlier != places.end() && earlier->second != coordinates) ++counts.namedElsewhere;
            places[name] = coordinates;
            points.emplace_back(name, coordinates, number);
        }
    }
    if (again == 1) out << "1 name was printed twice, once as typed and once by the game: it is one point\n";
    if (again > 1)
        out << again << " names were printed twice, once as typed and once by the game: each is one point\n";
    return points;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = writeFuzzInput("condump.txt", data, size);
    std::ostringstream messages, warnings;
    Reporter reporter(messages, warnings);
    Points points;
    std::vector<std::int64_t> takenBack, expectedTakenBack;
    // A small buffer, so that lines often span two of its fills and some
    // are longer than it.
    const std::size_t limit = 1 + size % 61;
    const std::unique_ptr<LineReader> opened = openLines(path, limit, true);
    LineReader& dump = *opened;
    scanConsoleDump(dump, path, reporter,
                    [&](const std::string& name, const std::string& coordinates, std::int64_t number) {
                        std::string line;
                        appendPointLine(line, name, coordinates);
                        if (line.empty() || line[0] != '\t' || line.back() != '\n') __builtin_trap();
                        points.push_back({name, coordinates, number});
                    },
                    [&](std::int64_t line) { takenBack.push_back(line); });
    reporter.flush();
    std::ostringstream expectedConsole;
    Counts counts;
    // Each kind of warning as often as the plain reading finds its cause;
    // the one about carriage returns alone at most once, for a dump with
    // one, and then no other about an open bracket.
    std::size_t said[7] = {};
    std::istringstream warned(warnings.str());
    for (std::string line; std::getline(warned, line);) {
        // Told apart by how each begins: what follows may quote the dump.
        const std::string text = line.substr(line.find(": warning: ") + 11);
        const auto begins = [&text](const char* start) { return text.rfind(start, 0) == 0; };
        ++said[begins("this line is longer than")               ? 0
               : begins("this name comes before")               ? 1
               : begins("this marker line does not end")        ? 3
               : begins("this naming instruction names nothing") ? 4
               : begins("this name follows the name")            ? 5
               : begins("the point \"")                          ? 6
                                                                 : 2];
    }
    const bool carriageReturn = std::string(reinterpret_cast<const char*>(data), size).find('\r') != std::string::npos;
    const Points expected = referenceScan(path, limit, expectedConsole, counts, expectedTakenBack);
    const bool brackets = said[3] == static_cast<std::size_t>(counts.openMarkers) || (said[2] == 1 && said[3] == 0);
    if (expected != points || expectedTakenBack != takenBack || expectedConsole.str() != messages.str() ||
        static_cast<std::size_t>(counts.cutLines) != said[0] ||
        static_cast<std::size_t>(counts.namesBeforeMarkers) != said[1] || said[2] > (carriageReturn ? 1u : 0u) ||
        !brackets || static_cast<std::size_t>(counts.emptyNames) != said[4] ||
        static_cast<std::size_t>(counts.namesOnOneMarker) != said[5] ||
        static_cast<std::size_t>(counts.namedElsewhere) != said[6] ||
        said[0] + said[1] + said[2] + said[3] + said[4] + said[5] + said[6] != reporter.warningCount() ||
        !dump.failure().empty()) {
        if (std::getenv("FUZZ_DEBUG") != nullptr)
            std::fprintf(stderr, "points %d console %d said %zu %zu %zu %zu %zu counts %d %d %d %d\n%s\n--\n%s\n--\n%s\n",
                         expected == points, expectedConsole.str() == messages.str(), said[0], said[1], said[2], said[3],
                         said[4], counts.cutLines, counts.namesBeforeMarkers, counts.openMarkers, counts.emptyNames,
                         warnings.str().c_str(), expectedConsole.str().c_str(), messages.str().c_str());
        __builtin_trap();
    }
    return 0;
}
