// What the game's console does to a text inserted into a script, and how a
// text is made safe for it. The console ends a command at every ";"
// outside double quotes and at every line break, a double quote opens or
// closes a quoted value, "//" and "/*" start comments when a variable's
// value runs, a NUL byte ends the file, and a byte it reads as a blank
// splits a word; so an inserted text holding one of them could cut the
// menu's own commands short or run commands of its own.
#pragma once

#include <string>
#include <string_view>

/// Where an inserted text stands in the script.
enum class ConsoleTextUse {
    Value,         ///< inside a quoted value: an echo text, coordinates
    VariableName,  ///< part of a console variable's name: a map name
    KeyName,       ///< the key of a bind line
};

/// Returns true when `before` followed by `after` starts a comment in the
/// console: "//" or "/*".
inline bool startsComment(char before, char after) { return before == '/' && (after == '/' || after == '*'); }

/// Returns what goes between two console-safe texts that meet in a value so
/// that they do not form "//" or "/*": a blank where they would, else
/// nothing.
inline std::string_view jointBetween(std::string_view before, std::string_view after) {
    return !before.empty() && !after.empty() && startsComment(before.back(), after.front()) ? " " : "";
}

/// Returns `text` made safe for `use`: each double quote an apostrophe,
/// each ";" a comma, each carriage return, line feed or NUL a space, and a
/// space put between a "/" and a following "/" or "*". In a variable name
/// each blank, backslash and byte the console reads as a blank
/// (isConsoleBlank) then becomes "_", in a key name each blank. A text
/// without these characters is returned as it is.
std::string consoleSafe(const std::string& text, ConsoleTextUse use = ConsoleTextUse::Value);

/// Returns true when consoleSafe leaves `text` as it is.
bool isConsoleSafe(std::string_view text, ConsoleTextUse use = ConsoleTextUse::Value);

/// Returns the key name the console reads from the key setting `key` in a
/// bind line: `key` up to its first byte the console reads as a blank.
std::string_view keyWord(std::string_view key);

/// Returns true when the console would split the key setting `key` in a
/// bind line: it holds a byte the console reads as a blank, and what comes
/// before the first is empty or more than blanks follows it.
bool splitsKey(std::string_view key);

/// Returns the key name a bind line gives for the key setting `key`: of
/// keyWord, the console's name SEMICOLON for ";", otherwise consoleSafe
/// for a key name.
std::string keyNameForBind(const std::string& key);

/// Returns the key (as keyOf names it) that the bind line of the key
/// setting `key` binds in the game; empty when it binds none: the one rule
/// for "a key binds nothing".
std::string keyBoundBy(const std::string& key);

/// Returns true when the bind line of `key` would bind another key that
/// the game knows (a double quote would bind the apostrophe).
bool bindsAnotherKey(const std::string& key);

/// Returns true when the game shows every byte of `text`: every byte the
/// console does not read as a blank, and the blanks, tabs, line breaks and
/// NUL bytes that consoleSafe leaves as blanks. (It splits a word at any
/// other control byte and at every byte from 128 up, which it does not
/// show.)
bool isShownWhole(std::string_view text);

/// How the console takes a text inserted as a value.
struct TextLook {
    bool safe = true;   ///< isConsoleSafe: consoleSafe leaves it as it is
    bool shown = true;  ///< isShownWhole: the game shows every byte of it
    bool printable = true;  ///< every byte printable ASCII (32 to 126): a terminal shows it as it is
};

/// Returns how the console takes `text` as a value, in one look at each
/// byte: what isConsoleSafe and isShownWhole would each say, and whether
/// every byte is printable ASCII.
TextLook lookAt(std::string_view text);

/// Returns the name an exec line gives a script file: the part of `path`
/// after its last "/" or "\\" (on every system alike), or all of it.
std::string execName(const std::string& path);

/// Returns the exec command that runs the script file `name`: "exec NAME",
/// with NAME in double quotes when the console would otherwise split it (a
/// ";" or a byte it reads as a blank) or read a comment in it ("//", "/*").
std::string execCommand(const std::string& name);
