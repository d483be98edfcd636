/*
 * Assembles the script files of a run in memory, each with its text, notes, stored byte count and
 * lines. Every write ends in track or endLine, which keep the measures of the current file. Map
 * and point lines also raise lineCount_, and a point line past maxLines_ makes nextFileAfterLimit
 * chain and open the next file. closeFile turns the measures into findings, and finish hands the
 * files over.
 */
#include "generator/script_output.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "console/console_text.h"
#include "console/game_rules.h"
#include "platform/paths.h"
#include "toolkit/report.h"
#include "toolkit/numbers.h"

const std::string followOnStart = "// TRANSITION \n\n";

std::string followOnPath(const std::string& output, std::int32_t fileNumber) {
    return output + "_" + toText(fileNumber);
}

ScriptOutput::ScriptOutput(std::string output, std::uint32_t maxLines)
    : output_(std::move(output)), maxLines_(maxLines) {
    openFile(output_);
}

void ScriptOutput::track(std::string_view text) {
    ScriptFile& file = files_.back();
    file.bytes += text.size();
    const char* start = text.data();
    const char* const end = start + text.size();
    for (const char* feed; start != end && (feed = static_cast<const char*>(std::memchr(start, '\n', static_cast<std::size_t>(end - start)))) != nullptr; start = feed + 1)
        endLine(static_cast<std::size_t>(feed - start));
    lineLength_ += static_cast<std::size_t>(end - start);
}

void ScriptOutput::endLine(std::size_t length) {
    files_.back().bytes += lineEndBytes - 1;  // the file stores the platform's line end
    // Adds to what earlier writes of the same line left, so a line built from several writes is
    // measured whole.
    lineLength_ += length;
    if (lineLength_ > consoleLineLimit) longLines_.push_back(lineNumber_);
    longestLine_ = std::max(longestLine_, lineLength_);
    ++lineNumber_;
    lineLength_ = 0;
}

void ScriptOutput::closeFile() {
    ScriptFile& file = files_.back();
    // Each about a line of the file (0: the whole file).
    const auto add = [this, &file](FindingId id, std::int64_t line, std::vector<std::string> subjects) {
        Finding finding;
        finding.id = id;
        finding.path = file.path;
        finding.line = line;
        finding.subjects = std::move(subjects);
        findings_.add(std::move(finding));
    };
    file.text.resize(written_);
    // A last line without its line feed counts: "a\nb" leaves lineNumber_ at 2 and lineLength_ at
    // 1, giving 2 lines.
    file.lines = lineNumber_ - 1 + (lineLength_ > 0 ? 1 : 0);
    constexpr std::size_t shown = 3;
    for (std::size_t i = 0; i < longLines_.size() && i < shown; ++i)
        add(FindingId::LineTooLongForConsole, longLines_[i], {toText(static_cast<std::uint32_t>(consoleLineLimit))});
    if (longLines_.size() > shown)
        add(FindingId::MoreLinesTooLong, 0, {std::to_string(longLines_.size() - shown), std::to_string(consoleLineLimit)});
    // The game measures the file as it reads it, with its line ends.
    if (file.bytes + 1 + consoleQueuedMargin > consoleBufferBytes) {
        const std::uint64_t perLine = longestLine_ + lineEndBytes;
        const std::uint64_t room =
            consoleBufferBytes - std::min<std::uint64_t>(consoleBufferBytes, headBytes_ + 64 + 1 + consoleQueuedMargin);
        // Keeps one line spare and never gives fewer than 1: a room/perLine of 5 gives 4, while 0
        // or 1 gives 1.
        const std::uint64_t fits = room / perLine > 1 ? room / perLine - 1 : 1;
        add(FindingId::ScriptTooLargeForConsole, 0,
            {std::to_string(file.bytes), std::to_string(consoleBufferBytes), std::to_string(fits)});
    }
    // The measures start over for the next file; headBytes_, the first file's head, is kept.
    lineNumber_ = 1;
    lineLength_ = 0;
    longestLine_ = 0;
    longLines_.clear();
}

