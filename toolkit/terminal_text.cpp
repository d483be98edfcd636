#include "toolkit/terminal_text.h"

#include "toolkit/byte_scan.h"

namespace {

bool isContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

// The length of the valid UTF-8 sequence that begins at `at` of `text`
// (its shortest form, no surrogate, up to U+10FFFF); 0 when none begins
// there.
std::size_t utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const std::size_t left = text.size() - at;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (left < length || byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!isContinuation(byte(at + i))) return 0;
    return length;
}

bool isControl(unsigned char byte) { return (byte < 32 && byte != '\t') || byte == 127 || (byte >= 0x80 && byte <= 0x9F); }

}  // namespace

void appendShownOnTerminal(std::string& text, std::string_view part) {
    // Most texts are printable ASCII: looked through sixteen bytes at a
    // time, and copied as they are.
    if (allPrintableExcept<>(part)) {
        text += part;
        return;
    }
    text.reserve(text.size() + part.size());
    for (std::size_t i = 0; i < part.size();) {
        const auto byte = static_cast<unsigned char>(part[i]);
        if (byte < 0x80) {
            text += isControl(byte) ? '?' : part[i];
            ++i;
            continue;
        }
        const std::size_t length = utf8Length(part, i);
        if (length == 0) {
            text += isControl(byte) ? '?' : part[i];  // a Latin-1 letter, or a C1 control
            ++i;
            continue;
        }
        // U+0080 to U+009F are C2 80 to C2 9F.
        if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(part[i + 1]) <= 0x9F)
            text += '?';
        else
            text.append(part, i, length);
        i += length;
    }
}

std::string shownOnTerminal(std::string_view text) {
    std::string shown;
    appendShownOnTerminal(shown, text);
    return shown;
}

bool isShownAsItIs(std::string_view text) { return allPrintableExcept<>(text) || shownOnTerminal(text) == text; }
