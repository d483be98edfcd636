// The names the game's console knows its keys by, as its bind command
// looks them up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Returns the key `name` stands for, as the console compares keys: a
/// one-character name as that character lower-cased, a longer one
/// lower-cased when the game's key table holds it (in any letter case) or
/// it is a key number "0x" and two hexadecimal digits; "" when the game
/// knows no such key. SEMICOLON is ";", the key it names.
std::string keyOf(std::string_view name);

/// Every long key name of the game's table, in upper case, for suggestions.
const std::vector<std::string>& keyNames();
