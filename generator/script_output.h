// The generator's output: the script files of one run, the count of the
// lines of the current one, and the change to a follow-on file once the
// line limit is passed. This is the one place that knows when a file ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/game_rules.h"
#include "toolkit/status.h"

class AtomicFile;
class Reporter;

/// What the line count is set to once the binds block is written.
constexpr std::uint32_t initialLineCount = 6;

/// What every follow-on file begins with.
extern const std::string followOnStart;

/// Returns the path of follow-on file `fileNumber`: `output` + "_" + number.
std::string followOnPath(const std::string& output, std::int32_t fileNumber);

/// Returns the name an exec line gives a follow-on file: the part of `path`
/// after its last "/" or "\\" (on every system alike), or all of it.
std::string execName(const std::string& path);

/// Returns the exec command that runs the script file `name`: "exec NAME",
/// with NAME in double quotes when the console would otherwise split it (a
/// ";" or a byte it reads as a blank: a control byte, 127 and above) or read
/// a comment in it ("//", "/*").
std::string execCommand(const std::string& name);

/// One script file of a run and what it holds.
struct ScriptFile {
    std::string path;
    std::uint64_t bytes = 0;  ///< as stored, with the platform's line ends
    std::uint32_t lines = 0;  ///< text lines
    bool replaces = false;    ///< with Mode::Check: something is at the path already
    std::string text;         ///< with Mode::Check: what the file would hold, with line feeds
};

/// The script files of one run, written one after the other. Only map and
/// point lines are counted; after a point line that brings the count above
/// the limit, the file ends with an exec line and the script goes on in the
/// next follow-on file.
class ScriptOutput {
public:
    /// Whether the files are written, only measured, or checked: measured,
    /// kept in memory (ScriptFile::text), and each target tried as a write
    /// would try it (a temporary file made beside it and removed at once),
    /// so that a check fails where a run would.
    enum class Mode { Write, Measure, Check };

    /// A script whose first file is `output`, with at most `maxLines` counted
    /// lines a file (no limit when 0). With Mode::Write each file is written
    /// aside and put in place of its target only by close(), once the whole
    /// script is written; after the first failure every call returns false
    /// and nothing more is written. With Mode::Measure no file is touched;
    /// with Mode::Check none is changed.
    /// `reporter` receives the change of file and the warnings about the
    /// game's limits; when null, nothing is said.
    ScriptOutput(std::string output, std::uint32_t maxLines, Reporter* reporter, Mode mode = Mode::Write);
    ~ScriptOutput();
    ScriptOutput(const ScriptOutput&) = delete;
    ScriptOutput& operator=(const ScriptOutput&) = delete;

    /// Begins the first file; false when it cannot be made.
    bool open();

    /// Appends `text`, which is not counted; false once writing has failed.
    bool write(std::string_view text);

    /// Called once the head of the first file is written: sets the line
    /// count to initialLineCount, whatever the head held.
    void headWritten();

    /// Appends a map variable line and counts it.
    bool mapLine(std::string_view line);

    /// Appends a point variable line, counts it, and changes files when the
    /// count is above the limit.
    bool pointLine(std::string_view line);

    /// Ends the current file and puts the script's files in place of their
    /// targets: the follow-on files first, the first file (the one the
    /// player executes) last, so that a new first file never chains into
    /// old follow-on files. Fails with "ERROR : Cannot write the script file
    /// PATH" for the first file that could not be written or put in place;
    /// every file not yet in place is then left as it was.
    Status close();

    /// Counted lines in the current file.
    std::uint32_t lineCount() const { return lineCount_; }

    /// The files opened so far, in order; each one's figures are complete
    /// once it is closed.
    const std::vector<ScriptFile>& files() const { return files_; }

private:
    bool openFile(const std::string& path);
    bool closeFile();
    bool fail(const Status& failure);
    void track(std::string_view text);
    void warnAboutLimits();

    std::string output_;
    std::uint32_t maxLines_;
    Reporter* reporter_;
    Mode mode_;
    std::uint32_t lineCount_ = 0;
    std::int32_t fileNumber_ = 0;
    std::vector<ScriptFile> files_;

    // What the game's console will make of the current file.
    std::uint32_t lineNumber_ = 1;
    std::size_t lineLength_ = 0;
    std::size_t longestLine_ = 0;
    std::uint64_t headBytes_ = 0;
    std::vector<std::uint32_t> longLines_;

    std::vector<std::unique_ptr<AtomicFile>> written_;  // one for each of files_, with Mode::Write
    bool fileOpen_ = false;
    Status status_;  // the first failure
};
