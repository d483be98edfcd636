// Texts from a source file made safe to insert into a game script. The
// game's console ends a command at every ";" outside double quotes and at
// every line break, a double quote opens or closes a quoted value, "//" and
// "/*" start comments when a variable's value runs, and a NUL byte ends the
// file; so an inserted text holding one of them could cut the menu's own
// commands short or run commands of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Diagnostics;
struct DocumentEntry;

/// Where an inserted text stands in the script.
enum class ConsoleTextUse {
    Value,         ///< inside a quoted value: an echo text, coordinates
    VariableName,  ///< part of a console variable's name: a map name
    KeyName,       ///< the key of a bind line
};

/// Returns `text` made safe for `use`: each double quote an apostrophe,
/// each ";" a comma, each carriage return, line feed or NUL a space, and a
/// space put between a "/" and a following "/" or "*". In a variable name
/// each blank, backslash, control byte and byte from 127 up then becomes
/// "_" (the console reads them as blanks), in a key name each blank.
/// A text without these characters is returned as it is.
std::string consoleSafe(const std::string& text, ConsoleTextUse use = ConsoleTextUse::Value);

/// Returns the key name a bind line gives for the key setting `key`: the
/// console's name SEMICOLON for ";", otherwise consoleSafe for a key name.
std::string keyNameForBind(const std::string& key);

/// Returns true when the bind line of `key` would bind another key that
/// the game knows (a double quote would bind the apostrophe).
bool bindsAnotherKey(const std::string& key);

/// Returns true when consoleSafe leaves `text` as it is.
bool isConsoleSafe(std::string_view text, ConsoleTextUse use = ConsoleTextUse::Value);

/// When consoleSafe changes `text`, warns at `line` that `what` "TEXT"
/// `where` is written into the script as what it became.
void warnIfNotConsoleSafe(std::int32_t line, const std::string& text, const std::string& what,
                          const std::string& where, Diagnostics& diagnostics,
                          ConsoleTextUse use = ConsoleTextUse::Value);

/// The same for the text of `entry`, when there is one.
void warnIfNotConsoleSafe(const DocumentEntry* entry, const std::string& what, const std::string& where,
                          Diagnostics& diagnostics, ConsoleTextUse use = ConsoleTextUse::Value);

/// Returns true when the game shows every byte of `text`: printable ASCII
/// and tabs (it shows no control byte and no byte from 127 up).
bool isShownWhole(std::string_view text);

/// When the game would not show every byte of `text`, warns at `line` that
/// `what` "TEXT" `where` shows as echo shows it. The text is written as it is.
void warnIfNotShown(std::int32_t line, const std::string& text, const std::string& what, const std::string& where,
                    Diagnostics& diagnostics);

/// The same for the text of `entry`, when there is one.
void warnIfNotShown(const DocumentEntry* entry, const std::string& what, const std::string& where,
                    Diagnostics& diagnostics);
