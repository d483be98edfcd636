// The game's colour codes: in a terminal's colours, taken out, or written,
// each text safe for a terminal.
#include "console/colour_codes.h"

#include <gtest/gtest.h>

TEST(ColourCodes, AreShownInTheGamesColoursTakenOutOrAsWritten) {
    EXPECT_EQ(withTerminalColours("^3First ^7arena"), "\033[33mFirst \033[37marena\033[0m");
    EXPECT_EQ(withTerminalColours("^0^1^2^4^5^6"), "\033[30m\033[31m\033[32m\033[34m\033[36m\033[35m\033[0m");
    EXPECT_EQ(withTerminalColours("no codes ^8 ^"), "no codes ^8 ^");
    EXPECT_EQ(withoutColourCodes("^3First ^7arena^8^"), "First arena^8^");
    // A control byte is never shown, with colours or without.
    EXPECT_EQ(shownInColour("^2A\x1b[2J", true, ColourCodes::Taken), "\033[32mA?[2J\033[0m");
    EXPECT_EQ(shownInColour("^2A\x1b[2J", false, ColourCodes::Taken), "A?[2J");
    EXPECT_EQ(shownInColour("^2A\x1b[2J", false, ColourCodes::Written), "^2A?[2J");
}
