// The rules of the game's console that every script must live by, in one
// place: how long a command line may be, how large a file it runs, how many
// variables it holds. What a text may hold where it is inserted, and how it
// is rewritten when it may not, is console/console_text.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// The longest command line the game's console runs whole.
constexpr std::size_t consoleLineLimit = 1023;

/// The size of the game's command buffer. exec runs a file only when the
/// file, one byte more and everything still queued (the rest of the line
/// that held the exec, commands typed or bound after it) fit in it;
/// otherwise it runs none of the file.
constexpr std::uint64_t consoleBufferBytes = 131072;

/// What a script file leaves in the buffer for commands queued beside it:
/// a file up to consoleBufferBytes - 1 - this runs with an ordinary command
/// or two still queued.
constexpr std::uint64_t consoleQueuedMargin = 256;

/// The most console variables a script creates before the game may run out
/// of them: engines hold 1024 to 8192 in all, their own included.
constexpr std::size_t consoleVariableWarningLimit = 1000;

/// The most console variables the game's engine holds in all, its own
/// included: creating one more ends the game ("Too many cvars, cannot create
/// a new one!").
constexpr std::size_t gameVariableLimit = 2048;

/// What a check keeps of gameVariableLimit for the game's own variables:
/// the dedicated server holds about 150 at start, a game client with its
/// renderer, sound, interface and game modules several hundred.
constexpr std::size_t gameOwnVariables = 768;

/// The most console variables a menu's script can create in the game.
constexpr std::size_t scriptVariableLimit = gameVariableLimit - gameOwnVariables;

/// The longest file name the game's exec keeps: longer ones are cut.
constexpr std::size_t consoleFileNameLimit = 63;

/// Returns what in the file name `name` the game's file system refuses
/// (so that exec runs nothing): "..", or "::"; empty when nothing.
inline std::string_view refusedInGamePath(std::string_view name) {
    for (const std::string_view refused : {std::string_view(".."), std::string_view("::")})
        if (name.find(refused) != std::string_view::npos) return refused;
    return std::string_view();
}

/// Returns true when the console reads `c` as white space between words:
/// every byte whose value as a signed char is at most a blank (the control
/// bytes, the blank, and every byte from 128 up; 127 is no white space).
inline bool isConsoleBlank(char c) { return static_cast<signed char>(c) <= ' '; }

/// Returns `name` as the console compares names of variables, keys and
/// commands: its ASCII letters lower-cased.
inline std::string caseFolded(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return folded;
}
