#include "toolkit/report.h"

#include <cerrno>
#include <cstring>

#include "toolkit/byte_scan.h"

namespace {

// What the terminal is shown of each byte.
struct ShownBytes {
    char shown[256];
    ShownBytes() {
        for (int byte = 0; byte < 256; ++byte)
            shown[byte] = (byte < 32 && byte != '\t') || byte == 127 ? '?' : static_cast<char>(byte);
    }
};
const ShownBytes shownBytes;

}  // namespace

namespace {

// Rewrites the `size` bytes at `text` as a terminal shows them.
void showOnTerminal(char* text, std::size_t size) {
    // Most texts are printable ASCII: looked through eight bytes at a
    // time, and rewritten only when they hold a control byte.
    if (allPrintableExcept<>(std::string_view(text, size))) return;
    for (std::size_t i = 0; i < size; ++i) text[i] = shownBytes.shown[static_cast<unsigned char>(text[i])];
}

}  // namespace

void appendShownOnTerminal(std::string& text, std::string_view part) {
    const std::size_t start = text.size();
    text += part;
    if (!part.empty()) showOnTerminal(&text[start], part.size());
}

std::string shownOnTerminal(const std::string& text) {
    std::string shown;
    appendShownOnTerminal(shown, text);
    return shown;
}

Reporter::Reporter(std::ostream& out, std::ostream& err, bool flushEachProgress)
    : out_(out), err_(err), flushEachProgress_(flushEachProgress) {}

std::string withoutColourCodes(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (gameColourAt(text, i) >= 0) {
            ++i;
            continue;
        }
        shown += text[i];
    }
    return shown;
}

std::string withTerminalColours(const std::string& text) {
    // Black, red, green, yellow, blue, cyan, magenta, white.
    static const char* const colours[] = {"30", "31", "32", "33", "34", "36", "35", "37"};
    std::string shown;
    bool coloured = false;
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        const int colour = gameColourAt(text, i);
        if (colour >= 0) {
            shown += std::string("\033[") + colours[colour] + "m";
            coloured = true;
            ++i;
            continue;
        }
        shown += text[i];
    }
    if (coloured) shown += "\033[0m";
    return shown;
}

Reporter::~Reporter() { writeGathered(); }

void Reporter::writeGathered() {
    if (gatheredSize_ == 0) return;
    errno = 0;
    out_.write(gathered_.get(), static_cast<std::streamsize>(gatheredSize_));
    noticeFailure();
    gatheredSize_ = 0;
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
    errno = 0;
    out_ << text << std::flush;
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
    // The three pieces copied into room made once for many messages; a
    // message larger than the room is written as it comes.
    const std::size_t size = head.size() + text.size() + tail.size();
    if (gatheredSize_ + size > gatheredRoom) writeGathered();
    if (size > gatheredRoom) {
        std::string whole;
        whole.reserve(size);
        whole.append(head).append(text).append(tail);
        showOnTerminal(&whole[head.size()], text.size());
        errno = 0;
        out_.write(whole.data(), static_cast<std::streamsize>(size));
        noticeFailure();
    } else {
        if (!gathered_) gathered_.reset(new char[gatheredRoom]);
        showOnTerminal(gather(head, text, tail) + head.size(), text.size());
    }
    if (flushEachProgress_) flush();
}

void Reporter::warning(const std::string& path, std::int64_t line, const std::string& message) {
    flush();  // so that the warning stands after the messages before it
    // One write: the standard error stream writes each piece at once.
    std::string text = shownOnTerminal(path);
    if (line != 0) {
        text += ':';
        text += std::to_string(line);
    }
    text += ": warning: ";
    appendShownOnTerminal(text, message);
    text += '\n';
    err_ << text << std::flush;
    ++warnings_;
    warningsSeen_.add(path, line);
}

void Reporter::error(const std::string& path, std::int64_t line, const std::string& reason) {
    flush();
    std::string text = shownOnTerminal(path);
    if (line != 0) text += ":" + std::to_string(line);
    err_ << text + ": error: " + shownOnTerminal(reason) + "\n" << std::flush;
    errors_.add(path, line);
}

void Reporter::Seen::add(const std::string& path, std::int64_t line) {
    ++count;
    if (places.size() < placesKept) places.push_back(line == 0 ? path : path + ":" + std::to_string(line));
}

void Reporter::flush() {
    writeGathered();
    errno = 0;
    out_.flush();
    noticeFailure();
}
