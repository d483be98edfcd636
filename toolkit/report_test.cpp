// What the reporter shows on a terminal.
#include "toolkit/report.h"

#include <gtest/gtest.h>

TEST(Terminal, ShowsNoControlByte) {
    EXPECT_EQ(shownOnTerminal(std::string("a\tb\x1b[31m\x7f\0\r\n\x1f \x80\xA7~", 17)), "a\tb?[31m????? \x80\xA7~");
}

TEST(Terminal, ShowsTheGamesColourCodesAsColours) {
    EXPECT_EQ(withTerminalColours("^3First ^7arena"), "\033[33mFirst \033[37marena\033[0m");
    EXPECT_EQ(withTerminalColours("^0^1^2^4^5^6"), "\033[30m\033[31m\033[32m\033[34m\033[36m\033[35m\033[0m");
    EXPECT_EQ(withTerminalColours("no codes ^8 ^"), "no codes ^8 ^");
}
