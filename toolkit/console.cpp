/*
 * Writes a run's messages, progress and warnings onto two streams, counting the warnings, and
 * makes text fit for a terminal by showing each control byte but tab, and byte 127, as "?".
 */
#include "toolkit/console.h"

// Only the bytes just appended are scanned, so what `text` held before is left as it was; bytes
// from 128 up pass unchanged.
void appendShownOnTerminal(std::string& text, std::string_view part) {
    const std::size_t start = text.size();
    text += part;
    for (std::size_t i = start; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 32 && byte != '\t') || byte == 127) text[i] = '?';
    }
}

std::string shownOnTerminal(const std::string& text) {
    std::string shown;
    appendShownOnTerminal(shown, text);
    return shown;
}

Console::Console(std::ostream& out, std::ostream& err, bool flushEachProgress)
    : out_(out), err_(err), flushEachProgress_(flushEachProgress) {}

void Console::message(const std::string& text) { out_ << text << std::flush; }

void Console::progress(const std::string& text) {
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (flushEachProgress_) out_.flush();
}

void Console::warning(const std::string& path, std::int64_t line, const std::string& message) {
    out_.flush();  // so that the warning stands after the messages before it
    err_ << shownOnTerminal(path);
    if (line != 0) err_ << ':' << line;
    err_ << ": warning: " << shownOnTerminal(message) << '\n' << std::flush;
    ++warnings_;
}

void Console::flush() { out_.flush(); }
