// The extract file: the points of a console dump, one source-file list item
// each, written beside the dump.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include <cstdint>

#include "toolkit/status.h"

class Reporter;

/// The name of the extract file.
inline const std::string extractFileName = "condump_extract.txt";

/// Returns the path of the extract file for the console dump at
/// `inputPath`: extractFileName in the dump's folder.
std::string extractFilePath(const std::string& inputPath);

/// Returns the label a point named `name` gets: the name with each ";" a
/// comma, so that it reads back as one point.
std::string pointLabel(std::string_view name);

/// Returns the item of a point as a list of points holds it: its label,
/// " ; " and its coordinates, in double quotes where the source reader
/// would read it otherwise (itemAsWritten).
std::string pointItem(std::string_view name, std::string_view coordinates);

/// Appends the point line for a point to `line`: TAB, name, " ; ",
/// coordinates, line feed, with each ";" of the name made a comma so that it
/// reads back as one point, and name and coordinates in double quotes where
/// the source reader would read the line otherwise (itemAsWritten): pasted
/// under a list of points, the line reads back as this point.
void appendPointLine(std::string& line, std::string_view name, std::string_view coordinates);

/// Returns what a point line made by appendPointLine says: "NAME ;
/// COORDINATES", without its TAB and its line feed.
std::string_view pointLineText(std::string_view line);

/// Returns true when the file at `path` holds what an extract file holds:
/// point lines (appendPointLine: a TAB, then a point's item) and nothing
/// else, one at least. An extract is told by its content, whatever its name.
bool looksLikeExtract(const std::string& path);

/// Receives each point line of a check, as the extract file would hold it.
using PointLineSink = std::function<void(std::string_view line)>;

/// One point of a dump: its label (pointLabel), its coordinates and the
/// dump's line that named it.
struct ExtractedPoint {
    std::string label;
    std::string coordinates;
    std::int64_t line = 0;
};

/// Extracts the points of the console dump at `inputPath` into the extract
/// file, reporting on `reporter`: the file is written aside, under the lock
/// of its folder (lockFolderOf), and put in place of an earlier one only once
/// the whole dump is read, and then "Output :" names it. When `check` is given, nothing is written: it receives each
/// point line the extract file would hold, as the scan finds it, and the
/// scan's progress is not said (its warnings are). `points`,
/// when given, receives every point too. Fails (about the dump) with
/// FindingId::CannotOpenDump, ExtractOverwritesDump, CannotReadToTheEnd or
/// CannotWriteExtract; the extract file is then as it was.
/// A dump with neither a marker line nor a name leaves an earlier extract
/// as it was, with a warning; `kept`, when given, then says so.
Status extractConsoleDump(const std::string& inputPath, Reporter& reporter, const PointLineSink* check = nullptr,
                          std::vector<ExtractedPoint>* points = nullptr, bool* kept = nullptr);
