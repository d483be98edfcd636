#include "generator/script_output.h"

#include <algorithm>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "toolkit/report.h"
#include "toolkit/numbers.h"

const std::string followOnStart = "// TRANSITION \n\n";

std::string followOnPath(const std::string& output, std::int32_t fileNumber) {
    return output + "_" + toText(fileNumber);
}

std::string execName(const std::string& path) {
    // The same name from every build: the game's folder is the same.
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string execCommand(const std::string& name) {
    // A byte the console reads as a blank (a control byte, 127 and above).
    const bool blank = std::any_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 33 || static_cast<unsigned char>(c) >= 127;
    });
    const bool quoted = blank || name.find(';') != std::string::npos || name.find("//") != std::string::npos ||
                        name.find("/*") != std::string::npos;
    return quoted ? "exec \"" + name + "\"" : "exec " + name;
}

ScriptOutput::ScriptOutput(std::string output, std::uint32_t maxLines, Reporter* reporter, Mode mode)
    : output_(std::move(output)), maxLines_(maxLines), reporter_(reporter), mode_(mode) {}

ScriptOutput::~ScriptOutput() = default;  // what was not committed is removed

bool ScriptOutput::fail(const Status& failure) {
    if (status_.ok())
        status_ = failure.withMessage("ERROR : Cannot write the script file " + shownOnTerminal(failure.path()) + "\n");
    // Nothing of this run replaces anything now.
    written_.clear();
    fileOpen_ = false;
    return false;
}

void ScriptOutput::track(std::string_view text) {
    ScriptFile& file = files_.back();
    file.bytes += text.size();
    std::string_view::size_type start = 0;
    for (std::string_view::size_type feed; (feed = text.find('\n', start)) != std::string_view::npos; start = feed + 1) {
        file.bytes += lineEndBytes - 1;  // the file stores the platform's line end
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
    // Reached only for a file finished whole, never after a failure.
    if (reporter_ != nullptr) {
        constexpr std::size_t shown = 3;
        for (std::size_t i = 0; i < longLines_.size() && i < shown; ++i)
            reporter_->warning(file.path, static_cast<std::int32_t>(longLines_[i]),
                              "this line is longer than the " + toText(static_cast<std::uint32_t>(consoleLineLimit)) +
                                  " characters the game's console runs, so the console cuts it and this menu entry "
                                  "breaks: shorten the names and labels it holds");
        if (longLines_.size() > shown)
            reporter_->warning(file.path, 0,
                              std::to_string(longLines_.size() - shown) + " more lines are longer than " +
                                  std::to_string(consoleLineLimit) + " characters");
        // The game measures the file as it reads it, with its line ends.
        if (file.bytes + 1 + consoleQueuedMargin > consoleBufferBytes) {
            const std::uint64_t perLine = longestLine_ + lineEndBytes;
            const std::uint64_t room = consoleBufferBytes - std::min<std::uint64_t>(
                                                                consoleBufferBytes, headBytes_ + 64 + 1 + consoleQueuedMargin);
            const std::uint64_t fits = room / perLine > 1 ? room / perLine - 1 : 1;
            reporter_->warning(file.path, 0,
                              "this script file is " + std::to_string(file.bytes) +
                                  " bytes, and the game's console runs a file only when it fits in its " +
                                  std::to_string(consoleBufferBytes) +
                                  "-byte buffer with one byte more and the commands still queued beside it, so the "
                                  "game may run none of it: set max_lines to " +
                                  std::to_string(fits) + " or less to spread the script over several files");
        }
    }
    lineNumber_ = 1;
    lineLength_ = 0;
    longestLine_ = 0;
    longLines_.clear();
}

bool ScriptOutput::openFile(const std::string& path) {
    if (!status_.ok()) return false;
    files_.push_back({path, 0, 0, false, {}});
    fileOpen_ = true;
    if (mode_ == Mode::Measure) return true;
    if (mode_ == Mode::Check) {
        files_.back().replaces = inspectTarget(path).kind != FileTarget::Kind::Missing;
        AtomicFile trial(path);  // removed as it goes
        const Status opened = trial.open();
        return opened.ok() || fail(opened);
    }
    written_.push_back(std::make_unique<AtomicFile>(path));
    // Text mode: a line feed is stored as the platform's line end.
    const Status opened = written_.back()->open();
    return opened.ok() || fail(opened);
}

bool ScriptOutput::open() { return openFile(output_); }

bool ScriptOutput::write(std::string_view text) {
    if (!status_.ok()) return false;
    track(text);
    if (mode_ == Mode::Check) files_.back().text += text;
    return mode_ != Mode::Write || written_.back()->write(text) || fail(written_.back()->finish());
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
    if (reporter_ != nullptr) reporter_->progress("MAX_LINES met ! Now writing to " + shownOnTerminal(next) + "\n");
    if (!write("\n" + execCommand(execName(next)) + "\n") || !closeFile() || !openFile(next)) return false;
    lineCount_ = 0;
    return write(followOnStart);
}

bool ScriptOutput::closeFile() {
    if (!fileOpen_) return status_.ok();
    fileOpen_ = false;
    if (mode_ == Mode::Write) {
        const Status finished = written_.back()->finish();
        if (!finished.ok()) return fail(finished);
    }
    warnAboutLimits();
    return true;
}

Status ScriptOutput::close() {
    if (!closeFile()) return status_;
    // The first file last: a player who executes it finds its follow-on
    // files already in place.
    for (std::size_t i = 1; i <= written_.size(); ++i) {
        AtomicFile& file = *written_[i % written_.size()];
        const Status committed = file.commit();
        if (!committed.ok()) {
            fail(committed);
            return status_;
        }
    }
    written_.clear();
    return status_;
}
