// The marker scan: picks the marker lines and the naming instructions out of
// a dump of the game console.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class Reporter;
class LineReader;
class MarkerScan;

/// The start of a marker line.
inline const std::string markerPrefix = "TELEPORT MARKER : (";
/// What marks a naming instruction.
inline const std::string namingTag = "$$$";

/// Receives one point: its name, its coordinates and the dump's line that
/// named it (from 1).
using PointSink =
    std::function<void(const std::string& name, const std::string& coordinates, std::int64_t line)>;

/// Returns true when the file at `path` holds, in its first hundred thousand
/// lines, a marker line and a naming instruction: a console dump, whatever
/// its name.
bool looksLikeConsoleDump(const std::string& path);

/// What a scan found in a dump.
struct DumpScan {
    std::int64_t markers = 0;  ///< marker lines
    std::int64_t names = 0;    ///< points handed over
};

/// Reads `dump` (opened with its long lines cut) to its end, line by line,
/// writing "Detecting coordinates" for each marker line and "Naming
/// instruction" for each naming instruction to `reporter`, and hands `sink`
/// one point per naming instruction, with the coordinates of the marker
/// line seen last (defaultCoordinates before the first), before the next
/// line is read. A typed line (one that begins with "]") names what the
/// console printed of it (printedByTypedLine); the same name twice in a row
/// with no marker line between is one point, as the console records a
/// typed line and then what it printed, and their count is said once at the
/// end. Warns of a name given after another with no marker between, of a
/// name given again at another place, and of a line longer than the
/// reader's buffer (read up to that length only), naming `path` and the
/// line. Without `sayProgress`, the progress messages are not said (the
/// warnings are). Whether the reading broke off, `dump` tells.
DumpScan scanConsoleDump(LineReader& dump, const std::string& path, Reporter& reporter, const PointSink& sink,
                         bool sayProgress = true);

/// The scan of scanConsoleDump fed one line at a time, as a log grows: the
/// same rules, the same warnings (naming `path` and the line), each point
/// handed to `sink` as its naming line is read.
class DumpScanner {
public:
    DumpScanner(const std::string& path, Reporter& reporter, PointSink sink, bool sayProgress);
    ~DumpScanner();
    DumpScanner(const DumpScanner&) = delete;
    DumpScanner& operator=(const DumpScanner&) = delete;

    /// Reads `line`, a whole line (its line feed, and a carriage return
    /// before it, not part of it), as the next line of the log.
    void line(std::string_view line);

    /// What was read; says the count of names given twice in a row.
    DumpScan finish();

private:
    std::string path_;
    PointSink sink_;
    std::unique_ptr<MarkerScan> scan_;
};
