// The marker scan: picks the marker lines and the naming instructions out of
// a dump of the game console.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "extractor/game_log.h"

class Reporter;
class LineReader;
class MarkerScan;

/// The start of a marker line.
inline const std::string markerPrefix = "TELEPORT MARKER : (";
/// What marks a naming instruction.
inline const std::string namingTag = "$$$";

/// The view angle the scan gives a point whose marker line gives its place
/// alone: a marker "(1 2 3)" gives the coordinates "1 2 3 0".
inline const std::string markedAngle = "0";

/// Returns the coordinates of a point whose marker line holds `inside`
/// between its brackets: `inside`, then markedAngle.
std::string markerCoordinates(std::string_view inside);

/// Returns true when `coordinates` are a marker's place alone with the
/// angle the scan gives it: three words and markedAngle.
bool givesPlaceOnly(std::string_view coordinates);

/// The name that takes back the point named before it ("$$$ -"): a point
/// named wrongly is taken back and named again, from inside the game.
inline const std::string takeBackName = "-";

/// Receives one point: its name, its coordinates and the dump's line that
/// named it (from 1).
using PointSink =
    std::function<void(const std::string& name, const std::string& coordinates, std::int64_t line)>;

/// Receives a take-back: the line that named takeBackName (from 1).
using TakeBackSink = std::function<void(std::int64_t line)>;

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
/// one point per naming instruction that names something, with the
/// coordinates of the marker line seen last (defaultCoordinates before the
/// first), before the next line is read; a name that is takeBackName
/// instead hands `takeBack` the line. A naming instruction that names
/// nothing is warned of and adds no point. A typed line (one that begins with "]") names what the
/// console printed of it (printedByTypedLine); the same name twice in a row
/// with no marker line between is one point, as the console records a
/// typed line and then what it printed, and their count is said once at the
/// end. Warns of a name given after another with no marker between, of a
/// name given again at another place, and of a line longer than the
/// reader's buffer (read up to that length only), naming `path` and the
/// line. Without `sayProgress`, the progress messages are not said (the
/// warnings are). Whether the reading broke off, `dump` tells.
DumpScan scanConsoleDump(LineReader& dump, const std::string& path, Reporter& reporter, const PointSink& sink,
                         const TakeBackSink& takeBack, bool sayProgress = true);

/// What a followed log hands on, as each line is read.
struct LogSink {
    PointSink point;
    TakeBackSink takeBack;
    /// What a line said of the map the game is on (game_log.h), and the line.
    std::function<void(const MapLine& map, std::int64_t line)> map;
};

/// The scan of scanConsoleDump fed one line at a time, as the game writes
/// its log and a follow reads it: the same rules and warnings (naming
/// `path` and the file's line), each point handed on as its naming line is
/// read, and what the log says of the map. A name with no marker line read
/// before it, since the scan began, is no point: an error, which names it.
class LogScanner {
public:
    LogScanner(const std::string& path, Reporter& reporter, LogSink sink);
    ~LogScanner();
    LogScanner(const LogScanner&) = delete;
    LogScanner& operator=(const LogScanner&) = delete;

    /// Reads `line`, a whole line (its line feed, and a carriage return
    /// before it, not part of it), as the next line of the log.
    void line(std::string_view line);

    /// Reads `line` as the next line of what the log held before the
    /// follow began: counted, and read for the map alone.
    void pastLine(std::string_view line);

    /// The number of the line read next, from 1.
    std::int64_t lineNumber() const;

private:
    std::string path_;
    LogSink sink_;
    LogMaps maps_;
    std::unique_ptr<MarkerScan> scan_;
};
