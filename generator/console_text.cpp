/*
 * Rewrites texts from a source file so the game's console reads them as the file meant, and warns
 * where the script or the game's display changes them. One walk over a byte table per use,
 * rewriteForConsole, serves both the check, which stops at the first byte it would change, and the
 * full rewrite; the three tables are built once, before any call. The bind-line helpers build on
 * the rewrite for key names, and the warnings quote the text as given beside what the script
 * writes or what the game shows.
 */
#include "generator/console_text.h"

#include "document/diagnostics.h"
#include "document/document.h"
#include "console/game_console.h"
#include "console/key_names.h"

namespace {

// The bytes that can make a text unsafe for a use; the others never do.
struct SpecialBytes {
    // A marked byte is only looked at: "/" and "*" stay unless they follow a "/", and a backslash
    // stays in a key name.
    bool table[256] = {};
    explicit SpecialBytes(ConsoleTextUse use) {
        for (const unsigned char c : {'"', ';', '\r', '\n', '\0', '/', '*'}) table[c] = true;
        if (use != ConsoleTextUse::Value)
            for (const unsigned char c : {' ', '\t', '\\'}) table[c] = true;
        // The console reads every control byte, 127 and every byte from 128
        // up as a blank, which would end a variable's name.
        if (use == ConsoleTextUse::VariableName)
            for (int c = 0; c < 256; ++c)
                if (c < 33 || c >= 127) table[c] = true;
    }
};
const SpecialBytes inValues(ConsoleTextUse::Value);
const SpecialBytes inNames(ConsoleTextUse::VariableName);
const SpecialBytes inKeys(ConsoleTextUse::KeyName);

// The one walk of the console's rules over `text`: fills `safe`, when
// given, with the text rewritten for `use`, and returns true when the
// rewriting leaves it as it is. Without `safe` it stops at the first change.
bool rewriteForConsole(std::string_view text, ConsoleTextUse use, std::string* safe) {
    // Picks the table for `use`; in either kind of name a blank or line break becomes "_" rather
    // than a space.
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
        // "//" and "/*" start comments: "/ /" and "/ *" do not.
        if ((c == '/' || c == '*') && i > 0 && text[i - 1] == '/') {
            // The separator goes in before the byte, which the switch then writes: "a//b" as a
            // value becomes "a/ /b", as a variable name "a/_/b". It looks at the byte before in
            // `text`, so "///" gives "/ / /".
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
            // A tab stays in a value and a blank in a key name becomes "_".
            case '\t': written = name ? '_' : c; break;
            case '\\': written = use == ConsoleTextUse::VariableName ? '_' : c; break;
            default:
                // What else is marked in a variable name, the control bytes and those from 127 up,
                // becomes "_"; "/" and "*" pass.
                if (use == ConsoleTextUse::VariableName && c != '/' && c != '*') written = '_';
                break;
        }
        // Any change clears `same`; the check without `safe` returns at once.
        if (written != c) {
            same = false;
            if (safe == nullptr) return false;
        }
        if (safe != nullptr) *safe += written;
    }
    return same;
}

}  // namespace

bool isConsoleSafe(std::string_view text, ConsoleTextUse use) { return rewriteForConsole(text, use, nullptr); }

std::string consoleSafe(const std::string& text, ConsoleTextUse use) {
    // A safe text is returned as it is, with no second walk; each "/" separator adds one byte,
    // which the reserve leaves room for.
    if (isConsoleSafe(text, use)) return text;
    std::string safe;
    safe.reserve(text.size() + 8);
    rewriteForConsole(text, use, &safe);
    return safe;
}

std::string keyNameForBind(const std::string& key) {
    // ";" would become ",", the name of another key, so its console name is written instead.
    return key == ";" ? "SEMICOLON" : consoleSafe(key, ConsoleTextUse::KeyName);
}

bool bindsAnotherKey(const std::string& key) {
    const std::string bound = keyOf(keyNameForBind(key));
    // An empty keyOf for the written name never counts as another key.
    return !bound.empty() && bound != keyOf(key);
}

void warnIfNotConsoleSafe(std::int32_t line, const std::string& text, const std::string& what,
                          const std::string& where, Diagnostics& diagnostics, ConsoleTextUse use) {
    // Returns without a warning when nothing would change.
    if (isConsoleSafe(text, use)) return;
    const std::string safe = consoleSafe(text, use);
    std::string why =
        "a double quote, \";\", line break or NUL byte in it would cut the menu's commands short or run commands "
        "of its own in the game, and \"//\" or \"/*\" would start a comment";
    // Each name use adds its own reasons to the reasons for all texts.
    if (use == ConsoleTextUse::VariableName)
        why += ", and a blank, a backslash or a byte the game reads as a blank (a control byte, 127 and above) "
               "would break the variable name";
    if (use == ConsoleTextUse::KeyName) why += ", and a blank would bind the key to another command";
    diagnostics.warn(line, what + " \"" + text + "\"" + where + " is written into the script as \"" + safe + "\": " + why);
}

void warnIfNotConsoleSafe(const DocumentEntry* entry, const std::string& what, const std::string& where,
                          Diagnostics& diagnostics, ConsoleTextUse use) {
    if (entry != nullptr) warnIfNotConsoleSafe(entry->line, std::string(entry->text), what, where, diagnostics, use);
}

// Tab, carriage return, line feed and NUL count as shown, since the script shows them as blanks or
// rewrites them.
bool isShownWhole(std::string_view text) {
    // Printable ASCII, and the bytes that are shown as blanks or rewritten.
    static const struct Shown {
        bool table[256] = {};
        Shown() {
            for (int c = 32; c < 127; ++c) table[c] = true;
            for (const unsigned char c : {'\t', '\r', '\n', '\0'}) table[c] = true;
        }
    } shown;
    bool whole = true;
    for (const char c : text) whole &= shown.table[static_cast<unsigned char>(c)];
    return whole;
}

void warnIfNotShown(std::int32_t line, const std::string& text, const std::string& what, const std::string& where,
                    Diagnostics& diagnostics) {
    if (isShownWhole(text)) return;
    // Quotes what echo shows of the text after consoleSafe, as the script writes it.
    diagnostics.warn(line, what + " \"" + text + "\"" + where +
                               " holds bytes the game does not show (it shows ASCII letters, digits and signs "
                               "only), so it shows as \"" + shownByEcho(consoleSafe(text)) + "\"");
}

void warnIfNotShown(const DocumentEntry* entry, const std::string& what, const std::string& where,
                    Diagnostics& diagnostics) {
    // An absent entry warns of nothing.
    if (entry != nullptr) warnIfNotShown(entry->line, std::string(entry->text), what, where, diagnostics);
}
