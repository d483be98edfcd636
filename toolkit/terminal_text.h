// Text read from a file on its way to the user's terminal: the one place
// that decides what a terminal is shown of a label, a map name, a path or
// any other text the program did not write itself.
#pragma once

#include <string>
#include <string_view>

/// Returns `text` as a terminal may be shown it, so that no text read from
/// a file (a name in another player's chat, say) can drive the terminal:
/// each control byte (below 32 other than TAB, and 127) shown as "?", and
/// each C1 control (U+0080 to U+009F, the one-byte forms of the terminal's
/// CSI, OSC and ST): a byte 0x80 to 0x9F that is no part of a UTF-8
/// sequence, and the two-byte UTF-8 form of one, each one "?". Every valid
/// UTF-8 letter and every other byte (a Latin-1 letter) stays as it is.
std::string shownOnTerminal(std::string_view text);

/// Appends shownOnTerminal(`part`) to `text`.
void appendShownOnTerminal(std::string& text, std::string_view part);

/// Returns true when a terminal is shown `text` as it is: shownOnTerminal
/// would change nothing.
bool isShownAsItIs(std::string_view text);
