/*
 * Sends messages to one stream and findings to another, gathering progress text in a buffer that
 * every other output call writes out first, so the order on out is kept. Each write clears errno
 * before it, and noticeFailure keeps the reason for the first failure only. Findings are tallied
 * per severity with a count per group, so that forget can take a group back.
 */
#include "toolkit/report.h"

#include <cerrno>
#include <cstring>


Reporter::Reporter(std::ostream& out, std::ostream& err, bool flushEachProgress)
    : out_(out), err_(err), flushEachProgress_(flushEachProgress) {}

// Writes what is gathered, so that no progress text is lost at the end.
Reporter::~Reporter() { writeGathered(); }

void Reporter::writeGathered() {
    if (gathered_.empty()) return;
    // Cleared so that an errno left over from earlier is not reported as the reason for this
    // write.
    errno = 0;
    out_.write(gathered_.data(), static_cast<std::streamsize>(gathered_.size()));
    noticeFailure();
    // Taken from the last gathered byte, so that write knows whether the line on out is still
    // open.
    lineOpen_ = gathered_.back() != '\n';
    gathered_.clear();  // its room kept for the next
}

std::ostream& Reporter::out() {
    writeGathered();
    return out_;
}

void Reporter::message(const std::string& text) {
    if (!quiet_) notice(text);
}

void Reporter::notice(const std::string& text) {
    writeGathered();
    write(text);
    errno = 0;
    out_.flush();
    noticeFailure();
}

void Reporter::write(const std::string& text) {
    if (text.empty()) return;
    errno = 0;
    // Only an open line is ended: a text that follows one ending in a line feed starts without a
    // blank line.
    if (endEachLine_ && lineOpen_) out_ << '\n';
    out_ << text;
    lineOpen_ = text.back() != '\n';
    noticeFailure();
}

void Reporter::noticeFailure() {
    if (out_ || !outputFailure_.empty()) return;
    outputFailure_ = errno != 0 ? std::strerror(errno) : "Input/output error";
}

std::string Reporter::outputFailure() {
    flush();
    return outputFailure_;
}

// The whole of `text` as the head: written as it is.
void Reporter::progress(const std::string& text) { progress(text, std::string_view(), std::string_view()); }

void Reporter::progress(std::string_view head, std::string_view text, std::string_view tail) {
    if (quiet_) return;
    // Many messages gathered into one write; what would pass the room goes
    // out first.
    const std::size_t size = head.size() + text.size() + tail.size();
    // Writing first keeps a message whole in one write when it fits the room; a message larger
    // than the room is still appended, and the check below then writes it at once.
    if (gathered_.size() + size > gatheredRoom) writeGathered();
    gathered_.append(head);
    if (isShownAsItIs(text))
        gathered_.append(text);
    else
        appendShownOnTerminal(gathered_, text);
    gathered_.append(tail);
    if (flushEachProgress_ || gathered_.size() > gatheredRoom) flush();
}

void Reporter::found(const Finding& finding, int group, bool consoleLine) {
    const std::string console = consoleLine ? finding.consoleText() : std::string();
    if (!console.empty()) message(console);
    flush();  // so that the line stands after the messages before it
    // One write: the standard error stream writes each piece at once.
    err_ << findingLine(finding) + "\n" << std::flush;
    // Only the state of err is checked; once false, errorsReached_ stays false.
    if (!err_) errorsReached_ = false;
    tally(finding, group);
}

void Reporter::count(const Finding& finding, int group) { tally(finding, group); }

void Reporter::tally(const Finding& finding, int group) {
    Seen& seen = finding.severity() == Severity::Error ? errors_ : warnings_;
    ++seen.count;
    if (group != 0) ++seen.byGroup[group];
    // Only the first linesKept lines are kept; later findings still count.
    if (seen.lines.size() < linesKept) seen.lines.emplace_back(group, summaryLine(finding));
}

void Reporter::forget(int group) {
    for (Seen* seen : {&warnings_, &errors_}) {
        const auto counted = seen->byGroup.find(group);
        if (counted == seen->byGroup.end()) continue;
        // Lines that were dropped past linesKept do not come back when a group is forgotten, so
        // fewer lines may remain than are counted.
        seen->count -= counted->second;
        seen->byGroup.erase(counted);
        std::vector<std::pair<int, std::string>> kept;
        for (auto& line : seen->lines)
            if (line.first != group) kept.push_back(std::move(line));
        seen->lines.swap(kept);
    }
}

std::vector<std::string> Reporter::linesOf(const Seen& seen) {
    std::vector<std::string> lines;
    for (const auto& line : seen.lines) lines.push_back(line.second);
    return lines;
}

void Reporter::flush() {
    writeGathered();
    errno = 0;
    out_.flush();
    noticeFailure();
}
