/*
 * Checks whether a text inserted into a console script keeps its meaning, and rewrites it when it
 * would not. Three byte tables, one per ConsoleTextUse, mark the bytes that can matter.
 * isConsoleSafe checks a text against them in one pass, and consoleSafe calls rewriteForConsole
 * only when that check fails, so both must agree on which bytes change. The key helpers cut a bind
 * key at its first console blank and compare the keys keyOf gives, lookAt folds two checks into
 * one table of bit flags, and the exec helpers name and quote a script file.
 */
#include "console/console_text.h"

#include <algorithm>

#include "console/game_rules.h"
#include "console/key_names.h"
#include "toolkit/byte_scan.h"

namespace {

// The bytes that can make a text unsafe for a use; the others never do.
struct SpecialBytes {
    bool table[256] = {};
    explicit SpecialBytes(ConsoleTextUse use) {
        // Every use marks these seven. A "/" or "*" is marked only so that its pair with the byte
        // before can be checked, because neither one is ever changed by itself.
        for (const unsigned char c : {'"', ';', '\r', '\n', '\0', '/', '*'}) table[c] = true;
        if (use != ConsoleTextUse::Value)
            for (const unsigned char c : {' ', '\t', '\\'}) table[c] = true;
        // A byte the console reads as a blank would end a variable's name.
        if (use == ConsoleTextUse::VariableName)
            for (int c = 0; c < 256; ++c)
                if (isConsoleBlank(static_cast<char>(c))) table[c] = true;
    }
};
const SpecialBytes inValues(ConsoleTextUse::Value);
const SpecialBytes inNames(ConsoleTextUse::VariableName);
const SpecialBytes inKeys(ConsoleTextUse::KeyName);

// The one walk of the console's rules over `text`: fills `safe`, when
// given, with the text rewritten for `use`, and returns true when the
// rewriting leaves it as it is. Without `safe` it stops at the first change.
bool rewriteForConsole(std::string_view text, ConsoleTextUse use, std::string* safe) {
    const bool* special =
        (use == ConsoleTextUse::Value ? inValues : use == ConsoleTextUse::VariableName ? inNames : inKeys).table;
    const bool name = use != ConsoleTextUse::Value;
    bool same = true;
    for (std::string_view::size_type i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!special[static_cast<unsigned char>(c)]) {
            if (safe != nullptr) *safe += c;
            continue;
        }
        if (i > 0 && startsComment(text[i - 1], c)) {
            same = false;
            if (safe == nullptr) return false;
            *safe += name ? '_' : ' ';
        }
        char written = c;
        switch (c) {
            case '"': written = '\''; break;
            case ';': written = ','; break;
            case '\r':
            case '\n':
            case '\0': written = name ? '_' : ' '; break;
            case ' ':
            case '\t': written = name ? '_' : c; break;
            case '\\': written = use == ConsoleTextUse::VariableName ? '_' : c; break;
            default:
                // What reaches here is "/", "*" and, in a variable name only, the other bytes the
                // console reads as blanks. The first two always stay as they are.
                if (use == ConsoleTextUse::VariableName && c != '/' && c != '*') written = '_';
                break;
        }
        if (written != c) {
            same = false;
            if (safe == nullptr) return false;
        }
        if (safe != nullptr) *safe += written;
    }
    return same;
}

}  // namespace

bool isConsoleSafe(std::string_view text, ConsoleTextUse use) {
    // What rewriteForConsole changes, asked in one quick look at each byte.
    const bool* special =
        (use == ConsoleTextUse::Value ? inValues : use == ConsoleTextUse::VariableName ? inNames : inKeys).table;
    for (std::string_view::size_type i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!special[static_cast<unsigned char>(c)]) continue;
        if (c == '/' || c == '*') {
            if (i > 0 && startsComment(text[i - 1], c)) return false;
            continue;
        }
        // KeyName marks the backslash but never changes it. Every other marked byte is rewritten
        // in each use that marks it, so it makes the text unsafe.
        if (c == '\\' && use == ConsoleTextUse::KeyName) continue;
        return false;
    }
    return true;
}

