// The keys of a terminal: each sequence xterm and the Linux console send,
// named as the game names the key, and the sequences that come in pieces.
#include "platform/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "console/key_names.h"

TEST(TerminalKeys, NamesEachKeyAsTheGameDoes) {
    struct Case {
        std::string bytes;
        std::string key;
        std::size_t taken;
    };
    const Case cases[] = {
        {"a", "a", 1},           {"Z", "z", 1},           {"7", "7", 1},
        {"\r", "ENTER", 1},      {"\n", "ENTER", 1},      {"\t", "TAB", 1},
        {" ", "SPACE", 1},       {"\x7F", "BACKSPACE", 1}, {"\x03", controlC, 1},
        {"\x1BOP", "F1", 3},     {"\x1BOS", "F4", 3},     {"\x1B[15~", "F5", 5},
        {"\x1B[17~", "F6", 5},   {"\x1B[18~", "F7", 5},   {"\x1B[19~", "F8", 5},
        {"\x1B[20~", "F9", 5},   {"\x1B[21~", "F10", 5},  {"\x1B[23~", "F11", 5},
        {"\x1B[24~", "F12", 5},  {"\x1B[[A", "F1", 4},    {"\x1B[[E", "F5", 4},  // the Linux console
        {"\x1B[11~", "F1", 5},   {"\x1B[A", "UPARROW", 3}, {"\x1BOB", "DOWNARROW", 3},
        {"\x1B[C", "RIGHTARROW", 3}, {"\x1B[D", "LEFTARROW", 3}, {"\x1B[1;5A", "UPARROW", 6},  // Ctrl+Up
        {"\x1B[H", "HOME", 3},   {"\x1B[1~", "HOME", 4},  {"\x1B[F", "END", 3},  {"\x1B[4~", "END", 4},
        {"\x1B[2~", "INS", 4},   {"\x1B[3~", "DEL", 4},   {"\x1B[5~", "PGUP", 4}, {"\x1B[6~", "PGDN", 4},
        {"\x1B[15;2~", "F5", 7}, {"\x1BOM", "KP_ENTER", 3}, {"\x1BOw", "KP_HOME", 3}, {"\x1BOE", "KP_5", 3},
        {"\x1B[99~", "", 5},     {"\xC3\xA9", "", 2},     {"\x1Bx", "ESCAPE", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::string key;
        EXPECT_EQ(decodeKey(c.bytes + "rest", true, key), c.taken);
        EXPECT_EQ(key, c.key);
        // Each name the game knows.
        if (!key.empty() && key != controlC) {
            EXPECT_FALSE(keyOf(key).empty()) << key;
            EXPECT_TRUE(terminalSends(keyOf(key))) << key;
        }
    }
}

TEST(TerminalKeys, WaitsForTheRestOfASequenceAndTakesALoneEscape) {
    // Each start of a sequence waits for more while more may come; at the
    // end of what came, an escape byte is the Escape key.
    for (const std::string start : {"\x1B", "\x1B[", "\x1B[1", "\x1B[15", "\x1BO", "\x1B[[", "\xC3"}) {
        std::string key = "x";
        EXPECT_EQ(decodeKey(start, true, key), 0u) << start;
        const std::size_t taken = decodeKey(start, false, key);
        EXPECT_GE(taken, 1u);
        EXPECT_EQ(key, start[0] == '\x1B' ? "ESCAPE" : "") << start;
    }
    // Two Escapes are two keys.
    std::string key;
    EXPECT_EQ(decodeKey("\x1B\x1B", false, key), 1u);
    EXPECT_EQ(key, "ESCAPE");
    EXPECT_EQ(decodeKey("", true, key), 0u);
}

TEST(TerminalKeys, TellsTheKeysNoTerminalSends) {
    for (const char* name : {"MOUSE1", "ALT", "CTRL", "SHIFT", "MWHEELUP", "F13", "PAUSE", "KP_NUMLOCK", "JOY1"}) {
        const std::string key = keyOf(name);
        EXPECT_FALSE(!key.empty() && terminalSends(key)) << name;
    }
    for (const char* name : {"F9", "a", "SEMICOLON", "ENTER", "UPARROW", "KP_PGUP", "BACKSPACE", "SPACE"})
        EXPECT_TRUE(terminalSends(keyOf(name))) << name;
}
