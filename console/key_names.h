// The names the game's console knows its keys by, as its bind command
// looks them up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The only name a bind line can give the ";" key by: the console would
/// read ";" itself as the end of the command.
inline const std::string semicolonKeyName = "SEMICOLON";

/// Returns the key `name` stands for, as the console looks it up, one text
/// for each key however it is named: a one-character name is that
/// character lower-cased; a key number "0x" and two hexadecimal digits is
/// the character of that number below 128 (0x61 is "a", 0x09 the TAB key),
/// and "0x" with its digits in lower case from 128 up; a longer name is
/// looked up in the game's key table without letter case, the keys the
/// table names below 128 as their characters (TAB, ENTER, ESCAPE, SPACE,
/// BACKSPACE, SEMICOLON), the others by their name in lower case. "" when
/// the game knows no such key.
std::string keyOf(std::string_view name);

/// Every long key name of the game's table, in upper case, for suggestions.
const std::vector<std::string>& keyNames();
