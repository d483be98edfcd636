// Fuzzes the console-dump scan against the plainest reading of its rules,
// one line at a time (lines numbered alike), and checks the extract file's
// point lines.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <tuple>
#include <vector>

#include "extractor/extract_file.h"
#include "extractor/marker_scan.h"
#include "fuzz/fuzz_files.h"
#include "toolkit/report.h"
#include "toolkit/line_reader.h"
#include "toolkit/toolkit.h"

namespace {

using Points = std::vector<std::tuple<std::string, std::string, std::int64_t>>;

// Every line, in order: a marker line, else a naming instruction. A line
// of `limit` bytes or more (without its line feed) is read as its first
// `limit` bytes, as they stand, and counted in `cutLines`.
Points referenceScan(const std::string& path, std::size_t limit, std::ostream& out, int& cutLines,
                     int& namesBeforeMarkers) {
    Points points;
    bool marked = false;
    std::string coordinates = defaultCoordinates;
    std::ifstream dump(path, std::ios::binary);
    std::string line;
    for (std::int64_t number = 1; std::getline(dump, line); ++number) {
        if (line.size() >= limit) {
            line.resize(limit);
            ++cutLines;
        } else if (!line.empty() && line.back() == '\r' && !dump.eof()) {
            line.pop_back();
        }
        if (line.size() > markerPrefix.size() && line.compare(0, markerPrefix.size(), markerPrefix) == 0) {
            coordinates = line.substr(markerPrefix.size(), line.size() - markerPrefix.size() - 1) + " 0";
            marked = true;
            out << "Detecting coordinates : '" << shownOnTerminal(coordinates) << "'\n";
        } else if (line.find(namingTag) != std::string::npos) {
            const std::string name =
                globalToolkit.removeBlanks(line.substr(line.find(namingTag) + namingTag.size()), true);
            out << "Naming instruction : '" << shownOnTerminal(name) << "'\n";
            points.emplace_back(name, coordinates, number);
            if (!marked) ++namesBeforeMarkers;
        }
    }
    return points;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = writeFuzzInput("condump.txt", data, size);
    std::ostringstream messages, warnings;
    Reporter reporter(messages, warnings);
    Points points;
    // A small buffer, so that lines often span two of its fills and some
    // are longer than it.
    const std::size_t limit = 1 + size % 61;
    LineReader dump(path, limit, true);
    scanConsoleDump(dump, path, reporter,
                    [&](const std::string& name, const std::string& coordinates, std::int64_t number) {
                        std::string line;
                        appendPointLine(line, name, coordinates);
                        if (line.empty() || line[0] != '\t' || line.back() != '\n') __builtin_trap();
                        points.push_back({name, coordinates, number});
                    });
    reporter.flush();
    std::ostringstream expectedConsole;
    int cutLines = 0, namesBeforeMarkers = 0;
    // Each kind of warning as often as the plain reading finds its cause;
    // the one about carriage returns alone at most once, for a dump with one.
    std::size_t said[3] = {};
    std::istringstream warned(warnings.str());
    for (std::string line; std::getline(warned, line);)
        ++said[line.find("is longer than") != std::string::npos        ? 0
               : line.find("before any marker") != std::string::npos ? 1
                                                                      : 2];
    const bool carriageReturn = std::string(reinterpret_cast<const char*>(data), size).find('\r') != std::string::npos;
    if (referenceScan(path, limit, expectedConsole, cutLines, namesBeforeMarkers) != points ||
        expectedConsole.str() != messages.str() || static_cast<std::size_t>(cutLines) != said[0] ||
        static_cast<std::size_t>(namesBeforeMarkers) != said[1] || said[2] > (carriageReturn ? 1u : 0u) ||
        said[0] + said[1] + said[2] != reporter.warningCount() || !dump.failure().empty())
        __builtin_trap();
    return 0;
}
