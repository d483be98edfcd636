/*
 * Builds the game's key-name table once and turns any name a bind line gives into one text per
 * key. makeKeyNames lists the named keys and then appends the numbered families, and keyNames
 * keeps that list in a function-local static. keyOf tries one-character names first, then "0x" key
 * numbers, then the six table names below 128, and last a case-folded set of the table, built on
 * its first lookup.
 */
#include "console/key_names.h"

#include "console/game_rules.h"

#include <cctype>
#include <unordered_set>

namespace {

std::vector<std::string> makeKeyNames() {
    std::vector<std::string> names = {
        "TAB", "ENTER", "ESCAPE", "SPACE", "BACKSPACE", "UPARROW", "DOWNARROW", "LEFTARROW", "RIGHTARROW", "ALT",
        "CTRL", "SHIFT", "COMMAND", "CAPSLOCK", "INS", "DEL", "PGDN", "PGUP", "HOME", "END", "MWHEELUP",
        "MWHEELDOWN", "KP_HOME", "KP_UPARROW", "KP_PGUP", "KP_LEFTARROW", "KP_5", "KP_RIGHTARROW", "KP_END",
        "KP_DOWNARROW", "KP_PGDN", "KP_ENTER", "KP_INS", "KP_DEL", "KP_SLASH", "KP_MINUS", "KP_PLUS", "KP_NUMLOCK",
        "KP_STAR", "KP_EQUALS", "PAUSE", semicolonKeyName.c_str(), "WINDOWS", "COMPOSE", "MODE", "HELP", "PRINT", "SYSREQ",
        "SCROLLOCK", "BREAK", "MENU", "POWER", "EURO", "UNDO"};
    // Appends stem plus each number from first to last inclusive, so ("F", 1, 15) gives F1 to F15
    // and leaves F0 and F16 unknown.
    const auto numbered = [&names](const std::string& stem, int first, int last) {
        for (int i = first; i <= last; ++i) names.push_back(stem + std::to_string(i));
    };
    numbered("F", 1, 15);
    numbered("MOUSE", 1, 5);
    numbered("JOY", 1, 32);
    numbered("AUX", 1, 16);
    // Starts at 0, unlike the other families: WORLD_0 to WORLD_95.
    numbered("WORLD_", 0, 95);
    // Pad names exist only under PAD0_, so PAD1_A is unknown.
    for (const char* pad :
         {"A", "B", "X", "Y", "BACK", "GUIDE", "START", "LEFTSTICK_CLICK", "RIGHTSTICK_CLICK", "LEFTSHOULDER",
          "RIGHTSHOULDER", "DPAD_UP", "DPAD_DOWN", "DPAD_LEFT", "DPAD_RIGHT", "LEFTSTICK_LEFT", "LEFTSTICK_RIGHT",
          "LEFTSTICK_UP", "LEFTSTICK_DOWN", "RIGHTSTICK_LEFT", "RIGHTSTICK_RIGHT", "RIGHTSTICK_UP",
          "RIGHTSTICK_DOWN", "LEFTTRIGGER", "RIGHTTRIGGER", "MISC1", "PADDLE1", "PADDLE2", "PADDLE3", "PADDLE4",
          "TOUCHPAD"})
        names.push_back(std::string("PAD0_") + pad);
    return names;
}

}  // namespace

const std::vector<std::string>& keyNames() {
    static const std::vector<std::string> names = makeKeyNames();
    return names;
}

std::string keyOf(std::string_view name) {
    // Any single character counts as a key, lower-cased without a table lookup: "A" gives "a".
    if (name.size() == 1) return caseFolded(name);
    const std::string lower = caseFolded(name);
    // "0xG1" fails the digit test and falls through to the table, which has no such name, so it
    // gives "".
    if (name.size() == 4 && lower.compare(0, 2, "0x") == 0 && std::isxdigit(static_cast<unsigned char>(lower[2])) &&
        std::isxdigit(static_cast<unsigned char>(lower[3]))) {
        const int number = std::stoi(lower.substr(2), nullptr, 16);
        // "0x41" is 65 and gives "A", which keeps its case and so differs from the name "A".
        // "0x9A" is 154 and gives its folded name "0x9a".
        return number < 128 ? std::string(1, static_cast<char>(number)) : lower;
    }
    static const std::unordered_set<std::string> known = [] {
        std::unordered_set<std::string> lowered;
        for (const std::string& name : keyNames()) lowered.insert(caseFolded(name));
        return lowered;
    }();
    // The names of the table for keys below 128, which characters and key
    // numbers name too.
    static const std::pair<const char*, char> characters[] = {
        {"tab", '\t'}, {"enter", '\r'}, {"escape", '\x1B'}, {"space", ' '}, {"backspace", '\x7F'}, {"semicolon", ';'}};
    // These are checked before the set, so "TAB" gives "\t", the same text as "0x09".
    for (const auto& [table, character] : characters)
        if (lower == table) return std::string(1, character);
    return known.count(lower) != 0 ? lower : std::string();
}
