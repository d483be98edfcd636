// What the reporter shows on a terminal.
#include "toolkit/report.h"

#include <gtest/gtest.h>

TEST(Terminal, ShowsNoControlByte) {
    // C0 controls but TAB, DEL, and the C1 controls: a byte 0x80 to 0x9F on
    // its own and the UTF-8 form of U+0080 to U+009F, each one "?"; the
    // letters of UTF-8 (whose later bytes may lie in 0x80 to 0x9F) and of
    // Latin-1 as they are.
    const struct {
        std::string text, shown;
    } cases[] = {
        {std::string("a\tb\x1b[31m\x7f\0\r\n\x1f \x80\xA7~", 17), "a\tb?[31m????? ?\xA7~"},
        {"\x9B""31m\x9D""0;title\x9C", "?31m?0;title?"},                 // CSI, OSC, ST as one byte each
        {"\xC2\x9B""31m \xC2\x85 \xC2\x80\xC2\x9F", "?31m ? ??"},        // the same in UTF-8
        {"\xE2\x82\xAC \xC3\xA9 \xE4\xB8\x96 \xF0\x9F\x98\x80", "\xE2\x82\xAC \xC3\xA9 \xE4\xB8\x96 \xF0\x9F\x98\x80"},
        {"\xC2\xA0\xC2\xA9 caf\xE9 \xFC", "\xC2\xA0\xC2\xA9 caf\xE9 \xFC"},  // U+00A0 on, and Latin-1
        {"\xE2\x82", "\xE2?"},        // a sequence cut short: its lead a letter, its 0x82 a control
        {"\xC0\x9B \xE0\x80\x9B \xED\xA0\x80", "\xC0? \xE0?? \xED\xA0?"},  // overlong and surrogate forms are no UTF-8
        {"\xF4\x90\x80\x80", "\xF4???"},  // past U+10FFFF
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shownOnTerminal(c.text), c.shown) << c.text;
        EXPECT_EQ(isShownAsItIs(c.text), c.text == c.shown) << c.text;
    }
}

