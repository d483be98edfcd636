/*
 * Makes text that holds the game's colour codes "^0" to "^7" fit for a terminal: either with each
 * code taken out, or with each replaced by the terminal's escape for that colour and a reset at
 * the end; `shownInColour` chooses between them after making the text safe with shownOnTerminal.
 */
#include "console/colour_codes.h"

#include "toolkit/terminal_text.h"

std::string withoutColourCodes(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (gameColourAt(text, i) >= 0) {
            // Skips both characters of the code.
            ++i;
            continue;
        }
        shown += text[i];
    }
    return shown;
}

std::string withTerminalColours(const std::string& text) {
    // Black, red, green, yellow, blue, cyan, magenta, white.
    static const char* const colours[] = {"30", "31", "32", "33", "34", "36", "35", "37"};
    std::string shown;
    bool coloured = false;
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        const int colour = gameColourAt(text, i);
        if (colour >= 0) {
            shown += std::string("\033[") + colours[colour] + "m";
            coloured = true;
            ++i;
            continue;
        }
        shown += text[i];
    }
    // A reset only when a colour was set, so text without codes comes back as it was.
    if (coloured) shown += "\033[0m";
    return shown;
}

std::string shownInColour(const std::string& text, bool colours, ColourCodes codes) {
    // The text is made safe before the escapes are added, so the escapes this adds are kept while
    // any escape already in the text is replaced.
    if (colours) return withTerminalColours(shownOnTerminal(text));
    return shownOnTerminal(codes == ColourCodes::Taken ? withoutColourCodes(text) : text);
}
