// The script files of one run as they are put together in memory: the
// count of the lines of the current file, the change to a follow-on file
// once the line limit is passed, and what the game's console will make of
// each file. This is the one place that knows when a file ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/finding_list.h"

class Reporter;

/// What the line count is set to once the binds block is written.
constexpr std::uint32_t initialLineCount = 6;

/// What every follow-on file begins with.
extern const std::string followOnStart;

/// Returns the path of follow-on file `fileNumber`: `output` + "_" + number.
std::string followOnPath(const std::string& output, std::int32_t fileNumber);

/// A message for the user that belongs to a place in a script file: said
/// when the file is written up to `at`, before what follows it.
struct ScriptNote {
    enum class Kind : std::uint8_t {
        Binds,     ///< the binds block follows
        Map,       ///< the map line of the map named `text` follows
        Point,     ///< the point line of the point labelled `text` follows
        NextFile,  ///< the file ends, and the script goes on in the next file
    };
    std::string_view text;  ///< a text of the menu, which outlives the script
    std::size_t at = 0;     ///< a place in ScriptFile::text
    Kind kind = Kind::Binds;
    bool printable = false; ///< `text` is printable ASCII: a terminal is shown it as it is
};

/// Says `note` of a script file on `reporter`, as a progress message: its
/// whole line, with its text, and for a NextFile note `next` (the path of
/// the file that follows), as the terminal may show them.
void sayNote(const ScriptNote& note, const std::string& next, Reporter& reporter);

/// One script file of a run and what it holds.
struct ScriptFile {
    std::string path;
    std::string text;               ///< what the file holds, with line feeds
    std::uint64_t bytes = 0;        ///< as stored, with the platform's line ends
    std::uint32_t lines = 0;        ///< text lines
    std::vector<ScriptNote> notes;  ///< in the order of their places
};

/// The script files of one run, put together one after the other. Only map
/// and point lines are counted; after a point line that brings the count
/// above the limit, the file ends with an exec line and the script goes on
/// in the next follow-on file.
class ScriptOutput {
public:
    /// A script whose first file is `output`, with at most `maxLines`
    /// counted lines a file (no limit when 0).
    ScriptOutput(std::string output, std::uint32_t maxLines);

    /// Appends `text`, which is not counted.
    void write(std::string_view text);

    /// Adds a note of `kind` about `text` (which must outlive the script)
    /// at the current place of the current file; `printable` when every
    /// byte of `text` is printable ASCII (TextLook::printable).
    void note(ScriptNote::Kind kind, std::string_view text = std::string_view(), bool printable = false);

    /// Makes room for `bytes` of text and `notes` notes in the current file
    /// at once, so that it need not grow step by step.
    void reserve(std::size_t bytes, std::size_t notes);

    /// Called once the head of the first file is written: sets the line
    /// count to initialLineCount, whatever the head held.
    void headWritten();

    /// Appends a map variable line and counts it.
    void mapLine(std::string_view line);

    /// Appends a point variable line, counts it, and changes files when the
    /// count is above the limit.
    void pointLine(std::string_view line);

    /// How many bytes past a point line's end pointLineRoom leaves room for:
    /// a writer may copy its pieces in blocks of this size.
    static constexpr std::size_t pointLineSlack = 32;

    /// Returns room at the end of the current file for a point line of
    /// `size` bytes, and pointLineSlack bytes more, for the caller to write
    /// the line into and end with endPointLine.
    char* pointLineRoom(std::size_t size) {
        // Mostly the room made before holds it.
        std::string& text = files_.back().text;
        pointLineSize_ = size;
        return written_ + size + pointLineSlack <= text.size() ? &text[written_] : roomAhead(size + pointLineSlack);
    }

    /// Ends the point line written into pointLineRoom's room from `start`
    /// up to `end`, as pointLine ends a line: a line whose one line feed is
    /// its last byte (its texts console-safe, which hold none), not looked
    /// for. A line of another size than its room was made for ends the
    /// program: it has written past its room.
    void endPointLine(const char* start, const char* end);

    /// Ends the last file and returns the files in order, adding to
    /// `findings` what the game's console cannot run of them: lines longer
    /// than it runs, a file larger than its buffer.
    std::vector<ScriptFile> finish(Findings& findings);

private:
    void openFile(const std::string& path);
    void closeFile();
    void track(std::string_view text);
    // Counts the end of a line whose last part is `length` bytes.
    void endLine(std::size_t length);
    // Ends the file after a point line that takes the count past the limit.
    void nextFileAfterLimit();
    // Returns room for `size` bytes at the end of the current file's text.
    char* room(std::size_t size);
    // Returns room for `size` bytes there without taking it.
    char* roomAhead(std::size_t size);

    std::string output_;
    std::uint32_t maxLines_;
    std::uint32_t lineCount_ = 0;
    std::int32_t fileNumber_ = 0;
    std::vector<ScriptFile> files_;
    std::size_t written_ = 0;  // how much of the current file's text is written
    std::size_t pointLineSize_ = 0;  // the size of the point line pointLineRoom made room for
    Findings findings_;

    // What the game's console will make of the current file.
    std::uint32_t lineNumber_ = 1;
    std::size_t lineLength_ = 0;
    std::size_t longestLine_ = 0;
    std::uint64_t headBytes_ = 0;
    std::vector<std::uint32_t> longLines_;
};