std::string consoleSafe(const std::string& text, ConsoleTextUse use) {
    // Most texts need no change and cost only this pass. The eight spare bytes cover a few
    // inserted separators before the string has to grow.
    if (isConsoleSafe(text, use)) return text;
    std::string safe;
    safe.reserve(text.size() + 8);
    rewriteForConsole(text, use, &safe);
    return safe;
}

std::string_view keyWord(std::string_view key) {
    const auto blank = std::find_if(key.begin(), key.end(), isConsoleBlank);
    return key.substr(0, static_cast<std::size_t>(blank - key.begin()));
}

bool splitsKey(std::string_view key) {
    const std::string_view word = keyWord(key);
    if (word.size() == key.size()) return false;
    // A key that starts with a blank has an empty word. Only blanks after the word, as in "F5 ",
    // still bind F5, while "F5 x" or " F5" would split.
    return word.empty() || !std::all_of(key.begin() + static_cast<std::ptrdiff_t>(word.size()), key.end(), isConsoleBlank);
}

std::string keyNameForBind(const std::string& key) {
    const std::string word(keyWord(key));
    // A lone ";" cannot be written as a key even in rewritten form, so it takes the console's own
    // name for that key.
    return word == ";" ? semicolonKeyName : consoleSafe(word, ConsoleTextUse::KeyName);
}

std::string keyBoundBy(const std::string& key) { return keyOf(keyNameForBind(key)); }

bool bindsAnotherKey(const std::string& key) {
    const std::string bound = keyBoundBy(key);
    // The comparison is against the raw word, so a rewrite that lands on another known key counts,
    // as the apostrophe made from a double quote does.
    return !bound.empty() && bound != keyOf(keyWord(key));
}

bool isShownWhole(std::string_view text) {
    static const struct Shown {
        bool table[256] = {};
        Shown() {
            for (int c = 0; c < 256; ++c) table[c] = !isConsoleBlank(static_cast<char>(c));
            for (const unsigned char c : {' ', '\t', '\r', '\n', '\0'}) table[c] = true;
        }
    } shown;
    for (const char c : text)
        if (!shown.table[static_cast<unsigned char>(c)]) return false;
    return true;
}

TextLook lookAt(std::string_view text) {
    // Each byte's bits: 1 unsafe in a value, 2 not shown, 4 unsafe after a
    // "/", 8 not printable ASCII.
    static const struct Looks {
        unsigned char table[256] = {};
        Looks() {
            for (int c = 0; c < 256; ++c) {
                if (inValues.table[c]) table[c] |= 1;
                const char byte = static_cast<char>(c);
                if (!isShownWhole(std::string_view(&byte, 1))) table[c] |= 2;
                if (c < 32 || c > 126) table[c] |= 8;
            }
            // A "/" or "*" alone is safe in a value, so its bit 1 moves to bit 4. The loop turns
            // it back into bit 1 only when the byte before is a "/".
            for (const unsigned char c : {'/', '*'}) table[c] = static_cast<unsigned char>((table[c] & ~1u) | 4u);
        }
    } looks;
    // Printable ASCII without a sign the console reads: safe, and shown.
    if (allPrintableExcept<'"', ';', '/', '*'>(text)) return {};
    unsigned found = 0;
    for (std::string_view::size_type i = 0; i < text.size(); ++i) {
        const unsigned bits = looks.table[static_cast<unsigned char>(text[i])];
        if (bits == 0) continue;
        if ((bits & 4) != 0 && i > 0 && startsComment(text[i - 1], text[i])) found |= 1;
        // The mask 11 keeps bits 1, 2 and 8 and drops bit 4. "a//b" is unsafe only through its
        // second "/", whose predecessor is a "/".
        found |= bits & 11;
    }
    return {(found & 1) == 0, (found & 2) == 0, (found & 8) == 0};
}

std::string execName(const std::string& path) {
    // The same name from every build: the game's folder is the same.
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string execCommand(const std::string& name) {
    bool quoted = false;
    for (std::size_t i = 0; i < name.size(); ++i)
        quoted |= isConsoleBlank(name[i]) || name[i] == ';' || (i > 0 && startsComment(name[i - 1], name[i]));
    return quoted ? "exec \"" + name + "\"" : "exec " + name;
}
