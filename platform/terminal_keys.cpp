/*
 * Turns the bytes a terminal sends into the game's key names. decodeKey reads one key from the
 * front of a buffer and hands the final byte of an escape sequence to tildeKey or letterKey;
 * terminalSends tells which game names decodeKey can give. KeyboardInput::start and the destructor
 * wrap the system's save, raw and restore functions, and register the restore with the interrupt
 * handling so that the terminal is put back either way.
 */
#include "platform/terminal_keys.h"

#include "platform/interrupt.h"

#include <cctype>

namespace {

// The keys of "ESC [ number ~".
std::string tildeKey(int number) {
    // Numbers 11 to 15 are F1 to F5, and 17 to 21 are F6 to F10, skipping 16; 23 and 24 are F11
    // and F12. So 18 gives "F7", and any other number gives "".
    switch (number) {
        case 1: case 7: return "HOME";
        case 2: return "INS";
        case 3: return "DEL";
        case 4: case 8: return "END";
        case 5: return "PGUP";
        case 6: return "PGDN";
        case 11: case 12: case 13: case 14: case 15: return "F" + std::to_string(number - 10);
        case 17: case 18: case 19: case 20: case 21: return "F" + std::to_string(number - 11);
        case 23: case 24: return "F" + std::to_string(number - 12);
        default: return std::string();
    }
}

// The keys of "ESC [ letter" and "ESC O letter" (the cursor keys either way,
// F1 to F4 and the keypad's application keys after "ESC O").
std::string letterKey(char letter, bool ss3) {
    // The cursor letters are shared by "ESC [" and "ESC O".
    switch (letter) {
        case 'A': return "UPARROW";
        case 'B': return "DOWNARROW";
        case 'C': return "RIGHTARROW";
        case 'D': return "LEFTARROW";
        case 'H': return "HOME";
        case 'F': return "END";
        case 'E': return "KP_5";
        default: break;
    }
    // After "ESC [" the keypad and F-key letters name nothing.
    if (!ss3) return std::string();
    switch (letter) {
        case 'P': return "F1";
        case 'Q': return "F2";
        case 'R': return "F3";
        case 'S': return "F4";
        case 'M': return "KP_ENTER";
        case 'j': return "KP_STAR";
        case 'k': return "KP_PLUS";
        case 'm': return "KP_MINUS";
        case 'n': return "KP_DEL";
        case 'o': return "KP_SLASH";
        case 'p': return "KP_INS";
        case 'q': return "KP_END";
        case 'r': return "KP_DOWNARROW";
        case 's': return "KP_PGDN";
        case 't': return "KP_LEFTARROW";
        case 'u': return "KP_5";
        case 'v': return "KP_RIGHTARROW";
        case 'w': return "KP_HOME";
        case 'x': return "KP_UPARROW";
        case 'y': return "KP_PGUP";
        case 'X': return "KP_EQUALS";
        default: return std::string();
    }
}

}  // namespace

