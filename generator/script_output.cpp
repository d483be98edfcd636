#include "generator/script_output.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/paths.h"
#include "toolkit/console.h"
#include "toolkit/numbers.h"

std::string followOnPath(const std::string& output, std::int32_t fileNumber) {
    return output + "_" + toText(fileNumber);
}

std::string execName(const std::string& path) {
    const std::string::size_type last = path.rfind(folderSeparator);
    return last == std::string::npos ? path : path.substr(last + 1);
}

std::string execCommand(const std::string& name) {
    const bool quoted = name.find_first_of(" \t;") != std::string::npos || name.find("//") != std::string::npos ||
                        name.find("/*") != std::string::npos;
    return quoted ? "exec \"" + name + "\"" : "exec " + name;
}

ScriptOutput::ScriptOutput(std::string output, std::uint32_t maxLines, Console* console, Mode mode)
    : output_(std::move(output)), maxLines_(maxLines), console_(console), mode_(mode) {}

namespace {

// Returns the size of `text` as the file stores it, with the platform's line ends.
std::uint64_t storedSize(std::string_view text) {
    if (lineEndBytes == 1) return text.size();
    return text.size() + (lineEndBytes - 1) * static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

bool ScriptOutput::fail() {
    if (!failed_ && console_ != nullptr)
        console_->message("ERROR : Cannot write the script file " + shownOnTerminal(files_.back().path) + "\n");
    failed_ = true;
    if (fileOpen_ && mode_ == Mode::Write) {
        // The file ends where what was written ends: what it held before
        // does not stay behind it.
        fileOpen_ = false;
        stream_.close();
        cutAtWritten();
    }
    return false;
}

// Cuts the current file where what was written to it ends; false when it
// cannot.
bool ScriptOutput::cutAtWritten() {
    const std::string& path = files_.back().path;
    std::error_code error;
    // A device or a pipe has no end to cut.
    if (!std::filesystem::is_regular_file(path, error)) return true;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > writtenBytes_) std::filesystem::resize_file(path, writtenBytes_, error);
    return !error;
}

void ScriptOutput::track(std::string_view text) {
    ScriptFile& file = files_.back();
    file.bytes += storedSize(text);
    std::string_view::size_type start = 0;
    for (std::string_view::size_type feed; (feed = text.find('\n', start)) != std::string_view::npos; start = feed + 1) {
        lineLength_ += feed - start;
        if (lineLength_ > consoleLineLimit) longLines_.push_back(lineNumber_);
        longestLine_ = std::max(longestLine_, lineLength_);
        ++lineNumber_;
        lineLength_ = 0;
    }
    lineLength_ += text.size() - start;
}

void ScriptOutput::warnAboutLimits() {
    ScriptFile& file = files_.back();
    file.lines = lineNumber_ - 1 + (lineLength_ > 0 ? 1 : 0);
    if (console_ != nullptr && !failed_) {
        constexpr std::size_t shown = 3;
        for (std::size_t i = 0; i < longLines_.size() && i < shown; ++i)
            console_->warning(file.path, static_cast<std::int32_t>(longLines_[i]),
                              "this line is longer than the " + toText(static_cast<std::uint32_t>(consoleLineLimit)) +
                                  " characters the game's console runs, so the console cuts it and this menu entry "
                                  "breaks: shorten the names and labels it holds");
        if (longLines_.size() > shown)
            console_->warning(file.path, 0,
                              std::to_string(longLines_.size() - shown) + " more lines are longer than " +
                                  std::to_string(consoleLineLimit) + " characters");
        if (file.bytes > consoleBufferBytes) {
            const std::uint64_t perLine = longestLine_ + lineEndBytes;
            const std::uint64_t room =
                consoleBufferBytes - std::min<std::uint64_t>(consoleBufferBytes, headBytes_ + 64);
            const std::uint64_t fits = room / perLine > 1 ? room / perLine - 1 : 1;
            console_->warning(file.path, 0,
                              "this script file is " + std::to_string(file.bytes) + " bytes, more than the " +
                                  std::to_string(consoleBufferBytes) +
                                  " bytes the game's console holds, so the game runs none of it: set max_lines to " +
                                  std::to_string(fits) + " or less to spread the script over several files");
        }
    }
    lineNumber_ = 1;
    lineLength_ = 0;
    longestLine_ = 0;
    longLines_.clear();
}

bool ScriptOutput::openFile(const std::string& path) {
    if (failed_) return false;
    files_.push_back({path, 0, 0});
    fileOpen_ = mode_ == Mode::Measure;
    if (fileOpen_) return true;
    // No file name holds a NUL byte: opening would name another file.
    if (path.find('\0') != std::string::npos) return fail();
    // Text mode: a line feed is stored as the platform's line end. An
    // existing file is not emptied first but written over and cut at the
    // end: some file systems write a file emptied and written anew out to
    // disk as soon as it is closed, which costs more than the rest of a run.
    stream_.open(path, std::ios::in | std::ios::out);
    if (!stream_.is_open()) {
        stream_.clear();
        stream_.open(path, std::ios::out | std::ios::trunc);  // a new file, or one that cannot be read
    }
    if (!stream_.is_open() || !stream_) return fail();
    fileOpen_ = true;
    writtenBytes_ = 0;
    return true;
}

bool ScriptOutput::open() { return openFile(output_); }

bool ScriptOutput::write(std::string_view text) {
    if (failed_) return false;
    track(text);
    if (mode_ == Mode::Measure) return true;
    // Gathered here and handed to the stream in large pieces: a script of a
    // megabyte in a few writes, not one for every line. The pieces are
    // written before they outgrow the room kept for them.
    if (pending_.size() + text.size() > pendingLimit && !writePending()) return false;
    if (pending_.capacity() < pendingLimit) pending_.reserve(pendingLimit);
    pending_ += text;
    return true;
}

bool ScriptOutput::writePending() {
    stream_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    stream_.flush();  // so that what is counted as written is in the file
    const std::uint64_t bytes = storedSize(pending_);
    pending_.clear();
    if (!stream_) return fail();
    writtenBytes_ += bytes;
    return true;
}

void ScriptOutput::headWritten() {
    lineCount_ = initialLineCount;
    if (!files_.empty()) headBytes_ = files_.back().bytes;
}

bool ScriptOutput::mapLine(std::string_view line) {
    ++lineCount_;
    return write(line);
}

bool ScriptOutput::pointLine(std::string_view line) {
    ++lineCount_;
    if (!write(line)) return false;
    if (maxLines_ == 0 || lineCount_ <= maxLines_) return true;
    ++fileNumber_;
    const std::string next = followOnPath(output_, fileNumber_);
    if (console_ != nullptr) console_->progress("MAX_LINES met ! Now writing to " + shownOnTerminal(next) + "\n");
    if (!write("\n" + execCommand(execName(next)) + "\n") || !closeFile() || !openFile(next)) return false;
    lineCount_ = 0;
    return write("// TRANSITION \n\n");
}

bool ScriptOutput::closeFile() {
    if (!fileOpen_) return !failed_;
    // A failure on the way closes the file itself.
    if (mode_ == Mode::Write && writePending()) {
        fileOpen_ = false;
        stream_.close();
        const bool closed = !stream_.fail();
        if (!cutAtWritten() || !closed) fail();
    }
    fileOpen_ = false;
    warnAboutLimits();
    return !failed_;
}

bool ScriptOutput::close() { return closeFile(); }
