// The game's colour codes, "^0" to "^7" in a text the console prints: how
// the game shows them, and how a terminal is shown a text that holds them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// Returns the colour (0 to 7) of the game's colour code ("^0" to "^7")
/// that begins at `at` in `text`; -1 when none begins there.
inline int gameColourAt(std::string_view text, std::size_t at) {
    if (at + 1 >= text.size() || text[at] != '^' || text[at + 1] < '0' || text[at + 1] > '7') return -1;
    return text[at + 1] - '0';
}

/// Returns `text` without the game's colour codes "^0" to "^7": the text
/// as the game shows it, its colours aside.
std::string withoutColourCodes(const std::string& text);

/// Returns `text` with the game's colour codes "^0" to "^7" in the colours
/// the game gives them, as a terminal's escape codes, the terminal's own
/// colour back at its end; a text without them as it is.
std::string withTerminalColours(const std::string& text);

/// What a terminal without colours is shown of the codes.
enum class ColourCodes {
    Written,  ///< as the script holds them ("^3Duel"): what a check lists
    Taken,    ///< taken out ("Duel"): what the player reads
};

/// Returns `text`, which may hold the game's colour codes, as a terminal
/// may show it (shownOnTerminal): in the game's colours with `colours`,
/// else its codes `written` or taken out.
std::string shownInColour(const std::string& text, bool colours, ColourCodes codes);