void ScriptOutput::openFile(const std::string& path) {
    files_.emplace_back();
    written_ = 0;
    files_.back().path = path;
}

char* ScriptOutput::roomAhead(std::size_t size) {
    // The text is made longer a block at a time, not a line at a time; what
    // is not yet written is cut off when the file ends.
    constexpr std::size_t block = 1024;  // a few lines; zeroed with no more than vector stores
    std::string& text = files_.back().text;
    // Growth moves the text, so a pointer from an earlier call is void after it.
    if (written_ + size > text.size()) text.resize(std::max(written_ + size, text.size() + block));
    return &text[written_];
}

char* ScriptOutput::room(std::size_t size) {
    char* const at = roomAhead(size);
    written_ += size;
    return at;
}

void ScriptOutput::write(std::string_view text) {
    if (!text.empty()) std::memcpy(room(text.size()), text.data(), text.size());
    track(text);
}

void ScriptOutput::note(ScriptNote::Kind kind, std::string_view text, bool printable) {
    // at is the place written so far, so commitScript says the note only once everything before it
    // is written.
    files_.back().notes.push_back({text, written_, kind, printable});
}

void ScriptOutput::reserve(std::size_t bytes, std::size_t notes) {
    files_.back().text.reserve(bytes);
    files_.back().notes.reserve(notes);
}

void sayNote(const ScriptNote& note, const std::string& next, Reporter& reporter) {
    switch (note.kind) {
        case ScriptNote::Kind::Binds: return reporter.progress("\nWriting binds...\n");
        case ScriptNote::Kind::Map: return reporter.progress("\nProcessing map ", note.text, "\n");
        case ScriptNote::Kind::Point:
            if (note.printable) return reporter.progressPrintable("Dealing with point ", note.text, "\n");
            return reporter.progress("Dealing with point ", note.text, "\n");
        case ScriptNote::Kind::NextFile: return reporter.progress("MAX_LINES met ! Now writing to ", next, "\n");
    }
}

void ScriptOutput::headWritten() {
    lineCount_ = initialLineCount;
    headBytes_ = files_.back().bytes;
}

void ScriptOutput::mapLine(std::string_view line) {
    // Counted, but only a point line can end a file.
    ++lineCount_;
    write(line);
}

void ScriptOutput::pointLine(std::string_view line) {
    ++lineCount_;
    write(line);
    nextFileAfterLimit();
}

void ScriptOutput::endPointLine(const char* start, const char* end) {
    const auto size = static_cast<std::size_t>(end - start);
    // The caller wrote straight into the text, so the size and place must match what pointLineRoom
    // gave.
    if (size != pointLineSize_ || start != files_.back().text.data() + written_) std::abort();
    ++lineCount_;
    written_ += size;
    // Its bytes are added here, not by track, and no feed is searched for: the last byte is taken
    // as the line's one feed, hence size - 1.
    files_.back().bytes += size;
    endLine(size - 1);
    nextFileAfterLimit();
}

void ScriptOutput::nextFileAfterLimit() {
    // The count must pass the limit: with a limit of 9, a head of 6 and one map line, the third
    // point line brings the count to 10.
    if (maxLines_ == 0 || lineCount_ <= maxLines_) return;
    ++fileNumber_;
    const std::string next = followOnPath(output_, fileNumber_);
    // Placed before the exec line, so its message follows every point of this file.
    note(ScriptNote::Kind::NextFile);
    write("\n" + execCommand(execName(next)) + "\n");
    closeFile();
    openFile(next);
    lineCount_ = 0;
    write(followOnStart);
}

std::vector<ScriptFile> ScriptOutput::finish(Findings& findings) {
    // Closes the last file even when it is empty; files_ is then moved out, so nothing more may be
    // called on the object.
    closeFile();
    findings.append(findings_);
    return std::move(files_);
}
