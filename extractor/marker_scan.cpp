#include "extractor/marker_scan.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "console/game_console.h"
#include "menu/menu.h"
#include "platform/files.h"
#include "toolkit/report.h"
#include "toolkit/line_reader.h"
#include "toolkit/toolkit.h"

namespace {

constexpr std::string_view::size_type none = std::string_view::npos;

// Returns how many line feeds lie from `at` to `end`. Counted in pieces of
// 240 bytes, whose count fits in one byte, so that the compiler compares 16
// or more bytes at once: several times faster on a dump than finding each
// line's end.
std::int64_t countLineFeeds(const char* at, const char* const end) {
    constexpr std::ptrdiff_t piece = 240;
    std::int64_t count = 0;
    while (at < end) {
        const std::ptrdiff_t size = std::min(end - at, piece);
        std::uint8_t inPiece = 0;
        for (std::ptrdiff_t i = 0; i < size; ++i) inPiece += at[i] == '\n';
        count += inPiece;
        at += size;
    }
    return count;
}

}  // namespace

// Reads the lines of a dump that matter: a dump is mostly other console
// output, so a block of lines is searched as a whole for the two patterns,
// and only the lines that hold one of them are looked at.
class MarkerScan {
public:
    /// A scan of a dump, or with `log` of a followed log: there a name with
    /// no marker line before it is no point.
    MarkerScan(const std::string& path, Reporter& reporter, const PointSink& sink, const TakeBackSink& takeBack,
               bool sayProgress, bool log = false)
        : path_(path), reporter_(reporter), sink_(sink), takeBack_(takeBack), sayProgress_(sayProgress), log_(log) {}

    void scanBlock(std::string_view block) {
        nextTag_ = block.find(namingTag);
        nextMarker_ = findMarker(block, 0);
        for (std::string_view::size_type from = 0; from < block.size();) {
            if (nextTag_ != none && nextTag_ < from) nextTag_ = block.find(namingTag, from);
            if (nextMarker_ != none && nextMarker_ < from) nextMarker_ = findMarker(block, from);
            const std::string_view::size_type hit = std::min(nextTag_, nextMarker_);
            if (hit == none) return;
            std::string_view::size_type start = hit;
            while (start > from && block[start - 1] != '\n') --start;
            std::string_view::size_type end = block.find('\n', hit);
            if (end == none) end = block.size();
            std::string_view line = block.substr(start, end - start);
            if (end < block.size()) line = withoutCarriageReturn(line);
            countLinesTo(block, start);
            handleLine(line);
            from = end + 1;
        }
    }

    /// Called when the file's lines end in a carriage return alone: its one
    /// line is no marker line the game wrote, and its bracket is not warned of.
    void readsAsOneLine() { wholeFileOneLine_ = true; }

    /// The number of the line the scan stands in.
    std::int64_t lineNumber() const { return lineNumber_; }

    /// Reads one whole line, without its line end, as the next line.
    void feedLine(std::string_view line) {
        if (line.size() > markerPrefix.size() || line.find(namingTag) != none) handleLine(line);
        ++lineNumber_;
    }

    /// Counts a line that is passed over.
    void passLine() { ++lineNumber_; }

    /// Called after each block, to count the lines it held.
    void blockDone(std::string_view block) {
        countLinesTo(block, block.size());
        counted_ = 0;
    }

private:
    // The next marker prefix at the start of a line, from `from` on. Its
    // last character, "(", is rare in console output: look for that first.
    static std::string_view::size_type findMarker(std::string_view block, std::string_view::size_type from) {
        const std::string_view::size_type last = markerPrefix.size() - 1;
        for (std::string_view::size_type at = from + last;; ++at) {
            at = block.find(markerPrefix[last], at);
            if (at == none) return none;
            const std::string_view::size_type start = at - last;
            if ((start == 0 || block[start - 1] == '\n') && block.compare(start, last, markerPrefix, 0, last) == 0)
                return start;
        }
    }

    // Counts the line feeds of `block` before `position`, from where the
    // count stands.
    void countLinesTo(std::string_view block, std::string_view::size_type position) {
        lineNumber_ += countLineFeeds(block.data() + counted_, block.data() + position);
        counted_ = position;
    }

