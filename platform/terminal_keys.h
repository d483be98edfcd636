// The keys a player presses in a terminal: the bytes terminals send for
// them (xterm's escape sequences and the Linux console's) told apart and
// named as the game names its keys, and standard input read key by key.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The name decodeKey gives Ctrl+C, which the game has no key for.
inline const std::string controlC = "CTRL+C";

/// Reads the key at the start of `bytes`: sets `key` to its name as the
/// game's console names it ("F7", "UPARROW", "KP_ENTER", "a", "ENTER"),
/// controlC for Ctrl+C, or "" for a key the game has no name for (a
/// character beyond ASCII, an unknown sequence), and returns how many bytes
/// it took. Returns 0 when `bytes` begins a sequence that is not complete
/// yet and `more` says more bytes may come; without more, an escape byte
/// alone is the ESCAPE key.
std::size_t decodeKey(std::string_view bytes, bool more, std::string& key);

/// Returns true when decodeKey can name the key the game calls `name` (as
/// keyOf gives it): a key a terminal sends.
bool terminalSends(const std::string& name);

/// Standard input's terminal read key by key: raw from start() until the
/// object goes, or an interruption ends the program, then as it was.
class KeyboardInput {
public:
    KeyboardInput() = default;
    ~KeyboardInput();
    KeyboardInput(const KeyboardInput&) = delete;
    KeyboardInput& operator=(const KeyboardInput&) = delete;

    /// Takes the terminal of standard input raw: no echo, no line editing,
    /// Ctrl+C a key like another. False, nothing changed, when standard
    /// input is no terminal, or one the run does not have (it runs in the
    /// background of a shell).
    bool start();

    /// Reads the next key into `key`, as decodeKey names it; false at the
    /// end of the input or when it cannot be read.
    bool next(std::string& key);

    /// Waits up to `milliseconds` for a key; returns true when one is there
    /// to read (next then reads it without waiting), false when none came
    /// (or an interruption cut the wait short).
    bool keyWaiting(int milliseconds);

private:
    bool started_ = false;
    std::string pending_;  // bytes read, not yet a key
};

// The system's part of KeyboardInput, one source file for each system.

/// Keeps the settings of standard input's terminal (the console's input
/// mode); false when standard input is no terminal.
bool saveKeyboardSettings();

/// Takes standard input's terminal raw; false when it cannot.
bool makeKeyboardRaw();

/// Gives standard input's terminal the settings kept; safe in a signal handler.
void restoreKeyboardSettings();
