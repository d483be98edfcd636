// The rules of the game's console that every script must live by, in one
// place: how long a command line may be, how large a file it runs, how many
// variables it holds. What a text may hold where it is inserted, and how it
// is rewritten when it may not, is generator/console_text.h.
#pragma once

#include <cstddef>
#include <cstdint>

/// The longest command line the game's console runs whole.
constexpr std::size_t consoleLineLimit = 1023;

/// The largest script file the game's console buffer holds.
constexpr std::uint64_t consoleBufferBytes = 131072;

/// The most console variables a script creates before the game may run out
/// of them: engines hold 1024 to 8192 in all, their own included.
constexpr std::size_t consoleVariableWarningLimit = 1000;

/// The most console variables the largest engines of the game hold.
constexpr std::size_t gameVariableLimit = 8192;