    void warn(FindingId id, std::vector<std::string> subjects) {
        Finding finding;
        finding.id = id;
        finding.path = path_;
        finding.line = lineNumber_;
        finding.subjects = std::move(subjects);
        reporter_.found(finding);
    }

    void handleLine(std::string_view line) {
        if (line.size() > markerPrefix.size() && line.compare(0, markerPrefix.size(), markerPrefix) == 0) {
            // The rest without its last character, normally the closing bracket.
            coordinates_ = markerCoordinates(line.substr(markerPrefix.size(), line.size() - markerPrefix.size() - 1));
            if (sayProgress_) reporter_.progress("Detecting coordinates : '", coordinates_, "'\n");
            markerSinceName_ = true;
            markerSincePoint_ = true;
            if (line.back() != ')' && !wholeFileOneLine_)
                warn(FindingId::MarkerWithoutBracket, {coordinates_});
            markerSeen_ = true;
            ++markers_;
            return;
        }
        const std::string_view::size_type tag = line.find(namingTag);
        if (tag == none) return;
        // The console prints a typed line, "]" first, before what it runs
        // prints: the typed line names what the console printed of it.
        std::string_view named = line.substr(tag + namingTag.size());
        if (line.front() == ']') {
            printed_ = printedByTypedLine(line.substr(1));
            const std::string_view::size_type printedTag = printed_.find(namingTag);
            if (printedTag == none) return;  // the tag was cut off or quoted away: nothing is named
            named = std::string_view(printed_).substr(printedTag + namingTag.size());
        }
        const std::string_view name = trimBlanks(named);
        // The same name twice, with no marker between, is one point.
        if (named_ && name == lastName_ && !markerSinceName_) {
            ++again_;
            return;
        }
        named_ = true;
        markerSinceName_ = false;
        lastName_.assign(name);
        // A name alone: no point, and nothing that could be one.
        if (name.empty()) {
            warn(FindingId::EmptyName, {namingTag});
            return;
        }
        if (sayProgress_) reporter_.progress("Naming instruction : '", lastName_, "'\n");
        if (name == takeBackName) {
            // The point named before is taken back, and its name with it: it
            // may be named again at the same marker.
            if (pointNamed_) places_.erase(name_);
            pointNamed_ = false;
            takeBack_(lineNumber_);
            return;
        }
        if (pointNamed_ && markerSeen_ && !markerSincePoint_)
            warn(FindingId::NameAfterName, {name_, coordinates_});
        pointNamed_ = true;
        markerSincePoint_ = false;
        name_.assign(name);
        if (!markerSeen_ && log_) {
            // A follow never read its marker: the name marks no place.
            warn(FindingId::LogNameBeforeMarker, {name_, markerPrefix});
            pointNamed_ = false;
            return;
        }
        if (!markerSeen_)
            warn(FindingId::NameBeforeMarker, {markerPrefix, coordinates_});
        // Up to rememberedNames names are remembered: a dump of any size is
        // scanned in the same memory. (In a followed log a name given again
        // moves its point, which the follow says itself.)
        if (log_) {
            ++names_;
            sink_(name_, coordinates_, lineNumber_);
            return;
        }
        const auto found = places_.find(name_);
        const bool fresh = found == places_.end();
        if (fresh && places_.size() < rememberedNames) places_.try_emplace(name_, lineNumber_, coordinates_);
        const auto earlier = found;
        if (!fresh && earlier->second.second != coordinates_)
            warn(FindingId::NamedAgainElsewhere, {name_, std::to_string(earlier->second.first), earlier->second.second});
        if (!fresh) earlier->second = {lineNumber_, coordinates_};
        ++names_;
        sink_(name_, coordinates_, lineNumber_);
    }

public:
    /// Says what was read once the dump is read: how many names repeated
    /// the one before them.
    DumpScan finish() {
        if (again_ > 0 && sayProgress_)
            reporter_.progress(std::to_string(again_) +
                               (again_ == 1 ? " name was printed twice, once as typed and once by the game: it is one point\n"
                                            : " names were printed twice, once as typed and once by the game: each is one "
                                              "point\n"));
        return {markers_, names_};
    }

private:


