// Reads a file one line at a time, or a block of whole lines at a time, for
// the source-file reader and the console-dump scan.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

/// Returns true when `firstLine`, the first line of a file as a reader
/// hands it over (or all the file holds before its first line feed), holds
/// a carriage return that more text follows: the file's lines end in a
/// carriage return alone.
inline bool endsLinesInCarriageReturns(std::string_view firstLine) {
    const std::string_view::size_type cr = firstLine.find('\r');
    return cr != std::string_view::npos && cr + 1 < firstLine.size();
}

/// Returns `line`, which a line feed ended (not kept), without the carriage
/// return right before that line feed: a CR LF line end reads as a line feed.
inline std::string_view withoutCarriageReturn(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

/// Takes the next line off the front of `text`, whole lines as a reader
/// hands them over (the line feed not kept, nor a carriage return right
/// before it; the last line need not end with a line feed), into `line`;
/// false, `line` untouched, when `text` is empty.
inline bool takeLine(std::string_view& text, std::string_view& line) {
    if (text.empty()) return false;
    const std::string_view::size_type feed = text.find('\n');
    if (feed == std::string_view::npos) {
        line = text;  // the last line, without a line feed
        text = std::string_view();
        return true;
    }
    line = withoutCarriageReturn(text.substr(0, feed));
    text.remove_prefix(feed + 1);
    return true;
}

/// A file opened for reading only, read through a buffer of its own. A line
/// ends at a line feed, which is not kept, nor is a carriage return right
/// before it; the last line need not end with a line feed. A read error ends
/// the reading, and failure() then says so. Memory stays that of the longest
/// line, whatever the size of the file, or the buffer's size when lines are
/// cut (see nextBlock).
class LineReader {
public:
    /// The size the buffer starts with; it grows to hold the longest line.
    static constexpr std::size_t defaultBufferSize = 1 << 18;

    /// Reads `file`, opened for reading (platform/file_system.h opens one
    /// by its path), and closes it at the end; a null `file` is one that
    /// could not be opened, for the reason `failure` (see isOpen). With
    /// `cutLongLines`, the buffer never grows: a line longer than it is
    /// handed over cut (see nextBlock).
    LineReader(std::FILE* file, std::string failure, std::size_t bufferSize = defaultBufferSize,
               bool cutLongLines = false);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    /// Returns true when the file could be opened.
    bool isOpen() const { return file_ != nullptr; }

    /// Why the file could not be opened, or why reading it broke off (the
    /// system's words: "No such file or directory", "Input/output error");
    /// empty while all is well.
    const std::string& failure() const { return failure_; }

    /// Has a line longer than the buffer (before it would grow for it)
    /// handed over cut, its first bytes only, when `passedOver` says of
    /// those first bytes that the line is only passed over: its rest is then
    /// read past without being kept. A line it does not pass over grows the
    /// buffer as before.
    void passOverLongLines(std::function<bool(std::string_view start)> passedOver) {
        passedOver_ = std::move(passedOver);
    }

    /// Reads the next line into `line`; returns false, with `line` empty,
    /// once there is none (end of file, read error, or a file not open). A
    /// line handed over cut (see nextBlock) is one line, its first bytes.
    bool next(std::string& line);

    /// The same, with `line` a view of the reader's buffer, valid until the
    /// next call.
    bool next(std::string_view& line);

    /// Reads the next block of whole lines, each with its line feed (the
    /// file's last line may lack one), as a view valid until the next call;
    /// false once the file is read. Do not mix with next(). When lines are
    /// cut, a line longer than the buffer comes as a block of its own, its
    /// first bufferSize bytes without a line feed, with `cut` set; its line
    /// feed begins the next block. A line of exactly bufferSize bytes is
    /// whole, and comes with its line feed like any other.
    bool nextBlock(std::string_view& block, bool* cut = nullptr);

private:
    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;  // not filled beforehand: only the bytes read are looked at
    std::size_t size_;
    std::size_t begin_ = 0;  // the unread bytes of buffer_ run from begin_ to end_
    std::size_t end_ = 0;
    std::size_t looked_ = 0;  // from begin_ up to here the buffer holds no line feed
    bool ended_ = false;
    bool cutLongLines_;
    bool skipping_ = false;  // the rest of a cut line is being passed over
    std::string failure_;
    std::string_view block_;  // what next() has not yet taken of the current block
    bool lineCut_ = false;    // next() handed over a line cut, whose line feed is still to come
    std::function<bool(std::string_view)> passedOver_;
};
