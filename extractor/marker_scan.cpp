#include "extractor/marker_scan.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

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

// Reads the lines of a dump that matter: a dump is mostly other console
// output, so a block of lines is searched as a whole for the two patterns,
// and only the lines that hold one of them are looked at.
class MarkerScan {
public:
    MarkerScan(const std::string& path, Reporter& reporter, const PointSink& sink)
        : path_(path), reporter_(reporter), sink_(sink) {}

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

    void handleLine(std::string_view line) {
        if (line.size() > markerPrefix.size() && line.compare(0, markerPrefix.size(), markerPrefix) == 0) {
            // The rest without its last character, normally the closing bracket.
            coordinates_.assign(line.substr(markerPrefix.size(), line.size() - markerPrefix.size() - 1));
            coordinates_ += " 0";
            reporter_.progress("Detecting coordinates : '", coordinates_, "'\n");
            markerSinceName_ = true;
            if (line.back() != ')' && !wholeFileOneLine_)
                reporter_.warning(path_, lineNumber_,
                                  "this marker line does not end with \")\" as the game writes it, so its last "
                                  "character is taken for the bracket and its coordinates are \"" + coordinates_ + "\"");
            markerSeen_ = true;
            return;
        }
        const std::string_view::size_type tag = line.find(namingTag);
        if (tag == none) return;
        const std::string_view name = trimBlanks(line.substr(tag + namingTag.size()));
        // The console prints a typed line, "]" first, before what it runs
        // prints: the same name twice, with no marker between, is one point.
        if (named_ && name == name_ && !markerSinceName_) {
            reporter_.progress("Naming instruction : '", name_, "' again, with no marker between: the same point\n");
            return;
        }
        named_ = true;
        markerSinceName_ = false;
        name_.assign(name);
        reporter_.progress("Naming instruction : '", name_, "'\n");
        if (name_.empty())
            reporter_.warning(path_, lineNumber_,
                              "this naming instruction names nothing after \"" + namingTag +
                                  "\", so its point has an empty label: write the name after it");
        if (!markerSeen_)
            reporter_.warning(path_, lineNumber_,
                              "this name comes before any marker line (\"" + markerPrefix + "...)\"), so its point is \"" +
                                  coordinates_ + "\": mark the point in the game before naming it");
        sink_(name_, coordinates_, lineNumber_);
    }


    const std::string& path_;
    Reporter& reporter_;
    const PointSink& sink_;
    bool markerSeen_ = false;
    bool wholeFileOneLine_ = false;
    bool named_ = false;            // a naming instruction was read
    bool markerSinceName_ = false;  // a marker line came after the last one
    // The number of the line that begins at `counted_` in the current block.
    std::int64_t lineNumber_ = 1;
    std::string_view::size_type counted_ = 0;
    std::string coordinates_ = defaultCoordinates;
    std::string name_;  // the name of the last naming instruction
    // Where the block holds its next naming tag and its next marker prefix at
    // the start of a line, or none.
    std::string_view::size_type nextTag_ = none;
    std::string_view::size_type nextMarker_ = none;
};

}  // namespace

void scanConsoleDump(LineReader& dump, const std::string& path, Reporter& reporter, const PointSink& sink) {
    MarkerScan scan(path, reporter, sink);
    std::string_view block;
    bool cut = false;
    for (bool first = true; dump.nextBlock(block, &cut); first = false) {
        if (first && block.find('\n') == none && endsLinesInCarriageReturns(block)) {
            reporter.warning(path, 1, carriageReturnsAlone + ", in which no marker or name is found: save it with "
                                                             "Windows (CR LF) or Unix (LF) line ends");
            scan.readsAsOneLine();
        }
        scan.scanBlock(block);
        scan.blockDone(block);
        if (cut)
            reporter.warning(path, scan.lineNumber(),
                            "this line is longer than " + std::to_string(block.size()) +
                                " bytes: only its first " + std::to_string(block.size()) +
                                " are read, so a marker or a name after them is missed");
    }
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