    const std::string& path_;
    Reporter& reporter_;
    const PointSink& sink_;
    const TakeBackSink& takeBack_;
    bool sayProgress_;
    bool log_;
    bool markerSeen_ = false;
    bool wholeFileOneLine_ = false;
    bool named_ = false;            // a naming instruction was read
    std::string lastName_;          // what the last one named
    bool pointNamed_ = false;       // a point was named, and not taken back
    bool markerSincePoint_ = false; // a marker line came after that point
    bool markerSinceName_ = false;  // a marker line came after the last one
    // The number of the line that begins at `counted_` in the current block.
    std::int64_t lineNumber_ = 1;
    std::string_view::size_type counted_ = 0;
    std::string coordinates_ = defaultCoordinates;
    std::string name_;  // the name of the last point
    std::string printed_;  // what the console printed of a typed line
    std::int64_t again_ = 0;  // names that repeated the one before them
    std::int64_t markers_ = 0, names_ = 0;
    // Each name's last line and coordinates, to tell a name given again
    // elsewhere: of the first rememberedNames names (a dump holds tens).
    static constexpr std::size_t rememberedNames = 8192;
    std::unordered_map<std::string, std::pair<std::int64_t, std::string>> places_;
    // Where the block holds its next naming tag and its next marker prefix at
    // the start of a line, or none.
    std::string_view::size_type nextTag_ = none;
    std::string_view::size_type nextMarker_ = none;
};

std::string markerCoordinates(std::string_view inside) { return std::string(inside) + " " + markedAngle; }

bool givesPlaceOnly(std::string_view coordinates) {
    const std::vector<std::string_view> words = coordinateWords(coordinates);
    return words.size() == 4 && words.back() == markedAngle;
}

DumpScan scanConsoleDump(LineReader& dump, const std::string& path, Reporter& reporter, const PointSink& sink,
                         const TakeBackSink& takeBack, bool sayProgress) {
    MarkerScan scan(path, reporter, sink, takeBack, sayProgress);
    std::string_view block;
    bool cut = false;
    for (bool first = true; dump.nextBlock(block, &cut); first = false) {
        if (first && block.find('\n') == none && endsLinesInCarriageReturns(block)) {
            reporter.found(Finding{FindingId::DumpCarriageReturnsAlone, path, 1, {}, {}});
            scan.readsAsOneLine();
        }
        scan.scanBlock(block);
        scan.blockDone(block);
        if (cut)
            reporter.found(Finding{FindingId::DumpLineTooLong, path, scan.lineNumber(), {std::to_string(block.size())}, {}});
    }
    return scan.finish();
}

bool looksLikeConsoleDump(const std::string& path) {
    const std::unique_ptr<LineReader> opened = openLines(path, LineReader::defaultBufferSize, true);
    LineReader& file = *opened;
    bool marker = false, naming = false;
    std::string_view line;
    for (int read = 0; read < 100000 && !(marker && naming) && file.next(line); ++read) {
        marker |= line.compare(0, markerPrefix.size(), markerPrefix) == 0;
        naming |= line.find(namingTag) != std::string_view::npos;
    }
    return marker && naming;
}

LogScanner::LogScanner(const std::string& path, Reporter& reporter, LogSink sink)
    : path_(path),
      sink_(std::move(sink)),
      scan_(std::make_unique<MarkerScan>(path_, reporter, sink_.point, sink_.takeBack, false, true)) {}

LogScanner::~LogScanner() = default;

void LogScanner::line(std::string_view line) {
    line = withoutCarriageReturn(line);
    const MapLine map = maps_.read(line);
    if (map.kind != MapLine::Kind::None) sink_.map(map, scan_->lineNumber());
    scan_->feedLine(line);
}

void LogScanner::pastLine(std::string_view line) {
    line = withoutCarriageReturn(line);
    const MapLine map = maps_.read(line);
    if (map.kind != MapLine::Kind::None) sink_.map(map, scan_->lineNumber());
    scan_->passLine();
}

std::int64_t LogScanner::lineNumber() const { return scan_->lineNumber(); }
