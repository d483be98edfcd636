// What the command line asks for: options anywhere, before or after the
// file, "--" ending them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "toolkit/status.h"

struct Mode;

/// The options and files of a command line.
struct CommandLine {
    bool help = false;
    bool version = false;
    /// The modes whose options it gives (modes.h), in the table's order.
    std::vector<const Mode*> modes;
    bool quiet = false;    ///< --quiet: only warnings, errors and what a run wrote
    bool noPause = false;  ///< --no-pause or --batch: no wait for a key at the end
    bool noOpen = false;   ///< --no-open or --batch: no desktop shell
    bool fromStart = false;  ///< --from-start: --follow reads the log from its start
    std::vector<std::string> files;  ///< in order: a run reads each in turn, a check the first
    std::string into;                ///< --into FILE: the source file a dump's points go into
    std::string map;                 ///< --map NAME: the map of that source file they go into
    std::string keys;                ///< --keys "F7 F9": the keys --try presses, in order
    std::string follow;              ///< --follow LOG: the game's console log followed as it grows
    bool keysGiven = false;          ///< --keys was given (its keys may be none)
    std::string unknownOption;       ///< the first option the program does not know, or empty
    std::string missingValue;        ///< the first option given without the value it takes, or empty
};

/// Returns true when `line` gives --check: the mode, or the option of
/// another mode that says what it would do (--follow --check).
bool checking(const CommandLine& line);

/// Returns what `arguments` (without the program's own name) ask for. An
/// argument that begins with "-" and is longer than "-" is an option, up to
/// a "--" after which every argument is a file; --into, --map, --keys and a
/// mode's option that takes one (the table of modes says which) take the
/// argument after them as their value.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

/// Returns ok when the options of `line` go together, otherwise the usage
/// error: an unknown option (with the nearest known one) or one without
/// its value, two modes at once, an option the mode of `line` does not
/// take (the table of modes says which it takes), --map without --into,
/// --into without a dump first, a mode without the file it needs or with
/// more files than it reads, --batch without a file.
Status usageError(const CommandLine& line);

/// The longest path a system takes (Windows' long paths): a longer line at
/// the prompt names no file.
constexpr std::size_t longestPromptedPath = 32767;

/// Returns the line the prompt reads, as a path: the first line of `input`
/// that holds more than blanks, without the blanks at its ends and without
/// one pair of double quotes around it (as "Copy as path" and a file dropped
/// onto a console window give it); empty when there is none. Of a line
/// longer than longestPromptedPath, only its start is kept (and read as a
/// path, it names no file).
std::string promptedPath(std::istream& input);