// Empty input takes nothing and leaves `key` empty.
std::size_t decodeKey(std::string_view bytes, bool more, std::string& key) {
    key.clear();
    if (bytes.empty()) return 0;
    const auto c = static_cast<unsigned char>(bytes[0]);
    if (c == 0x1B) {
        if (bytes.size() == 1) {
            if (more) return 0;
            key = "ESCAPE";
            return 1;
        }
        if (bytes[1] == 'O') {  // SS3: one letter follows
            if (bytes.size() < 3) return more ? 0 : (key = "ESCAPE", 1);
            key = letterKey(bytes[2], true);
            return 3;
        }
        // Only the escape is taken here; the next call decodes what follows it, so "\x1Bx" gives
        // ESCAPE and then "x".
        if (bytes[1] != '[') {  // Alt and a key, or a lone Escape before another key
            key = "ESCAPE";
            return 1;
        }
        // CSI: "[" for the Linux console's F1 to F5, numbers and ";", a final byte.
        if (bytes.size() >= 3 && bytes[2] == '[') {
            // A fourth byte outside A to E is still taken, but with an empty name.
            if (bytes.size() < 4) return more ? 0 : (key = "ESCAPE", 1);
            if (bytes[3] >= 'A' && bytes[3] <= 'E') key = "F" + std::to_string(bytes[3] - 'A' + 1);
            return 4;
        }
        std::size_t at = 2;
        int number = 0;
        bool first = true;
        // Only the digits before the first ";" count: "1;5A" gives 1 and UPARROW, and "15;2~"
        // gives 15 and F5.
        while (at < bytes.size() && ((bytes[at] >= '0' && bytes[at] <= '9') || bytes[at] == ';')) {
            if (bytes[at] == ';') first = false;  // a modifier after it: the key is the same
            else if (first) number = number * 10 + (bytes[at] - '0');
            // The cap keeps a long run of digits from overflowing; tildeKey names no such number.
            if (number > 1000) number = 1000;
            ++at;
        }
        // The bytes ran out before a final byte, so the sequence is not complete yet.
        if (at >= bytes.size()) return more ? 0 : (key = "ESCAPE", 1);
        const char final = bytes[at];
        key = final == '~' ? tildeKey(number) : letterKey(final, false);
        return at + 1;
    }
    if (c == 0x03) {
        key = controlC;
        return 1;
    }
    if (c == '\r' || c == '\n') {
        key = "ENTER";
        return 1;
    }
    if (c == '\t') {
        key = "TAB";
        return 1;
    }
    if (c == 0x7F || c == 0x08) {
        key = "BACKSPACE";
        return 1;
    }
    if (c == ' ') {
        key = "SPACE";
        return 1;
    }
    // Printable ASCII is named in lower case: "Z" gives "z".
    if (c > ' ' && c < 0x7F) {
        key = std::string(1, static_cast<char>(std::tolower(c)));
        return 1;
    }
    // A character beyond ASCII (its whole UTF-8 sequence) or a control byte.
    std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (length > bytes.size()) {
        if (more) return 0;
        length = bytes.size();
    }
    return length;
}

bool terminalSends(const std::string& name) {
    // A single character is known when it is printable, DEL, tab, CR or escape.
    if (name.size() == 1) {
        const auto c = static_cast<unsigned char>(name[0]);
        return (c >= ' ' && c <= 0x7F) || c == '\t' || c == '\r' || c == 0x1B;
    }
    static const char* const named[] = {"uparrow", "downarrow", "leftarrow", "rightarrow", "home", "end", "ins", "del",
                                        "pgup", "pgdn", "kp_5", "kp_enter", "kp_star", "kp_plus", "kp_minus", "kp_del",
                                        "kp_slash", "kp_ins", "kp_end", "kp_downarrow", "kp_pgdn", "kp_leftarrow",
                                        "kp_rightarrow", "kp_home", "kp_uparrow", "kp_pgup", "kp_equals"};
    for (const char* known : named)
        if (name == known) return true;
    // Only f1 to f12 count, so "f13" gives false.
    for (int f = 1; f <= 12; ++f)
        if (name == "f" + std::to_string(f)) return true;
    return false;
}

// The settings must be kept before the restore is registered, and the restore is registered before
// the terminal goes raw, so that an interruption never puts back settings that were not kept.
bool KeyboardInput::start() {
    if (!saveKeyboardSettings()) return false;
    // From here on an interruption gives the terminal back too.
    restoreOnInterrupt(restoreKeyboardSettings);
    // The terminal did not change, so the restore is taken off the interrupt handling again.
    if (!makeKeyboardRaw()) {
        restoreOnInterrupt(nullptr);
        return false;
    }
    // Only a started object gives the terminal back when it goes.
    started_ = true;
    return true;
}

KeyboardInput::~KeyboardInput() {
    if (!started_) return;
    restoreKeyboardSettings();
    restoreOnInterrupt(nullptr);
}
